// SPDX-License-Identifier: GPL-3.0-or-later
// The field value conversion rules: LeadingNumber, RoundToInt16, TextToInt16 and Int16ToText.
#include "actions/conversion.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <limits>

namespace quenmor::actions {

namespace {

constexpr double kInt16Min = std::numeric_limits<int16_t>::min();
constexpr double kInt16Max = std::numeric_limits<int16_t>::max();

QString RangeText() {
    return QStringLiteral("-32768 to 32767");
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The digit's value in `base` (8 or 16), or -1 when `c` is no such digit.
int DigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// The digits from `pos` in `base`, sized as the header describes: signed 16-bit, signed 32-bit,
// else the plain value (which may grow to infinity for absurdly long texts, never wrap).
double PrefixedNumber(const QString& text, qsizetype pos, int base) {
    double value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = DigitValue(text[pos], base);
        if (digit < 0)
            break;
        value = value * base + digit;
    }
    if (value <= 0xFFFF)
        return value >= 0x8000 ? value - 0x10000 : value;
    if (value <= 0xFFFFFFFFu)
        return value >= 0x80000000u ? value - 4294967296.0 : value;
    return value;
}

// Appends the run of ASCII digits from `pos` to `out`; returns how many there were.
qsizetype TakeDigits(const QString& text, qsizetype& pos, QByteArray& out) {
    const qsizetype start = pos;
    while (pos < text.size() && IsAsciiDigit(text[pos]))
        out.append(static_cast<char>(text[pos++].unicode()));
    return pos - start;
}

// The decimal number at the start of `text` (blanks already dropped), as the header describes.
double DecimalNumber(const QString& text) {
    QByteArray number;  // the part read, in the C locale's plain form
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+')))
        number.append(static_cast<char>(text[pos++].unicode()));
    qsizetype digits = TakeDigits(text, pos, number);
    if (pos < text.size() && text[pos] == QLatin1Char('.')) {
        QByteArray fraction;
        ++pos;
        const qsizetype fraction_digits = TakeDigits(text, pos, fraction);
        if (fraction_digits > 0)
            number.append('.').append(fraction);
        digits += fraction_digits;
    }
    if (digits == 0)
        return 0;
    if (pos < text.size() && QStringLiteral("EeDd").contains(text[pos])) {
        qsizetype exponent_pos = pos + 1;
        QByteArray exponent("e");
        if (exponent_pos < text.size() &&
            (text[exponent_pos] == QLatin1Char('-') || text[exponent_pos] == QLatin1Char('+')))
            exponent.append(static_cast<char>(text[exponent_pos++].unicode()));
        if (TakeDigits(text, exponent_pos, exponent) > 0)
            number.append(exponent);
    }
    // Out of a double's range the C locale gives +/-infinity, or 0 for a number too small; the
    // form read here is always well formed, so there is no other way for it to fail.
    const double value = QLocale::c().toDouble(QString::fromLatin1(number));
    return value == 0 ? 0.0 : value;  // "-0" reads as plain 0
}

// The text as a failure message quotes it, cut short so that a message box stays readable.
QString QuotedText(const QString& text) {
    constexpr qsizetype kShownChars = 40;
    if (text.size() <= kShownChars)
        return QStringLiteral("'%1'").arg(text);
    return QStringLiteral("'%1...'").arg(text.left(kShownChars));
}

// Whether `text`, which `locale` did not read, is a number too small for a double: Qt reports
// that exactly like a text that is no number, with 0. With every digit made a zero the same
// text cannot underflow, so it reads if and only if it was well formed.
bool UnderflowsDouble(const QString& text, const QLocale& locale) {
    QString zeros = text;
    for (QChar& c : zeros) {
        const int digit = c.digitValue();
        if (digit > 0 && c.isDigit())
            c = QChar(static_cast<char16_t>(c.unicode() - digit));  // the same script's zero
    }
    bool ok = false;
    locale.toDouble(zeros, &ok);
    return ok;
}

ConversionError OverflowOf(const QString& shown) {
    return ConversionError(
        ConversionError::Kind::Overflow,
        QStringLiteral("Overflow: %1 does not fit in %2").arg(shown, RangeText()));
}

// Rounds half to even without depending on the floating-point environment's rounding mode.
double RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest < 0.5)
        return floor;
    if (rest > 0.5)
        return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// `value` rounded and range-tested; a failure shows `shown` as the number.
int16_t Rounded(double value, const QString& shown) {
    if (!std::isfinite(value))
        throw OverflowOf(shown);
    const double rounded = RoundHalfToEven(value);
    if (rounded < kInt16Min || rounded > kInt16Max)
        throw OverflowOf(shown);
    return static_cast<int16_t>(rounded);
}

}  // namespace

ConversionError::ConversionError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

ConversionError ConversionError::InField(const QString& field) const {
    return ConversionError(kind_, field + QStringLiteral(": ") + message_);
}

double LeadingNumber(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!IsBlank(c))
            kept.append(c);
    }
    if (kept.size() >= 2 && kept[0] == QLatin1Char('&')) {
        const QChar prefix = kept[1].toUpper();
        if (prefix == QLatin1Char('H'))
            return PrefixedNumber(kept, 2, 16);
        if (prefix == QLatin1Char('O'))
            return PrefixedNumber(kept, 2, 8);
    }
    return DecimalNumber(kept);
}

int16_t RoundToInt16(double value) {
    return Rounded(value, QString::number(value, 'g', 17));
}

int16_t TextToInt16(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    // Qt's reading gives an infinity, not ok, for a number beyond a double: that is an overflow.
    const bool beyond_double = !ok && std::isinf(value);
    // And 0, not ok, for one too small for a double: that is a number which rounds to 0.
    if (!ok && value == 0 && UnderflowsDouble(trimmed, locale))
        ok = true;
    // "inf" and "nan" read as numbers to Qt, but hold no digit, so they are no number here.
    const bool has_digit =
        std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
    const QString shown = QuotedText(text);
    if (!has_digit || (!ok && !beyond_double)) {
        if (text.isEmpty()) {
            throw ConversionError(ConversionError::Kind::TypeMismatch,
                                  QStringLiteral("Type mismatch: an empty text is not a number"));
        }
        throw ConversionError(ConversionError::Kind::TypeMismatch,
                              QStringLiteral("Type mismatch: %1 is not a number").arg(shown));
    }
    return Rounded(value, shown);
}

QString Int16ToText(int16_t value) {
    return QString::number(value);
}

}  // namespace quenmor::actions
