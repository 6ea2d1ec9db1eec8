// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's keyboard shortcuts: Qt's keys as X11 grabs them, as companion.conf keeps them,
// and what the user is told where a grab cannot be had.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "companion/companion_settings.h"
#include "companion/hands_free_section.h"
#include "companion/shortcut_keys.h"

namespace quenmor::companion {
namespace {

// Tests the path of a shortcut: from Qt's key to an X11 symbol and modifier mask, to and from
// text, into the note shown when a grab fails, and through the settings file. These constants are
// the X11 mask bits, with Alt on Mod1 and Super on Mod4 as is usual. No X server is needed, since
// the grab outcomes are passed in as values.
constexpr uint16_t kShift = 1, kControl = 4, kAlt = 8, kSuper = 64;

TEST(ToX11Key, KeysAndModifiersAsX11NamesThem) {
    // Letters map to the lower-case symbol although Qt::Key_L is the capital's code, and Shift
    // stays in the mask, so Ctrl+Shift+5 is '5' and not '%'. Function keys count up from F1,
    // 0xffbe, which puts F9 at 0xffbe + 8 = 0xffc6. They and Pause may stand without a modifier
    // because they type nothing.
    const struct {
        QKeyCombination key;
        std::optional<X11Key> x11;
    } cases[] = {
        {Qt::CTRL | Qt::ALT | Qt::Key_L, X11Key{'l', kControl | kAlt}},
        {Qt::META | Qt::Key_S, X11Key{'s', kSuper}},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_5, X11Key{'5', kControl | kShift}},
        {Qt::ALT | Qt::Key_Space, X11Key{0x20, kAlt}},
        {Qt::CTRL | Qt::Key_Comma, X11Key{',', kControl}},
        {QKeyCombination(Qt::Key_F9), X11Key{0xffc6, 0}},
        {Qt::SHIFT | Qt::Key_F1, X11Key{0xffbe, kShift}},
        {QKeyCombination(Qt::Key_Pause), X11Key{0xff13, 0}},
        {Qt::CTRL | Qt::Key_Up, X11Key{0xff52, kControl}},
        // Keys that would take plain typing away, and keys without an X11 symbol here.
        {QKeyCombination(Qt::Key_L), std::nullopt},
        {Qt::SHIFT | Qt::Key_L, std::nullopt},
        {QKeyCombination(Qt::Key_Space), std::nullopt},
        {QKeyCombination(Qt::Key_Return), std::nullopt},
        {Qt::CTRL | Qt::Key_VolumeUp, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToX11Key(c.key), c.x11) << ShortcutText(c.key).toStdString();
}

TEST(ShortcutText, OneKeyWithItsModifiersOrNone) {
    EXPECT_EQ(ShortcutText(Qt::CTRL | Qt::ALT | Qt::Key_L), QStringLiteral("Ctrl+Alt+L"));
    EXPECT_EQ(ShortcutFromText(QStringLiteral("Ctrl+Alt+L")), Qt::CTRL | Qt::ALT | Qt::Key_L);
    EXPECT_EQ(ShortcutText(QKeyCombination()), QString());
    // Empty text is valid and means no key; text that cannot be used gives no value at all, so the
    // two stay distinct.
    EXPECT_EQ(ShortcutFromText(QString()), QKeyCombination());
    EXPECT_TRUE(NoKey(QKeyCombination()));
    EXPECT_FALSE(NoKey(Qt::CTRL | Qt::Key_L));
    // Only the exact spelling that ShortcutText writes is accepted, which is why lower-case
    // "ctrl+alt+l" fails as well as a sequence of two keys.
    for (const char* bad : {"Ctrl+Alt+L, Ctrl+X", "Hyper+Nothing", "ctrl+alt+l", "Ctrl+"})
        EXPECT_FALSE(ShortcutFromText(QString::fromLatin1(bad))) << bad;
}

TEST(GrabNote, SaysWhyAndTheCommandToBind) {
    const QKeyCombination key = Qt::CTRL | Qt::ALT | Qt::Key_L;
    const QString command = ShortcutCommand(Shortcut::Listen);
    EXPECT_EQ(command, QStringLiteral("quenmor-ctl --desktop listen"));
    EXPECT_EQ(ShortcutCommand(Shortcut::SpeakSelection),
              QStringLiteral("quenmor-ctl --desktop say --selection"));
    // A grab that worked and a shortcut with no key both leave nothing to tell, so the note is
    // empty.
    EXPECT_TRUE(GrabNote(GrabOutcome::Grabbed, key, command).isEmpty());
    EXPECT_TRUE(GrabNote(GrabOutcome::None, QKeyCombination(), command).isEmpty());
    // Every refusal must end in the command, so that the user can bind it elsewhere. By default it
    // follows a space on the same line; with the last argument true it stands on a line of its
    // own.
    for (GrabOutcome refused : {GrabOutcome::HeldElsewhere, GrabOutcome::NotPossible,
                                GrabOutcome::Unusable, GrabOutcome::TakenByOther}) {
        const QString line = GrabNote(refused, key, command);
        EXPECT_TRUE(line.endsWith(QStringLiteral(" ") + command)) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
        EXPECT_TRUE(GrabNote(refused, key, command, true).endsWith(QStringLiteral("\n") + command));
    }
    EXPECT_TRUE(GrabNote(GrabOutcome::HeldElsewhere, key, command)
                    .startsWith(QStringLiteral("Another program holds Ctrl+Alt+L.")));
}

TEST(ShortcutSettings, KeptAsWrittenAndRefusedWhenNotOneKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("companion.conf"));
    CompanionSettings settings;
    settings.hands_free.listen_key = Qt::CTRL | Qt::ALT | Qt::Key_L;
    // A function key with Super, so the round trip covers more than letters.
    settings.hands_free.speak_key = Qt::META | Qt::Key_F5;
    QString error;
    ASSERT_TRUE(WriteSettingsFile(path, settings, &error));
    EXPECT_EQ(ReadSettingsFile(path).settings, settings);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Two key presses in a row are a valid sequence to Qt but cannot be grabbed as one key, so the
    // whole file is refused and the listen key does not fall back to Ctrl+A.
    file.write("[General]\nversion=1\n[shortcuts]\nlisten=\"Ctrl+A, Ctrl+B\"\n");
    file.close();
    const ReadSettings read = ReadSettingsFile(path);
    EXPECT_EQ(read.settings, CompanionSettings{});
    EXPECT_TRUE(read.problem.contains(QStringLiteral("shortcut")));
}

}  // namespace
}  // namespace quenmor::companion
