// SPDX-License-Identifier: GPL-3.0-or-later
// The language table as its readers take each row: espeak-ng's voice and quenmor-ctl's names.
#include "service/languages.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "ctl_arguments.h"
#include "engine/voice/espeak_synthesizer.h"

namespace quenmor::service {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(Languages, EveryRowHasAVoiceAndAQuenmorCtlName) {
    engine::EspeakSynthesizer synthesizer;
    // The help's lines about --language, up to the next option.
    const QString help = ctl::UsageText()
                             .section(QStringLiteral("--language"), 1)
                             .section(QStringLiteral("--"), 0, 0);
    for (const Language& language : kLanguages) {
        const QString tag = Text(language.tag);
        EXPECT_TRUE(synthesizer.HasLanguage(language.id)) << language.espeak;
        EXPECT_EQ(ctl::LanguageFromName(tag), language.id) << language.tag;
        EXPECT_EQ(ctl::LanguageFromName(tag.toUpper()), language.id) << language.tag;
        // The help names each tag, so a row added here shows up in --help too.
        EXPECT_TRUE(help.contains(
            QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(tag)))))
            << language.tag;
    }
}

TEST(Languages, NoTwoRowsShareAnIdentifierCaptionOrTag) {
    for (const Language& one : kLanguages) {
        EXPECT_EQ(FindLanguage(one.id), &one) << one.id;
        for (const Language& other : kLanguages) {
            if (&one == &other)
                continue;
            EXPECT_NE(Text(one.caption), Text(other.caption));
            EXPECT_NE(Text(one.tag).toLower(), Text(other.tag).toLower());
        }
    }
    EXPECT_NE(FindLanguage(kDefaultLanguage), nullptr);
}

}  // namespace
}  // namespace quenmor::service
