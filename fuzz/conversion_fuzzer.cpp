// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the four field value conversion rules on arbitrary text: no crash, no undefined behaviour,
// and every 16-bit value written by Int16ToText reads back through TextToInt16 unchanged.
#include <QLocale>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "actions/conversion.h"

namespace {

using quenmor::actions::ConversionError;

// Period decimal, comma decimal with period groups, comma decimal with space groups, and the C
// locale the program falls back to.
const std::vector<QLocale>& Locales() {
    static const std::vector<QLocale> locales = {
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale::c(),
    };
    return locales;
}

void RoundTrip(int16_t value, const QLocale& locale) {
    if (quenmor::actions::TextToInt16(quenmor::actions::Int16ToText(value), locale) != value) {
        std::abort();
    }
}

template <typename Convert>
void Tolerating(Convert convert) {
    try {
        convert();
    } catch (const ConversionError& error) {
        if (error.message().isEmpty()) {
            std::abort();  // every failure must say what went wrong
        }
    }
}

}  // namespace

// Every 16-bit value once, in every locale, before the fuzzing starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const QLocale& locale : Locales()) {
        for (int value = INT16_MIN; value <= INT16_MAX; ++value) {
            RoundTrip(static_cast<int16_t>(value), locale);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quenmor::actions;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const double leading = LeadingNumber(text);
    if (std::isnan(leading)) {
        std::abort();  // LeadingNumber reads a number or 0, never NaN
    }
    Tolerating([leading] { RoundToInt16(leading); });
    for (const QLocale& locale : Locales()) {
        Tolerating([text, locale] { TextToInt16(text, locale); });
    }

    // The raw bytes as a double (any bit pattern, NaN and infinities included) and as a value.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        Tolerating([raw] { RoundToInt16(raw); });
    }
    if (size >= sizeof(int16_t)) {
        int16_t value = 0;
        std::memcpy(&value, data, sizeof value);
        RoundTrip(value, Locales()[size % Locales().size()]);
    }
    return 0;
}
