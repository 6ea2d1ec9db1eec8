// SPDX-License-Identifier: GPL-3.0-or-later
// The field value conversion rules, one table per rule, and TextToInt16 under several locales.
#include "actions/conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace quenmor::actions {

// Lets GoogleTest print the texts of failing cases.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Kind = ConversionError::Kind;

// The kind of failure `convert` throws, or nothing when it returns.
template <typename Convert>
std::optional<Kind> FailureOf(Convert convert) {
    // The result of `convert` is dropped, since only the failure matters here. Only
    // ConversionError is caught; another exception type passes through and GoogleTest reports the
    // test as failed.
    try {
        convert();
    } catch (const ConversionError& error) {
        return error.kind();
    }
    // An empty optional equals no Kind, so comparing this result with an expected Kind also fails
    // when nothing was thrown.
    return std::nullopt;
}

// One text and the exact double it must give. Every text has an answer, 0 when no number can be
// read, so there is no place for a failure here.
struct LeadingCase {
    QString text;
    double number;
};

class LeadingNumberTest : public ::testing::TestWithParam<LeadingCase> {};

// EXPECT_EQ compares the doubles exactly, without a tolerance. It also takes -0.0 and 0.0 as
// equal, so the rows "-0" and "-1e-400" check the size of the result and not its sign.
TEST_P(LeadingNumberTest, ReadsTheNumberTheTextBeginsWith) {
    EXPECT_EQ(LeadingNumber(GetParam().text), GetParam().number);
}

// The reading stops at the first character that cannot continue the number and keeps what came
// before. "1.5.6" ends at the second point and gives 1.5, "1,5" ends at the comma and gives 1, and
// "--5" ends at the second minus before any digit and gives 0. A blank does not stop it: "2 5"
// gives 25.
INSTANTIATE_TEST_SUITE_P(
    DecimalNumbers, LeadingNumberTest,
    ::testing::Values(LeadingCase{"", 0}, LeadingCase{"abc", 0}, LeadingCase{"12abc", 12},
                      LeadingCase{"1 2", 12}, LeadingCase{"1,5", 1}, LeadingCase{"$5", 0},
                      LeadingCase{"1.5.6", 1.5}, LeadingCase{".5", 0.5}, LeadingCase{"-7", -7},
                      LeadingCase{"7-", 7}, LeadingCase{"1000", 1000}, LeadingCase{"256", 256},
                      LeadingCase{"1.5", 1.5}, LeadingCase{"2 5", 25}, LeadingCase{"500ms", 500},
                      LeadingCase{"100.5", 100.5}, LeadingCase{"-.5", -0.5}, LeadingCase{"5.", 5},
                      LeadingCase{".", 0}, LeadingCase{"-", 0}, LeadingCase{"--5", 0},
                      LeadingCase{"-0", 0}, LeadingCase{"x5", 0}));

// Blanks are dropped wherever they stand; other white space ends the number.
INSTANTIATE_TEST_SUITE_P(Blanks, LeadingNumberTest,
                         ::testing::Values(LeadingCase{" \t\n- 1 2 . 5 x", -12.5},
                                           LeadingCase{"  42  ", 42}, LeadingCase{"1\r2", 1},
                                           LeadingCase{"&H 1 0", 16}, LeadingCase{"\t", 0}));

// Our choices: a leading plus, and an exponent after E or D only when digits follow it.
INSTANTIATE_TEST_SUITE_P(SignAndExponent, LeadingNumberTest,
                         ::testing::Values(LeadingCase{"+5", 5}, LeadingCase{"+-5", 0},
                                           LeadingCase{"1e3", 1000}, LeadingCase{"1E3", 1000},
                                           LeadingCase{"1D3", 1000}, LeadingCase{"1d3", 1000},
                                           LeadingCase{"2.5e-1", 0.25}, LeadingCase{"1e+2x", 100},
                                           LeadingCase{"12e", 12}, LeadingCase{"12e-", 12},
                                           LeadingCase{"5days", 5}, LeadingCase{"e5", 0},
                                           LeadingCase{".e5", 0}, LeadingCase{"1e-400", 0}));

// Numbers too small for a double round to 0 rather than ending the reading.
INSTANTIATE_TEST_SUITE_P(
    BelowDouble, LeadingNumberTest,
    ::testing::Values(LeadingCase{"-1e-400", 0}, LeadingCase{"1e-400ms", 0},
                      LeadingCase{"0." + QStringLiteral("0").repeated(400) + "1", 0},
                      LeadingCase{"-0." + QStringLiteral("0").repeated(400) + "1x", 0}));

