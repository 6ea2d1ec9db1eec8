// The author settings built into the program: the name shown on the credits and the link targets.
#pragma once

#include <string_view>

namespace quenmor::window {

struct AuthorSettings {
    std::string_view display_name_given_first;  // caption of the mail link
    std::string_view surname_first;             // the credit line of the About reply
    std::string_view email;                     // the mail link's address
    std::string_view web_page;                  // the web link's address, scheme included
};

// The one place that names the author.
inline constexpr AuthorSettings kAuthor{
    .display_name_given_first = "Ada Quenmor",
    .surname_first = "Quenmor Ada",
    .email = "ada@quenmor.example",
    .web_page = "https://quenmor.example/",
};

}  // namespace quenmor::window
