// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files through libsndfile, and lip sync from their loudness.
#include "engine/voice/sound_file.h"

#include <sndfile.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/voice/mouth_timeline.h"
#include "engine/voice/text_words.h"
#include "service/service_error.h"

namespace quenmor::engine {
namespace {

using service::ServiceError;

constexpr int kLoudnessWindow_ms = 50;
// Below this RMS (about -50 dB of full scale) a window counts as silence however quiet the file.
constexpr double kSilenceRms = 0.003;

// Lets the smart pointer close the handle on every way out of ReadSoundFile, the throwing ones
// included.
struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Loudness relative to the loudest part picks how far the mouth opens.
MouthShape ShapeForLoudness(double rms, double loudest_rms) {
    // The absolute floor is tested before the ratio: in a file of nothing but faint noise the
    // noise is its own loudest part, and would open the mouth wide.
    if (rms < kSilenceRms || loudest_rms <= 0.0) {
        return MouthShape::Closed;
    }
    const double level = rms / loudest_rms;
    // With a loudest window of 0.2, a window of 0.05 has level 0.25 and gives TeethClosed, 0.1
    // gives MidOpen at 0.5, and 0.14 gives Wide at 0.7.
    if (level < 0.15) {
        return MouthShape::Closed;
    }
    if (level < 0.35) {
        return MouthShape::TeethClosed;
    }
    if (level < 0.65) {
        return MouthShape::MidOpen;
    }
    return MouthShape::Wide;
}

// Works in two passes, since no window can be judged before the loudest one is known. Divides by
// the channel count and sample rate, so both must be above zero.
std::vector<MouthMark> MouthsFromLoudness(const Utterance& sound) {
    const size_t channels = static_cast<size_t>(sound.channels);
    const size_t frames = sound.samples.size() / channels;
    // 44100 Hz gives 2205 frames. Below 20 Hz the division yields 0, and without the minimum of 1
    // the loop would never advance.
    const size_t window_frames =
        std::max<size_t>(1, static_cast<size_t>(sound.sample_rate) * kLoudnessWindow_ms / 1000);
    std::vector<double> rms;
    for (size_t first = 0; first < frames; first += window_frames) {
        const size_t end = std::min(frames, first + window_frames);
        double sum = 0.0;
        for (size_t i = first * channels; i < end * channels; ++i) {
            const double value = sound.samples[i] / 32768.0;
            sum += value * value;
        }
        // Divides by the samples really summed, so a shorter last window does not come out quieter
        // than it is.
        rms.push_back(std::sqrt(sum / static_cast<double>((end - first) * channels)));
    }
    const double loudest = rms.empty() ? 0.0 : *std::max_element(rms.begin(), rms.end());
    MouthTimeline mouths;
    for (size_t i = 0; i < rms.size(); ++i) {
        // Timed from the frame index rather than as i * 50, because the window is rounded down to
        // whole frames: at 11025 Hz it has 551, and window 100 starts at 4997 ms, not 5000.
        const int at_ms =
            static_cast<int>(static_cast<int64_t>(i * window_frames) * 1000 / sound.sample_rate);
        mouths.Add(at_ms, ShapeForLoudness(rms[i], loudest));
    }
    return mouths.Finish(sound.duration_ms);
}

std::vector<WordMark> SpreadWords(const QString& text, int duration_ms) {
    const std::vector<TextSpan> spans = SplitWords(text);
    std::vector<WordMark> words;
    for (size_t i = 0; i < spans.size(); ++i) {
        // Three words over 1000 ms start at 0, 333 and 666. The product is 64-bit because at ten
        // minutes it would overflow an int from word 3580 on. Text without words never reaches the
        // division.
        const int at_ms =
            static_cast<int>(static_cast<int64_t>(duration_ms) * static_cast<int64_t>(i) /
                             static_cast<int64_t>(spans.size()));
        words.push_back(WordMark{at_ms, spans[i].begin, spans[i].length});
    }
    return words;
}

// Mixes every frame of more than two channels down to one.
std::vector<int16_t> MixToMono(const std::vector<int16_t>& samples, int channels) {
    std::vector<int16_t> mono(samples.size() / static_cast<size_t>(channels));
    for (size_t frame = 0; frame < mono.size(); ++frame) {
        int64_t sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        }
        // The mean of 16-bit values fits in 16 bits again, so the cast loses only the fraction.
        mono[frame] = static_cast<int16_t>(sum / channels);
    }
    return mono;
}

}  // namespace

Utterance ReadSoundFile(const QString& path, const QString& text) {
    const QFileInfo info(path);
    if (!info.exists()) {
        throw ServiceError(QStringLiteral("%1: no such sound file").arg(path));
    }
    if (!info.isFile()) {
        throw ServiceError(
            QStringLiteral("%1: not a sound file libsndfile can read (not a file)").arg(path));
    }
    // libsndfile expects the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO format{};
    SndfilePtr file(
        sf_open(QFile::encodeName(info.absoluteFilePath()).constData(), SFM_READ, &format));
    if (!file) {
        // A failed open leaves no handle to ask, so the null argument fetches the library's last
        // general error.
        throw ServiceError(QStringLiteral("%1: not a sound file libsndfile can read (%2)")
                               .arg(path, QString::fromLocal8Bit(sf_strerror(nullptr))));
    }
    if (format.samplerate <= 0 || format.channels <= 0 || format.frames < 0) {
        throw ServiceError(
            QStringLiteral("%1: not a sound file libsndfile can read (no sample rate or channels)")
                .arg(path));
    }
    // Tested before the buffer is allocated, whose size comes from the frame count. Dividing the
    // count, rather than multiplying it up to milliseconds, cannot overflow.
    if (format.frames / format.samplerate > kMaxSoundFile_ms / 1000) {
        throw ServiceError(QStringLiteral("%1: the sound lasts longer than %2 minutes")
                               .arg(path)
                               .arg(kMaxSoundFile_ms / 60000));
    }

    std::vector<int16_t> samples(static_cast<size_t>(format.frames) *
                                 static_cast<size_t>(format.channels));
    const sf_count_t read = sf_readf_short(file.get(), samples.data(), format.frames);
    if (format.frames > 0 && read <= 0) {
        throw ServiceError(QStringLiteral("%1: not a sound file libsndfile can read (%2)")
                               .arg(path, QString::fromLocal8Bit(sf_strerror(file.get()))));
    }
    // Keeps only what was decoded when the read comes up short. A file with zero frames passes as
    // an empty sound of 0 ms.
    samples.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0)) *
                   static_cast<size_t>(format.channels));

    Utterance sound;
    sound.text = text;
    sound.sample_rate = format.samplerate;
    sound.channels = format.channels <= 2 ? format.channels : 1;
    sound.samples = format.channels <= 2 ? std::move(samples) : MixToMono(samples, format.channels);
    // Counted from the samples held, not from the header, so a short read shortens the timeline
    // too: 88200 stereo samples at 44100 Hz make 44100 frames, or 1000 ms.
    const int64_t frames = static_cast<int64_t>(sound.samples.size()) / sound.channels;
    sound.duration_ms = static_cast<int>(frames * 1000 / sound.sample_rate);
    // Comes after the samples, rate, channels and duration are set, since it reads them all from
    // the utterance.
    sound.mouths = MouthsFromLoudness(sound);
    sound.words = SpreadWords(text, sound.duration_ms);
    return sound;
}

}  // namespace quenmor::engine
