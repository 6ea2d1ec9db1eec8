// SPDX-License-Identifier: GPL-3.0-or-later
// The author settings built into the program: the author's name, e-mail address and web page.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Set at configure time (cmake -DQUENMOR_AUTHOR_GIVEN_NAME=... and the rest, see
// src/window/CMakeLists.txt); the build passes them to everything that includes this header.
#if !defined(QUENMOR_AUTHOR_GIVEN_NAME) || !defined(QUENMOR_AUTHOR_SURNAME) || \
    !defined(QUENMOR_AUTHOR_EMAIL) || !defined(QUENMOR_AUTHOR_WEB_PAGE)
#error "the author settings come from the build (link quenmor_window)"
#endif

namespace quenmor::window {

struct AuthorSettings {
    std::string_view given_name;
    std::string_view surname;
    std::string_view email;     // the mail link's address
    std::string_view web_page;  // the web link's address, scheme included
};

// The one place that names the author.
inline constexpr AuthorSettings kAuthor{
    .given_name = QUENMOR_AUTHOR_GIVEN_NAME,
    .surname = QUENMOR_AUTHOR_SURNAME,
    .email = QUENMOR_AUTHOR_EMAIL,
    .web_page = QUENMOR_AUTHOR_WEB_PAGE,
};

namespace author_detail {

// The length of two names with one space between them, or none when either is empty.
inline constexpr std::size_t kBothNamesLength =
    kAuthor.given_name.size() + kAuthor.surname.size() +
    (kAuthor.given_name.empty() || kAuthor.surname.empty() ? 0 : 1);

using BothNames = std::array<char, kBothNamesLength>;

constexpr BothNames TwoNames(std::string_view first, std::string_view second) {
    BothNames joined{};
    std::size_t at = 0;
    for (const char c : first)
        joined[at++] = c;
    if (!first.empty() && !second.empty())
        joined[at++] = ' ';
    for (const char c : second)
        joined[at++] = c;
    return joined;
}

inline constexpr BothNames kGivenFirst = TwoNames(kAuthor.given_name, kAuthor.surname);
inline constexpr BothNames kSurnameFirst = TwoNames(kAuthor.surname, kAuthor.given_name);

}  // namespace author_detail

// The author's display name, given name first: the caption of the mail link.
inline constexpr std::string_view kAuthorNameGivenFirst = {author_detail::kGivenFirst.data(),
                                                           author_detail::kBothNamesLength};
// The same name surname first: the About reply's credit line.
inline constexpr std::string_view kAuthorNameSurnameFirst = {author_detail::kSurnameFirst.data(),
                                                             author_detail::kBothNamesLength};

}  // namespace quenmor::window