// &H and &O in either case; sized by value: 16-bit signed, then 32-bit signed, then plain.
INSTANTIATE_TEST_SUITE_P(
    Prefixed, LeadingNumberTest,
    ::testing::Values(LeadingCase{"&H10", 16}, LeadingCase{"&HFFFF", -1},
                      LeadingCase{"&h7fff", 32767}, LeadingCase{"&H8000", -32768},
                      LeadingCase{"&HffFFz", -1}, LeadingCase{"&H", 0}, LeadingCase{"&HG1", 0},
                      LeadingCase{"&H0FFFF", -1}, LeadingCase{"&H10000", 65536},
                      LeadingCase{"&HFFFFFFFF", -1}, LeadingCase{"&H80000000", -2147483648.0},
                      LeadingCase{"&H100000000", 4294967296.0}, LeadingCase{"&O17", 15},
                      LeadingCase{"&o177777", -1}, LeadingCase{"&O78", 7},
                      LeadingCase{"&O200000", 65536}, LeadingCase{"&-5", 0}, LeadingCase{"&X5", 0},
                      LeadingCase{"H10", 0}));

// Too large a number is not an error while reading: LeadingNumber gives infinity and the refusal
// comes only from RoundToInt16. Callers that do not round therefore get the infinity itself.
TEST(LeadingNumberBeyondDoubleTest, GivesInfinityThatRoundingRefuses) {
    const QString many_digits = QStringLiteral("9").repeated(400);
    // Each text passes the largest double, about 1.8e308, by another road: 400 digits, a large
    // exponent, an exponent of 23 digits that would not fit a 64-bit integer either, and 300
    // hexadecimal digits, which come to nearly 2 to the power 1200.
    for (const QString& text :
         {many_digits, QStringLiteral("1e400"), QStringLiteral("1e99999999999999999999999"),
          QStringLiteral("&H") + QStringLiteral("F").repeated(300)}) {
        // Names the text in a failure message by its first 30 characters, enough to tell the four
        // apart without printing hundreds of digits.
        SCOPED_TRACE(text.left(30).toStdString());
        EXPECT_EQ(LeadingNumber(text), std::numeric_limits<double>::infinity());
        EXPECT_EQ(FailureOf([&] { return RoundToInt16(LeadingNumber(text)); }), Kind::Overflow);
    }
    // The sign must survive the overflow, so a long negative number gives minus infinity.
    EXPECT_EQ(LeadingNumber(QStringLiteral("-") + many_digits),
              -std::numeric_limits<double>::infinity());
}

// A double and the 16-bit value it must round to. The result is optional because every int16_t, 0
// and -1 included, is a valid answer and none is free to mean failure.
struct RoundCase {
    double value;
    std::optional<int16_t> result;  // nothing: overflow failure
};

class RoundToInt16Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt16Test, RoundsHalfToEvenThenTestsTheRange) {
    const RoundCase& c = GetParam();
    if (c.result) {
        EXPECT_EQ(RoundToInt16(c.value), *c.result);
    } else {
        EXPECT_EQ(FailureOf([&] { return RoundToInt16(c.value); }), Kind::Overflow);
    }
}

// 0.49999999999999994 is the largest double below 0.5; adding 0.5 and cutting off the fraction
// would give 1, because the sum itself rounds up to 1.0. 2.5000000000000004 is the next double
// after 2.5, so it is no longer a tie and goes to 3. NaN needs its own row because it compares
// false with both limits, so a check for "below the minimum or above the maximum" would let it
// through.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToInt16Test,
    ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{-2.5, -2},
                      RoundCase{100.5, 100}, RoundCase{101.5, 102}, RoundCase{-0.5, 0},
                      RoundCase{-1.5, -2}, RoundCase{0.49999999999999994, 0},
                      RoundCase{2.5000000000000004, 3}, RoundCase{-2.6, -3},
                      RoundCase{32767.4, 32767}, RoundCase{32767.5, std::nullopt},
                      RoundCase{32768, std::nullopt}, RoundCase{-32768.5, -32768},
                      RoundCase{-32768.6, std::nullopt}, RoundCase{1e300, std::nullopt},
                      RoundCase{std::numeric_limits<double>::infinity(), std::nullopt},
                      RoundCase{-std::numeric_limits<double>::infinity(), std::nullopt},
                      RoundCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt}));

