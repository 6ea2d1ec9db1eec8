// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a sentence said by the program's voice as raw 16 kHz mono 16-bit samples, for the
// end-to-end tests that speak into the program's microphone.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/listen/resample.h"

namespace {

constexpr int kLongestWaitMs = 60000;

int Usage() {
    std::fprintf(stderr, "usage: say_raw <text> <language id, e.g. 1033> <output.raw>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program's own name counts as the first of the four.
    if (arguments.size() != 4)
        return Usage();
    bool ok = false;
    // toInt reads decimal here, so 1033 is accepted while 0x409 clears ok and prints the usage.
    const int32_t language = arguments[2].toInt(&ok);
    if (!ok)
        return Usage();
    quenmor::engine::EspeakSynthesizer synthesizer;
    if (!synthesizer.HasLanguage(language)) {
        std::fprintf(stderr, "say_raw: there is no voice for language %d\n", language);
        return 1;
    }
    // The callback holds its own share of this slot, and an optional still empty after the loop
    // means that no utterance came.
    auto result = std::make_shared<std::optional<quenmor::engine::Utterance>>();
    synthesizer.Synthesize(arguments[1], language, &application, [result](auto utterance) {
        *result = std::move(utterance);
        QCoreApplication::quit();
    });
    // Without this limit a voice that never answers would keep exec running for good; the non-zero
    // code sends a timeout into the failure branch below.
    QTimer::singleShot(kLongestWaitMs, &application, [] { QCoreApplication::exit(1); });
    if (application.exec() != 0 || !result->has_value() || (*result)->samples.empty()) {
        std::fprintf(stderr, "say_raw: the voice said nothing\n");
        return 1;
    }
    const quenmor::engine::Utterance& utterance = **result;
    // The samples of all channels lie in one vector, so dividing by the channel count gives the
    // length per channel: 32000 samples in 2 channels make 16000. The max keeps a channel count of
    // 0 from dividing by zero.
    const std::vector<int16_t> mono = quenmor::engine::MixToMono(
        utterance.samples.data(), utterance.samples.size() / std::max(1, utterance.channels),
        utterance.channels);
    const std::vector<int16_t> samples =
        quenmor::engine::Resample(mono, utterance.sample_rate, quenmor::engine::kListenRateHz);
    QFile output(arguments[3]);
    // Two bytes a sample, so one second at 16 kHz is 32000 bytes, written without a header in the
    // machine's own byte order.
    const auto bytes = static_cast<qint64>(samples.size() * sizeof(int16_t));
    // The write is tried only if the open succeeded, and a short count is a failure too.
    if (!output.open(QIODevice::WriteOnly) ||
        output.write(reinterpret_cast<const char*>(samples.data()), bytes) != bytes) {
        std::fprintf(stderr, "say_raw: %s: %s\n", qPrintable(arguments[3]),
                     qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
