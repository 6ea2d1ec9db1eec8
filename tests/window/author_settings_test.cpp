// SPDX-License-Identifier: GPL-3.0-or-later
// The author's two display forms, derived from the given name and surname a packager sets.
#include <gtest/gtest.h>

#include "window/author.h"

namespace quenmor::window {
namespace {

TEST(AuthorSettingsTest, BothDisplayFormsComeFromTheOneNameSetAtConfigureTime) {
    // This test is built with its own settings (tests/window/CMakeLists.txt).
    EXPECT_EQ(kAuthor.given_name, "Zo\u00eb Anne");
    EXPECT_EQ(kAuthorNameGivenFirst, "Zo\u00eb Anne van Dijk");
    EXPECT_EQ(kAuthorNameSurnameFirst, "van Dijk Zo\u00eb Anne");
    EXPECT_EQ(kAuthor.email, "zoe@example.org");
    EXPECT_EQ(kAuthor.web_page, "https://example.org/~zoe");
}

}  // namespace
}  // namespace quenmor::window
