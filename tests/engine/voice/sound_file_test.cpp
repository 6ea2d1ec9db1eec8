// SPDX-License-Identifier: GPL-3.0-or-later
// Reading sound files: samples, duration, a mouth that follows the loudness, clear refusals.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "engine/voice/sound_file.h"
#include "service/service_error.h"

namespace quenmor::engine {
namespace {

using service::ServiceError;

// Where the mouth is at `at_ms`.
MouthShape MouthAt(const Utterance& sound, int at_ms) {
    // Stays Closed if no mark has been reached yet. The loop does not stop early, so the last
    // matching mark in the list wins, which is the current one as long as marks are in order of
    // time.
    MouthShape shape = MouthShape::Closed;
    for (const MouthMark& mark : sound.mouths) {
        if (mark.at_ms <= at_ms) {
            shape = mark.shape;
        }
    }
    return shape;
}

class SoundFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Remembered so that TearDown can leave the temporary folder before dir_ is destroyed and
        // removes it.
        previous_dir_ = QDir::currentPath();
        // Relative names are taken from the working directory.
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    }
    void TearDown() override { QDir::setCurrent(previous_dir_); }

    // Writes a 16-bit WAV: `loud` says for each 100 ms step whether it holds a loud tone.
    static void WriteWav(const QString& name, int rate, int channels,
                         const std::vector<bool>& loud) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(QFile::encodeName(name).constData(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // Frames in 100 ms: 1600 at a rate of 16000. Rates should divide by 10, or the steps come
        // out short.
        const int step_frames = rate / 10;
        std::vector<short> samples;
        for (size_t step = 0; step < loud.size(); ++step) {
            for (int i = 0; i < step_frames; ++i) {
                // The phase starts again at zero in each step, as i counts from the step's
                // beginning.
                const double tone = std::sin(2.0 * M_PI * 220.0 * i / rate);
                for (int c = 0; c < channels; ++c) {
                    // Samples are interleaved, with the same value in each channel of a frame.
                    samples.push_back(loud[step] ? static_cast<short>(20000 * tone) : 0);
                }
            }
        }
        // sf_writef_short counts frames, not samples, hence the division by the channels.
        sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()) / channels);
        sf_close(file);
    }

    static QString ErrorOf(const QString& path) {
        try {
            ReadSoundFile(path, QStringLiteral("text"));
        } catch (const ServiceError& error) {
            return error.message();
        }
        // Returned when the file was read after all, so the comparison in the calling test fails
        // with a readable text.
        return QStringLiteral("(no error)");
    }

    QTemporaryDir dir_;
    QString previous_dir_;
};

TEST_F(SoundFileTest, ReadsSamplesAndDurationAsWritten) {
    WriteWav("sample.wav", 16000, 1,
             {true, true, false, true, false, false, true, true, true, false});
    // Ten steps of 1600 frames make 16000 samples, which at 16000 Hz last 1000 ms. The name is
    // relative, while the next test passes a full path.
    const Utterance sound = ReadSoundFile("sample.wav", QStringLiteral("hello"));
    EXPECT_EQ(sound.sample_rate, 16000);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.samples.size(), 16000u);
    EXPECT_EQ(sound.duration_ms, 1000);
    EXPECT_EQ(sound.text, QStringLiteral("hello"));
}

TEST_F(SoundFileTest, TheMouthOpensWhenLoudAndClosesInSilence) {
    WriteWav("steps.wav", 22050, 1, {false, false, false, true, true, true, false, false, false});
    const Utterance sound = ReadSoundFile(dir_.filePath("steps.wav"), QString());
    // The tone lasts from 300 to 600 ms. The three probes lie in the middle of the silent, loud
    // and silent stretches, so the mouth may open or close a little off the exact border.
    EXPECT_EQ(MouthAt(sound, 150), MouthShape::Closed);
    EXPECT_NE(MouthAt(sound, 450), MouthShape::Closed);
    EXPECT_EQ(MouthAt(sound, 750), MouthShape::Closed);
    // The last mark must leave the mouth shut and may not lie past the end of the sound.
    EXPECT_EQ(sound.mouths.back().shape, MouthShape::Closed);
    EXPECT_LE(sound.mouths.back().at_ms, sound.duration_ms);
}

TEST_F(SoundFileTest, WordsAreSpreadOverTheSound) {
    WriteWav("words.wav", 8000, 1, std::vector<bool>(12, true));
    // The double space must not produce an empty word between the first two.
    const QString text = QStringLiteral("one  two three");
    const Utterance sound = ReadSoundFile("words.wav", text);
    ASSERT_EQ(sound.words.size(), 3u);
    QStringList words;
    for (size_t i = 0; i < sound.words.size(); ++i) {
        words << text.mid(sound.words[i].text_begin, sound.words[i].text_length);
        // Twelve steps last 1200 ms, so three words start at 0, 400 and 800. The shares are equal
        // although "three" is longer than the others.
        EXPECT_EQ(sound.words[i].at_ms, static_cast<int>(i) * 400);
    }
    EXPECT_EQ(words, (QStringList{"one", "two", "three"}));
}

TEST_F(SoundFileTest, KeepsStereoAndMixesMoreChannelsToMono) {
    // Pairs of channels in the file and channels kept: one and two stay as they are, four become
    // one.
    for (const auto& [channels, kept] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{4, 1}}) {
        const QString name = QStringLiteral("c%1.wav").arg(channels);
        WriteWav(name, 11000, channels, {true, false});
        const Utterance sound = ReadSoundFile(name, QString());
        EXPECT_EQ(sound.channels, kept) << channels;
        // Two steps of 1100 frames give 2200 samples for mono and for the mix, and 4400 for
        // stereo. The duration depends on frames, so it is 200 ms for each.
        EXPECT_EQ(sound.samples.size(), static_cast<size_t>(2200 * kept)) << channels;
        EXPECT_EQ(sound.duration_ms, 200) << channels;
    }
}

TEST_F(SoundFileTest, MissingAndUndecodableFilesAreRefusedByName) {
    // No file of that name exists in this test's fresh folder, and the message repeats the name as
    // it was passed in.
    EXPECT_EQ(ErrorOf("sample.wav"), QStringLiteral("sample.wav: no such sound file"));

    QFile garbage(dir_.filePath("x.wav"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no sound at all, just some words in a file");
    garbage.close();
    // Just the beginning is compared, because the detail in the brackets is not fixed by this
    // test.
    EXPECT_TRUE(ErrorOf("x.wav").startsWith("x.wav: not a sound file libsndfile can read ("))
        << ErrorOf("x.wav").toStdString();

    // A folder exists but holds no sound, so it gets the second kind of message, not "no such
    // sound file".
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.wav"));
    EXPECT_TRUE(ErrorOf("folder.wav").startsWith("folder.wav: not a sound file"))
        << ErrorOf("folder.wav").toStdString();
}

TEST_F(SoundFileTest, RefusesSoundsLongerThanTenMinutes) {
    // A low rate keeps the file small while it lasts over ten minutes.
    WriteWav("long.wav", 100, 1, std::vector<bool>(6010, false));
    // 6010 steps of 100 ms are 601 seconds, one second over the limit; at 100 Hz that is only
    // 60100 samples.
    EXPECT_EQ(ErrorOf("long.wav"),
              QStringLiteral("long.wav: the sound lasts longer than 10 minutes"));
}

}  // namespace
}  // namespace quenmor::engine
