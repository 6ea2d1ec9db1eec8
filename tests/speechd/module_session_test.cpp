// SPDX-License-Identifier: GPL-3.0-or-later
// The output module protocol as speech-dispatcher speaks it: every command's answer, the data
// and settings blocks, the events, and input that is damaged or never ends.
#include <gtest/gtest.h>

#include "speechd/module_session.h"

namespace quenmor::speechd {
namespace {

// Feeds ModuleSession the bytes a server would send and compares what it writes back, word for
// word. FakeBackend stands where the speech would be: it keeps the messages it is given, counts
// stops and pauses, and its two flags choose whether starting and speaking succeed. The session
// keeps its settings and any half-read block from one Say to the next, so inputs in one test build
// on those before them, and nothing is answered once it has finished.
class FakeBackend : public ModuleBackend {
  public:
    // The failure text has a line break in it on purpose, since a raw one would break the
    // line-based answer.
    bool Init(QString* message) override {
        *message = init_ok ? QStringLiteral("ready") : QStringLiteral("no service\non the bus");
        return init_ok;
    }
    bool Speak(const Message& message, const ModuleSettings& settings) override {
        spoken.push_back(message);
        // Taken from the settings that come with the message, which shows that an earlier SET
        // reached the speech.
        rate = settings.rate;
        return speak_ok;
    }
    void Stop() override { ++stops; }
    void Pause() override { ++pauses; }
    std::vector<Voice> Voices() const override {
        // The empty third field is what the voice list writes as "none".
        return {{QStringLiteral("English (GB)"), QStringLiteral("en-GB"), {}},
                {QStringLiteral("Russian (RU)"), QStringLiteral("ru"), {}}};
    }

    bool init_ok = true;
    bool speak_ok = true;
    std::vector<Message> spoken;
    int rate = 0;
    int stops = 0;
    int pauses = 0;
};

class ModuleSessionTest : public ::testing::Test {
  protected:
    // Feeds `input` and returns what the session wrote for it.
    std::string Say(const QByteArray& input) {
        // Only the output is cleared, so the result is the answer to this input alone while the
        // session keeps its state.
        out_.clear();
        session_.Feed(input);
        return out_.toStdString();
    }

