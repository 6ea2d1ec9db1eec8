// SPDX-License-Identifier: GPL-3.0-or-later
// The listening benchmark's voices: espeak-ng's, flite's and festival's, each speaking at 16 kHz.
#include "voices.h"

#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "engine/voice/listen/resample.h"

namespace quenmor::bench {
namespace {

// Makes speech samples in two ways: espeak-ng runs inside the process and hands its samples to a
// callback, while flite and festival run as programs whose WAV file is read back. Both ways end in
// samples at the listening rate, or an empty vector on failure, for which Speak warns once per
// family. This pointer tells the callback where to append; it and espeak-ng's own state are shared
// by the whole process, so calls to Speak must not overlap.
std::vector<int16_t>* g_synthesized = nullptr;

int Collect(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0 && g_synthesized)
        g_synthesized->insert(g_synthesized->end(), wav, wav + count);
    return 0;
}

// Reads a little-endian number from its highest byte down: 80 3E 00 00 gives 0x3E80, or 16000. The
// cast keeps a byte of 0x80 or more from being sign-extended over the bits above it.
uint32_t Little(const char* bytes, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[i]);
    return value;
}

// The samples of a 16-bit mono RIFF file, and its rate; empty on anything else.
std::vector<int16_t> ReadWav(const QByteArray& file, int* rate_hz) {
    if (file.size() < 12 || std::memcmp(file.constData(), "RIFF", 4) != 0 ||
        std::memcmp(file.constData() + 8, "WAVE", 4) != 0)
        return {};
    bool mono16 = false;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const char* chunk = file.constData() + at;
        const qsizetype size = Little(chunk + 4, 4);
        // A chunk may claim more than the file holds, so it is cut to what is left: a data chunk
        // at 36 in a 1044-byte file has at most 1000 bytes, or 500 samples.
        const qsizetype body = std::min(size, file.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body >= 16) {
            // Format 1 is plain PCM. A data chunk is used only once a fmt chunk has passed this
            // test.
            mono16 = Little(chunk + 8, 2) == 1 && Little(chunk + 10, 2) == 1 &&
                     Little(chunk + 22, 2) == 16;
            *rate_hz = static_cast<int>(Little(chunk + 12, 4));
        } else if (std::memcmp(chunk, "data", 4) == 0 && mono16) {
            std::vector<int16_t> samples(static_cast<std::size_t>(body / 2));
            std::memcpy(samples.data(), chunk + 8, samples.size() * 2);
            return samples;
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

const char* FamilyName(VoiceFamily family) {
    switch (family) {
        case VoiceFamily::EspeakNg:
            return "espeak-ng";
        case VoiceFamily::Flite:
            return "flite";
        case VoiceFamily::Festival:
            return "festival";
    }
    return "?";
}

std::string BenchVoice::Label() const {
    std::string label = std::string(FamilyName(family)) + ":" + name;
    if (family == VoiceFamily::EspeakNg)
        label += "@" + std::to_string(words_per_minute);
    return label;
}

const std::vector<BenchVoice>& Voices() {
    using F = VoiceFamily;
    // Each family has voices on both sides of held_out. The speed is 0 where Program speaks, since
    // it passes none on.
    static const std::vector<BenchVoice> voices = {
        {F::EspeakNg, "en-us", 175, false},
        {F::EspeakNg, "en-us+f3", 175, false},
        {F::EspeakNg, "en-gb+f4", 175, false},
        {F::EspeakNg, "en-gb", 200, false},
        {F::EspeakNg, "en-gb", 175, true},
        {F::EspeakNg, "en-us", 140, true},
        {F::EspeakNg, "en-gb-scotland", 175, true},
        {F::EspeakNg, "en-us+f2", 200, true},
        {F::Flite, "kal", 0, false},
        {F::Flite, "kal16", 0, false},
        {F::Flite, "slt", 0, true},
        {F::Flite, "rms", 0, true},
        {F::Flite, "awb", 0, true},
        {F::Festival, "voice_cmu_us_slt_arctic_hts", 0, false},
        {F::Festival, "voice_kal_diphone", 0, true},
    };
    return voices;
}

Speaker::Speaker() {
    // Gives the sample rate, or a negative value on failure; the other methods test it before they
    // touch espeak-ng.
    espeak_rate_hz_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (espeak_rate_hz_ > 0)
        espeak_SetSynthCallback(Collect);
    folder_ = std::make_unique<QTemporaryDir>();
}

Speaker::~Speaker() {
    if (espeak_rate_hz_ > 0)
        espeak_Terminate();
}

std::vector<int16_t> Speaker::Speak(const std::string& text, const BenchVoice& voice) {
    std::vector<int16_t> samples =
        voice.family == VoiceFamily::EspeakNg ? Espeak(text, voice) : Program(text, voice);
    // Indexed by the enum's value, so a new family needs a larger warned_ array.
    bool& warned = warned_[static_cast<int>(voice.family)];
    if (samples.empty() && !warned) {
        std::fprintf(stderr, "bench: %s could not speak (is it installed?)\n",
                     voice.Label().c_str());
        warned = true;
    }
    return samples;
}

std::vector<int16_t> Speaker::Espeak(const std::string& text, const BenchVoice& voice) {
    if (espeak_rate_hz_ <= 0)
        return {};
    std::vector<int16_t> samples;
    // Points at a local vector, so it must be cleared before this returns.
    g_synthesized = &samples;
    espeak_SetVoiceByName(voice.name.c_str());
    espeak_SetParameter(espeakRATE, voice.words_per_minute, 0);
    // The size counts the terminating zero.
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    espeak_Synchronize();
    g_synthesized = nullptr;
    return engine::Resample(samples, espeak_rate_hz_, engine::kListenRateHz);
}

// flite and festival's text2wave as programs, each writing a sound file; the text goes in as an
// argument or on standard input, never through a shell.
std::vector<int16_t> Speaker::Program(const std::string& text, const BenchVoice& voice) {
    const QString file = folder_->filePath(QStringLiteral("speech.wav"));
    // Without this, a program that wrote nothing could leave the previous speech to be read as
    // this one.
    QFile::remove(file);
    QProcess program;
    if (voice.family == VoiceFamily::Flite) {
        program.start(
            QStringLiteral("flite"),
            {QStringLiteral("-voice"), QString::fromStdString(voice.name), QStringLiteral("-t"),
             QString::fromStdString(text), QStringLiteral("-o"), file});
        program.closeWriteChannel();
    } else {
        program.start(QStringLiteral("text2wave"),
                      {QStringLiteral("-eval"), QStringLiteral("(%1)").arg(voice.name.c_str()),
                       QStringLiteral("-o"), file});
        program.write(QByteArray::fromStdString(text + "\n"));
        // The end of input tells text2wave that the text is complete.
        program.closeWriteChannel();
    }
    // The wait also fails when the program could not be started or runs past 60 seconds.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit ||
        program.exitCode() != 0)
        return {};
    QFile wav(file);
    if (!wav.open(QIODevice::ReadOnly))
        return {};
    int rate_hz = 0;
    const std::vector<int16_t> samples = ReadWav(wav.readAll(), &rate_hz);
    if (samples.empty() || rate_hz <= 0)
        return {};
    return rate_hz == engine::kListenRateHz
               ? samples
               : engine::Resample(samples, rate_hz, engine::kListenRateHz);
}

}  // namespace quenmor::bench