TEST(RoundToInt16MessageTest, NamesTheNumberAndTheRange) {
    try {
        // FAIL is reached only when nothing was thrown. Without it a missing exception would skip
        // the checks in the handler and the test would pass.
        RoundToInt16(32767.5);
        FAIL() << "no failure";
    } catch (const ConversionError& error) {
        // The message gives the number as it was before rounding, 32767.5 and not 32768.
        EXPECT_EQ(error.message(), "Overflow: 32767.5 does not fit in -32768 to 32767");
        // InField returns an error with the field's name put before the message and the kind
        // unchanged. The caught error is const and stays as it was, so the next call starts again
        // from the message without a field.
        EXPECT_EQ(error.InField("Height").message(),
                  "Height: Overflow: 32767.5 does not fit in -32768 to 32767");
        EXPECT_EQ(error.InField("Height").kind(), Kind::Overflow);
    }
}

// One text read under one locale. `failure` is looked at only when `result` is empty, so rows that
// expect a number leave it at its default.
struct TextCase {
    const char* locale;
    QString text;
    std::optional<int16_t> result;  // nothing: the failure below
    Kind failure = Kind::TypeMismatch;
};

class TextToInt16Test : public ::testing::TestWithParam<TextCase> {};

// Unlike LeadingNumber, the whole text has to be a number once the white space around it is gone:
// "12abc" gives 12 there and a type mismatch here, and "1 2" is not joined to 12 under en_US. The
// same text can also change meaning with the locale: "2.5" gives 2 under en_US and is a mismatch
// under de_DE.
TEST_P(TextToInt16Test, ReadsTheWholeTextInTheLocalesFormat) {
    const TextCase& c = GetParam();
    // The locale is handed over explicitly, so the results do not depend on the settings of the
    // machine that runs the tests.
    const QLocale locale(QString::fromLatin1(c.locale));
    if (c.result) {
        EXPECT_EQ(TextToInt16(c.text, locale), *c.result);
    } else {
        EXPECT_EQ(FailureOf([&] { return TextToInt16(c.text, locale); }), c.failure);
    }
}

// In the tables below, `{}` as the third member is an empty result, which makes the fourth member,
// one of these two, the expected failure. A text that is a number but too large is an overflow; a
// text that is no number in that locale is a mismatch.
constexpr auto kOverflow = Kind::Overflow;
constexpr auto kMismatch = Kind::TypeMismatch;

// Period decimal, comma groups.
INSTANTIATE_TEST_SUITE_P(
    EnglishUS, TextToInt16Test,
    ::testing::Values(
        TextCase{"en_US", "100", 100}, TextCase{"en_US", "  100 ", 100},
        TextCase{"en_US", "\t100\n", 100}, TextCase{"en_US", "2.5", 2}, TextCase{"en_US", "3.5", 4},
        TextCase{"en_US", "100.5", 100}, TextCase{"en_US", "101.5", 102},
        TextCase{"en_US", "1,000", 1000}, TextCase{"en_US", "-20", -20},
        TextCase{"en_US", "+20", 20}, TextCase{"en_US", "32,767", 32767},
        TextCase{"en_US", "-32768.5", -32768}, TextCase{"en_US", "1E3", 1000},
        TextCase{"en_US", "", {}, kMismatch}, TextCase{"en_US", "   ", {}, kMismatch},
        TextCase{"en_US", "12abc", {}, kMismatch}, TextCase{"en_US", "1 2", {}, kMismatch},
        TextCase{"en_US", "1,00", {}, kMismatch}, TextCase{"en_US", "2,5", {}, kMismatch},
        TextCase{"en_US", "$5", {}, kMismatch}, TextCase{"en_US", "(5)", {}, kMismatch},
        TextCase{"en_US", "5-", {}, kMismatch}, TextCase{"en_US", "&H10", {}, kMismatch},
        TextCase{"en_US", "inf", {}, kMismatch}, TextCase{"en_US", "nan", {}, kMismatch},
        TextCase{"en_US", "32768", {}, kOverflow}, TextCase{"en_US", "32767.5", {}, kOverflow},
        TextCase{"en_US", "-32768.6", {}, kOverflow}, TextCase{"en_US", "1e400", {}, kOverflow},
        TextCase{"en_US", "-1e400", {}, kOverflow},
        TextCase{"en_US", QStringLiteral("9").repeated(400), {}, kOverflow}));