    FakeBackend backend_;
    QByteArray out_;
    // Declared last, as it is given backend_ and writes into out_.
    ModuleSession session_{backend_, [this](const QByteArray& text) { out_ += text; }};
};

TEST_F(ModuleSessionTest, EachCommandGetsItsAnswer) {
    struct Case {
        const char* input;
        const char* answer;
    };
    // The rows run in this order on one session. Blocks are answered twice, on the command and on
    // the closing dot; the settings checked after the loop are what all rows together left, and
    // QUIT has to be last because it ends the session.
    const Case cases[] = {
        {"INIT\n", "299-ready\n299 OK LOADED SUCCESSFULLY\n"},
        {"SET\nrate=-40\nlanguage=en-GB\npunctuation_mode=all\n.\n",
         "203 OK RECEIVING SETTINGS\n203 OK SETTINGS RECEIVED\n"},
        {"SET\nrate=140\n.\n", "203 OK RECEIVING SETTINGS\n303 ERROR INVALID PARAMETER OR VALUE\n"},
        {"SET\nno equals sign\n.\n", "203 OK RECEIVING SETTINGS\n302 ERROR BAD SYNTAX\n"},
        {"SET\nfavourite_colour=blue\n.\n",
         "203 OK RECEIVING SETTINGS\n303 ERROR INVALID PARAMETER OR VALUE\n"},
        {"AUDIO\naudio_output_method=server\n.\n",
         "207 OK RECEIVING AUDIO SETTINGS\n300-the character's voice plays its own sound\n"
         "300 MODULE ERROR\n"},
        {"AUDIO\naudio_output_method=pulse\naudio_pulse_device=default\n.\n",
         "207 OK RECEIVING AUDIO SETTINGS\n203 OK AUDIO INITIALIZED\n"},
        {"LOGLEVEL\nlog_level=5\n.\n", "207 OK RECEIVING LOGLEVEL SETTINGS\n203 OK LOGLEVEL SET\n"},
        {"DEBUG ON /tmp/log\n", "200 OK DEBUGGING ON\n"},
        {"DEBUG\n", "302 ERROR BAD SYNTAX\n"},
        {"LIST VOICES\n",
         "200-English (GB)\ten-GB\tnone\n200-Russian (RU)\tru\tnone\n200 OK VOICE LIST SENT\n"},
        {"LIST VOICES en\n", "200-English (GB)\ten-GB\tnone\n200 OK VOICE LIST SENT\n"},
        {"LIST VOICES de\n", "304 CANT LIST VOICES\n"},
        {"SPEAK\nHello\n.\n", "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n"},
        {"SPEAK\n.\n", "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n"},
        {"CHAR\na\nb\n.\n", "202 OK RECEIVING MESSAGE\n305 DATA MORE THAN ONE LINE\n"},
        {"STOP\n", ""},
        {"PAUSE\n", ""},
        {"HELLO\n", "300 ERR UNKNOWN COMMAND\n"},
        {"\n", "300 ERR UNKNOWN COMMAND\n"},
        {"QUIT\n", "210 OK QUIT\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Say(c.input), c.answer) << c.input;
    EXPECT_TRUE(session_.finished());
    // Set by the second row; the refused blocks after it changed nothing.
    EXPECT_EQ(session_.settings().language, QStringLiteral("en-GB"));
    EXPECT_EQ(session_.settings().rate, -40);  // the refused 140 left it
    EXPECT_EQ(session_.settings().punctuation, Punctuation::All);
    EXPECT_EQ(backend_.stops, 2);  // STOP, and QUIT silences the speech
    EXPECT_EQ(backend_.pauses, 1);
    EXPECT_EQ(Say("SPEAK\n"), "");  // nothing after QUIT
}

TEST_F(ModuleSessionTest, DataArrivesWholeWithItsDotsAndLinesAndInPieces) {
    Say("INIT\nSET\nrate=25\n.\n");
    // One byte to each Feed, so lines and the closing dot have to be put together across calls.
    for (const char c : QByteArray("SPEAK\n<speak>One\n..two\n.</speak>\n.\n"))
        if (c)
            session_.Feed(QByteArray(1, c));
    Say("CHAR\nspace\n.\nKEY\ncontrol_a\n.\nSOUND_ICON\nmessage\n.\n");
    ASSERT_EQ(backend_.spoken.size(), 4u);
    // A line that begins with a dot loses that one dot: "..two" becomes ".two" and ".</speak>"
    // becomes "</speak>". Only a dot alone on its line ends the message.
    EXPECT_EQ(backend_.spoken[0].data, QStringLiteral("<speak>One\n.two\n</speak>"));
    EXPECT_EQ(backend_.spoken[0].kind, Message::Kind::Text);
    // CHAR sends the space by name, because a bare one would be easy to lose in a line.
    EXPECT_EQ(backend_.spoken[1].data, QStringLiteral(" "));
    EXPECT_EQ(backend_.spoken[1].kind, Message::Kind::Character);
    EXPECT_EQ(backend_.spoken[2].data, QStringLiteral("control_a"));
    EXPECT_EQ(backend_.spoken[3].kind, Message::Kind::SoundIcon);
    EXPECT_EQ(backend_.rate, 25);
}

TEST_F(ModuleSessionTest, InitFailureGivesTheReasonOnOneLineAndEnds) {
    backend_.init_ok = false;
    // The line break in the reason becomes a space, and the SPEAK in the same input gets no answer
    // as the session is already over.
    EXPECT_EQ(Say("INIT\nSPEAK\n"), "399-no service on the bus\n399 ERR CANT INIT MODULE\n");
    EXPECT_TRUE(session_.finished());
    EXPECT_TRUE(session_.init_failed());
}

TEST_F(ModuleSessionTest, SpeakTheBackendRefusesIsAnError) {
    backend_.speak_ok = false;
    EXPECT_EQ(Say("SPEAK\nHello\n.\n"), "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n");
}

TEST_F(ModuleSessionTest, EventsAreWrittenAsTheProtocolNamesThem) {
    session_.Began();
    session_.Reached(QStringLiteral("m1"));
    session_.Ended();
    session_.Stopped();
    session_.Paused();
    EXPECT_EQ(out_.toStdString(),
              "701 BEGIN\n700-m1\n700 INDEX MARK\n702 END\n703 STOP\n704 PAUSE\n");
}

TEST_F(ModuleSessionTest, HugeLinesAndMessagesAreRefusedAndTheProtocolGoesOn) {
    const QByteArray huge(LineReader::kLongestLine + 10, 'x');
    // One answer for the whole line: what goes past the limit is not taken for further commands.
    EXPECT_EQ(Say(huge + "\n"), "300 ERR UNKNOWN COMMAND\n");
    // The message is refused only at its closing dot, so the rest of it is not read as commands.
    EXPECT_EQ(Say("SPEAK\n" + huge + "\n.\n"), "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n");
    QByteArray many = "SPEAK\n";
    const QByteArray line(1000, 'y');
    // Rounding down loses less than one line, so two more put the text at least 1000 bytes past
    // the limit, even without the line breaks.
    for (int i = 0; i < ModuleSession::kLongestMessage / 1000 + 2; ++i)
        many += line + "\n";
    EXPECT_EQ(Say(many + ".\n"), "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n");
    EXPECT_TRUE(backend_.spoken.empty());
    EXPECT_EQ(Say("SPEAK\nfine\n.\n"), "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n");
}

TEST_F(ModuleSessionTest, BinaryDataIsSpokenAsTextAndAMessageThatNeverEndsWaits) {
    // The size is given because the data holds a zero byte, where a plain string would end.
    EXPECT_EQ(Say(QByteArray("\x01\xff\xfe\0zz\n", 7)), "300 ERR UNKNOWN COMMAND\n");
    EXPECT_EQ(Say(QByteArray("SPEAK\n\xff\0\x80\n.\n", 12)),
              "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n");
    ASSERT_EQ(backend_.spoken.size(), 1u);
    // Inside an open message STOP and QUIT are lines of text, so the session neither ends nor
    // silences the backend.
    EXPECT_EQ(Say("SPEAK\nnever ends\nSTOP\nQUIT\n"), "202 OK RECEIVING MESSAGE\n");
    EXPECT_FALSE(session_.finished());
    EXPECT_EQ(backend_.stops, 0);
}

}  // namespace
}  // namespace quenmor::speechd
