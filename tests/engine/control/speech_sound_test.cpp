// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking a sound file through the engine: refused at the call when it cannot be read.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/voice/sound_file.h"
#include "speech_fixture.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using Status = service::Request::Status;

// A 16-bit mono WAV of `samples` copies of one loud value.
QByteArray Wav(int samples) {
    // Writes the low `size` bytes of the value with the least significant first, as a RIFF header
    // needs whatever the byte order of the machine. The rate 22050 is 0x5622, so with size 4 it
    // becomes 22 56 00 00.
    const auto word = [](QByteArray& bytes, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    // A mono 16-bit sample takes two bytes, so 22050 samples give 44100 data bytes and a RIFF size
    // of 44136.
    const quint32 data_bytes = static_cast<quint32>(samples) * 2;
    QByteArray bytes("RIFF");
    // The 36 counts the header bytes that follow this field: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the head of the data chunk.
    word(bytes, 36 + data_bytes, 4);
    bytes.append("WAVEfmt ");
    word(bytes, 16, 4);
    word(bytes, 1, 2);          // PCM
    word(bytes, 1, 2);          // mono
    word(bytes, 22050, 4);      // frames a second
    word(bytes, 22050 * 2, 4);  // bytes a second
    word(bytes, 2, 2);
    word(bytes, 16, 2);
    bytes.append("data");
    word(bytes, data_bytes, 4);
    // The samples swing between 12000 and -12000. The cast keeps the two's complement pattern in
    // 16 bits, and those are the two bytes that get written.
    for (int i = 0; i < samples; ++i)
        word(bytes, i % 2 == 0 ? 12000 : static_cast<quint16>(-12000), 2);
    return bytes;
}

class SpeechSoundTest : public ::testing::Test, protected SpeechEngine {
  protected:
    // The base and dir_ are complete before this body runs, so the working folder must change
    // first here: Write opens bare names relative to it.
    SpeechSoundTest()
        : SpeechEngine(
              std::make_unique<FakeSynthesizer>(), MakeFakePlayer, 1033,
              [](const QString& url, const QString& text) { return ReadSoundFile(url, text); }) {
        previous_dir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());  // relative names are found in the working folder
        Write("sample.wav", Wav(22050));
        Write("broken.wav", QByteArray("RIFF....WAVEfmt nothing like a sound"));
        Write("empty.wav", QByteArray());
    }
    // This body runs before dir_ is destroyed, so the process has left the temporary folder by the
    // time it is removed.
    ~SpeechSoundTest() override { QDir::setCurrent(previous_dir_); }

    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper; the
    // constructor carries on.
    static void Write(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
    QString previous_dir_;
    FakeSynthesizer& voice_ = synthesizer<FakeSynthesizer>();
    FakePlayer& player_ = player<FakePlayer>();
};

TEST_F(SpeechSoundTest, AFileThatCannotBePlayedOrIsNotGivenIsRefusedAtTheCall) {
    // Three ways to be unreadable: no file, a RIFF start followed by junk, and no bytes at all.
    for (const QString name : {"missing.wav", "broken.wav", "empty.wav"}) {
        const QString error = ErrorOf([&] { merlin_->Speak(QStringLiteral("text"), name); });
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
    }
    EXPECT_EQ(ErrorOf([&] { merlin_->Speak(QStringLiteral(" "), QString()); }),
              "no sound file was given");
    // A refused call must leave no trace: nothing running, queued, played or sent to the voice.
    EXPECT_FALSE(engine_->performer()->busy());
    EXPECT_EQ(engine_->performer()->waiting(), 0u);
    EXPECT_TRUE(player_.started.empty());
    EXPECT_TRUE(voice_.asked.empty());
}

TEST_F(SpeechSoundTest, AFilePlaysWithTheTextInTheBalloonAndNoVoice) {
    const auto speech = merlin_->Speak(QStringLiteral("a tone"), QStringLiteral("sample.wav"));
    // No poll comes before this check, so the sound must have started by the time Speak returns.
    ASSERT_EQ(player_.started.size(), 1u);
    EXPECT_EQ(player_.started.front().samples.size(), 22050u);
    EXPECT_TRUE(voice_.asked.empty());
    // One millisecond before the end the whole text must be showing, and only at the full duration
    // does the request finish.
    player_.position = player_.duration_ms - 1;
    Poll();
    EXPECT_EQ(Balloon(), "a tone");
    player_.position = player_.duration_ms;
    Poll();
    EXPECT_EQ(speech->status(), Status::Done);
}

}  // namespace
}  // namespace quenmor::engine
