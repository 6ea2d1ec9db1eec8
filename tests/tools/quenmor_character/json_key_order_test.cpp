// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of a sheet's "frames" object in the order its text gives them, whatever the values hold.
#include <gtest/gtest.h>

#include "json_key_order.h"

namespace quenmor::tools {
namespace {

TEST(JsonKeyOrderTest, ListsTheKeysOfOneFieldInTextOrder) {
    struct Case {
        const char* json;
        std::optional<QStringList> keys;
    };
    const Case cases[] = {
        {R"({"frames": {"b": 1, "a": 2}})", QStringList{"b", "a"}},
        {R"({"meta": {"frames": {"x": 1}}, "frames": {"z": {}, "y": []}})", QStringList{"z", "y"}},
        // Values with nesting, brackets inside strings, escapes in keys.
        {R"({"frames": {"w 1": {"frame": {"x": 1}, "s": "}{]["}, "q\"\u00e9": [1, [2, {"a": 3}]],
             "n": null, "t": true, "f": -1.5e3}})",
         QStringList{"w 1", "q\"é", "n", "t", "f"}},
        {R"({"frames": {}})", QStringList{}},
        {R"({"frames": [1, 2]})", std::nullopt},
        {R"({"other": {"a": 1}})", std::nullopt},
        {R"([{"frames": {"a": 1}}])", std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.json);
        EXPECT_EQ(KeysInTextOrder(QByteArray(test.json), QStringLiteral("frames")), test.keys);
    }
}

}  // namespace
}  // namespace quenmor::tools
