// SPDX-License-Identifier: GPL-3.0-or-later
// The field value conversion rules: field text to numbers for the service, and numbers back to
// text.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace quenmor::actions {

// A conversion that failed. The message is fit to show a user as it stands and begins with the
// kind: "Overflow: 32768 does not fit in -32768 to 32767", "Type mismatch: '12abc' is not a
// number".
class ConversionError : public std::runtime_error {
  public:
    enum class Kind { Overflow, TypeMismatch };

    ConversionError(Kind kind, const QString& message);

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }

    // The same failure with the field it came from in front: "X Cord: Type mismatch: …".
    ConversionError InField(const QString& field) const;

  private:
    Kind kind_ = Kind::TypeMismatch;
    QString message_;
};

// The number that `text` begins with; 0 when it begins with none. Never fails.
//
// Blanks (space, tab, line feed) are dropped wherever they stand, so "1 2" reads 12. Then:
// - "&H" or "&O" (either letter case) reads the hexadecimal or octal digits that follow. A value
//   that fits in 16 bits (&HFFFF, &O177777) is read as a signed 16-bit number, so &HFFFF is -1;
//   one that fits in 32 bits (&H10000 to &HFFFFFFFF) as a signed 32-bit number, so &HFFFFFFFF is
//   -1 too; a longer one as its plain, positive value.
// - Otherwise an optional sign ("+" is accepted as well as "-"), ASCII digits with at most one
//   period as the decimal point, and an optional exponent: E or D (either case), an optional sign
//   and at least one digit, so "1e3" and "1D3" read 1000 while "12e" and "5days" read 12 and 5.
//   Reading stops at the first character that cannot continue the number; the rest is ignored.
// The period is the only decimal point and no group separator exists, whatever the locale. A
// number beyond the range of a double gives +/-infinity (RoundToInt16 then fails with overflow);
// one too small for a double gives 0.
double LeadingNumber(const QString& text);

// `value` rounded to the nearest whole number, halves to the even one (2.5 gives 2, -1.5 gives
// -2), then range-tested: 32767.4 gives 32767, 32767.5 fails. Throws ConversionError (Overflow)
// outside -32768 to 32767, for infinities and for NaN.
int16_t RoundToInt16(double value);

// The whole `text` as one number in `locale`'s format: an optional sign, digits with the locale's
// group separators where they belong (every three digits: "1,000" in en_US, "1.000" in de_DE),
// optionally the locale's decimal separator and more digits, and blanks before and after. Also
// accepted, as Qt's locale reading allows them: an exponent ("1E3") and the locale's own minus and
// plus signs. Not accepted: currency symbols, parentheses, trailing signs, &H and &O, "inf" and
// "nan". Any other text (empty, blanks only, "12abc") throws ConversionError (TypeMismatch); the
// number is then rounded and range-tested as by RoundToInt16, throwing Overflow. A number beyond a
// double ("1e400") is an overflow; one too small for a double ("1e-400", or a fraction with
// hundreds of zeros) rounds to 0. Messages quote at most the first 40 characters of the text. The
// default locale is the user's, which Qt takes on Linux from LC_ALL, LC_NUMERIC or LANG.
int16_t TextToInt16(const QString& text, const QLocale& locale = QLocale::system());

// `value` in plain decimal digits, a hyphen-minus in front when negative: "0", "-20", "-32768".
QString Int16ToText(int16_t value);

// Runs `convert` for the field labelled `field`, so that its failure names the field.
template <typename Convert>
auto ConvertField(const QString& field, Convert convert) -> decltype(convert()) {
    try {
        return convert();
    } catch (const ConversionError& error) {
        throw error.InField(field);
    }
}

}  // namespace quenmor::actions