// Numbers too small for a double are numbers all the same, and round to 0.
INSTANTIATE_TEST_SUITE_P(
    BelowDouble, TextToInt16Test,
    ::testing::Values(TextCase{"en_US", "1e-400", 0}, TextCase{"en_US", " -1E-400 ", 0},
                      TextCase{"en_US", "0." + QStringLiteral("0").repeated(400) + "1", 0},
                      TextCase{"de_DE", "0," + QStringLiteral("0").repeated(400) + "1", 0},
                      TextCase{"en_US", "1e-400x", {}, kMismatch},
                      TextCase{"en_US", "1e-400.5", {}, kMismatch},
                      TextCase{
                          "de_DE", "0." + QStringLiteral("0").repeated(400) + "1", {}, kMismatch}));

// Comma decimal, period groups.
INSTANTIATE_TEST_SUITE_P(German, TextToInt16Test,
                         ::testing::Values(TextCase{"de_DE", "100", 100},
                                           TextCase{"de_DE", "2,5", 2}, TextCase{"de_DE", "3,5", 4},
                                           TextCase{"de_DE", "1.000", 1000},
                                           TextCase{"de_DE", " -1.000,5 ", -1000},
                                           TextCase{"de_DE", "2.5", {}, kMismatch},
                                           TextCase{"de_DE", "1,000.5", {}, kMismatch},
                                           TextCase{"de_DE", "32.768", {}, kOverflow}));

// Comma decimal, narrow no-break space (U+202F) groups; Qt also takes a plain space there.
INSTANTIATE_TEST_SUITE_P(French, TextToInt16Test,
                         ::testing::Values(TextCase{"fr_FR", "2,5", 2},
                                           TextCase{"fr_FR", QStringLiteral("1\u202f000"), 1000},
                                           TextCase{"fr_FR", "1 000", 1000},
                                           TextCase{"fr_FR", "1.000", {}, kMismatch},
                                           TextCase{"fr_FR", "12abc", {}, kMismatch}));

TEST(TextToInt16MessageTest, QuotesTheText) {
    try {
        TextToInt16(QStringLiteral("12abc"), QLocale(QLocale::English, QLocale::UnitedStates));
        FAIL() << "no failure";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.message(), "Type mismatch: '12abc' is not a number");
        // what() holds the message as UTF-8 bytes, so decoding it must give back the same text as
        // message().
        EXPECT_EQ(QString::fromUtf8(error.what()), error.message());
    }
}

// The quotation stops after 40 characters and "..." marks the cut, so a text of 1000 digits does
// not fill the message. The short text in the test above is quoted whole and without dots.
TEST(TextToInt16MessageTest, QuotesOnlyTheStartOfALongText) {
    const QString text = QStringLiteral("9").repeated(1000);
    try {
        TextToInt16(text, QLocale::c());
        FAIL() << "no failure";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.message(),
                  "Overflow: '" + text.left(40) + "...' does not fit in -32768 to 32767");
    }
}

// German would write 32767 with a group separator, as "32.767", if the conversion followed the
// default locale.
TEST(Int16ToTextTest, GivesPlainDigitsWhateverTheLocale) {
    // A QLocale made without arguments is a copy of the current default, kept here to be put back
    // at the end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Int16ToText(0), "0");
    EXPECT_EQ(Int16ToText(-20), "-20");
    EXPECT_EQ(Int16ToText(5), "5");
    EXPECT_EQ(Int16ToText(32767), "32767");
    EXPECT_EQ(Int16ToText(-32768), "-32768");
    // The default locale belongs to the whole process, so leaving German in place would reach
    // later tests. The checks above are EXPECT and not ASSERT, because a failing ASSERT would
    // return before this line.
    QLocale::setDefault(previous);
}

// Runs through all 65536 values for each of the three locales. It holds because the text has no
// group separators or decimals, the parts on which these locales differ.
TEST(Int16ToTextTest, RoundTripsEveryValueThroughTextToInt16) {
    for (const char* name : {"en_US", "de_DE", "fr_FR"}) {
        const QLocale locale(QString::fromLatin1(name));
        // The counter is an int because an int16_t can never exceed 32767, so the condition would
        // stay true and the loop would not end.
        for (int value = -32768; value <= 32767; ++value) {
            const auto number = static_cast<int16_t>(value);
            // ASSERT stops at the first value that fails, which avoids thousands of reports for
            // one broken rule.
            ASSERT_EQ(TextToInt16(Int16ToText(number), locale), number) << name;
        }
    }
}

}  // namespace
}  // namespace quenmor::actions
