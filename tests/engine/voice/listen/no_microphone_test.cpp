// SPDX-License-Identifier: GPL-3.0-or-later
// With no sound input device, listening says why at once and reads nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <optional>

#include "engine/voice/listen/microphone_listener.h"
#include "engine/voice/listen/sphinx_decoder.h"
#include "support/wait_until.h"

namespace quenmor::engine {
namespace {

TEST(NoMicrophoneTest, ListeningIsUnavailableWithAReason) {
    MicrophoneListener listener(QString::fromLatin1(SphinxDecoder::kModelFolder));
    EXPECT_TRUE(listener.UnavailableReason().contains(QStringLiteral("microphone")))
        << listener.UnavailableReason().toStdString();
    QObject context;
    auto heard = std::make_shared<std::optional<Hearing>>();
    listener.Listen({{"TimeCommand", "What is Time"}}, &context,
                    [heard](Hearing hearing) { *heard = hearing; });
    EXPECT_FALSE(listener.listening());
    ASSERT_TRUE(testing::WaitUntil([heard] { return heard->has_value(); }));
    EXPECT_EQ((*heard)->outcome, Hearing::Outcome::Unavailable);
    EXPECT_EQ((*heard)->reason, listener.UnavailableReason());
}

}  // namespace
}  // namespace quenmor::engine

int main(int argc, char** argv) {
    // A sound server that is not there: Qt finds no input device, as on a machine without one.
    qputenv("PULSE_SERVER", "unix:/nonexistent/quenmor-no-sound-server");
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
