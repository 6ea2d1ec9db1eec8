// SPDX-License-Identifier: GPL-3.0-or-later
// The voice and listening modules: found and loaded on first use, and a clear error without them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/anim/manual_clock.h"
#include "engine/control/engine_control.h"
#include "engine/modules/lazy_listener.h"
#include "engine/modules/lazy_voice.h"
#include "service/service_error.h"
#include "support/service_error_of.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using quenmor::testing::ErrorOf;
using service::ServiceError;

const QString kBuildDir = QStringLiteral(QUENMOR_BUILD_DIR);

bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// espeak-ng and pocketsphinx come into the process with their modules, at the first use. (First
// in the file: the other tests load the modules.)
TEST(ModulesPresentTest, LoadOnFirstUse) {
    Application();
    VoiceModuleHandle voice({kBuildDir});
    LazySynthesizer synthesizer(voice);
    LazySpeechInput listener({kBuildDir});
    LazyAudioPlayer player(voice);
    EXPECT_FALSE(Mapped("libespeak-ng"));
    EXPECT_FALSE(Mapped("libpocketsphinx"));
    EXPECT_FALSE(Mapped("libQt6Multimedia"));
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(Mapped("libQt6Multimedia"));

    EXPECT_EQ(synthesizer.UnavailableReason(), QString());
    EXPECT_TRUE(synthesizer.HasLanguage(1033));
    EXPECT_TRUE(Mapped("libespeak-ng"));
    EXPECT_NE(synthesizer.Stream(QStringLiteral("hello"), 1033), nullptr);
    EXPECT_FALSE(Mapped("libpocketsphinx"));
    // Whatever the machine has for a microphone, the reason (if any) is the module's own.
    EXPECT_FALSE(listener.UnavailableReason().startsWith("Listening is not available"));
    EXPECT_TRUE(Mapped("libpocketsphinx"));
}

TEST(ModuleLoaderTest, FindsTheModuleOrSaysWhyNot) {
    Application();
    QTemporaryDir empty;
    QTemporaryDir broken;
    QFile garbage(broken.filePath(QString::fromLatin1(kVoiceModuleFile)));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a shared library");
    garbage.close();
    struct Case {
        QStringList folders;
        QString file;
        QString error_starts;  // empty: loads
    };
    const Case cases[] = {
        {{kBuildDir}, kVoiceModuleFile, {}},
        {{kBuildDir}, kListenModuleFile, {}},
        {{empty.path(), kBuildDir}, kVoiceModuleFile, {}},  // the first folder holding it
        {{empty.path()},
         kVoiceModuleFile,
         QStringLiteral("the module quenmor-voice.so is not installed (looked in %1)")
             .arg(empty.path())},
        {{broken.path(), kBuildDir},
         kVoiceModuleFile,
         QStringLiteral("the module %1/quenmor-voice.so cannot be loaded: ").arg(broken.path())},
    };
    for (const Case& c : cases) {
        const QByteArray entry =
            c.file == kVoiceModuleFile ? kVoiceModuleEntry : kListenModuleEntry;
        ModuleLoader loader(c.file, entry, c.folders);
        const void* table = loader.table();
        EXPECT_EQ(table != nullptr, c.error_starts.isEmpty()) << c.file.toStdString();
        EXPECT_TRUE(loader.error().startsWith(c.error_starts) &&
                    (c.error_starts.isEmpty() == loader.error().isEmpty()))
            << loader.error().toStdString();
        EXPECT_EQ(loader.table(), table);  // loaded once
    }
}

// A character of a program whose modules are missing loads, shows and thinks; what needs the
// voice or the microphone fails with the reason.
TEST(ModulesMissingTest, SpeechSoundAndListeningFailClearly) {
    Application();
    QTemporaryDir empty;
    VoiceModuleHandle voice({empty.path()});
    LazySynthesizer synthesizer(voice);
    LazySpeechInput listener({empty.path()});
    ManualClock clock;
    EngineParts parts;
    parts.load = [](const QString& path) { return TestCharacter(path.section('.', 0, 0)); };
    parts.read_sound = [&voice](const QString& url, const QString& text) {
        return ReadSoundThroughModule(voice, url, text);
    };
    parts.synthesizer = &synthesizer;
    parts.listener = &listener;
    parts.make_player = [&voice] { return std::make_unique<LazyAudioPlayer>(voice); };
    parts.clock = &clock;
    EngineControl control(parts);
    control.Load("Merlin", QStringLiteral("Tester.acs"));
    const std::shared_ptr<EngineCharacter> character = control.Find("Merlin");
    character->Show(std::nullopt);
    EXPECT_NO_THROW(character->Think("still thinking"));

    const QString missing =
        QStringLiteral("the module quenmor-voice.so is not installed (looked in %1)")
            .arg(empty.path());
    EXPECT_EQ(ErrorOf([&] { character->Speak("hello", std::nullopt); }),
              "speech is not available: " + missing);
    EXPECT_EQ(ErrorOf([&] { character->SetLanguageID(1033); }),
              "speech is not available: " + missing);
    EXPECT_EQ(ErrorOf([&] { character->Speak(" ", QStringLiteral("hello.wav")); }),
              "sound files cannot be played: " + missing);
    EXPECT_EQ(character->listening()->UnavailableReason(),
              QStringLiteral("Listening is not available: the module quenmor-listen.so is not "
                             "installed (looked in %1)")
                  .arg(empty.path()));

    // The output without its module keeps the timeline silently.
    LazyAudioPlayer player(voice);
    EXPECT_TRUE(player.finished());
    Utterance utterance;
    utterance.duration_ms = 60000;
    player.Start(utterance);
    EXPECT_FALSE(player.finished());
    player.Stop();
    EXPECT_TRUE(player.finished());
}

}  // namespace
}  // namespace quenmor::engine
