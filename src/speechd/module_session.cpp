// SPDX-License-Identifier: GPL-3.0-or-later
// speech-dispatcher's output module protocol: the commands read from the server, the answers and
// the speech events written back.
#include "speechd/module_session.h"

#include <QList>

namespace quenmor::speechd {
namespace {

constexpr char kBadSyntax[] = "302 ERROR BAD SYNTAX\n";
constexpr char kBadParam[] = "303 ERROR INVALID PARAMETER OR VALUE\n";
constexpr char kCantSpeak[] = "301 ERROR CANT SPEAK\n";

// One line of a multi-line answer: no newline may break it.
QByteArray OneLine(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\n', ' ').replace('\r', ' ');
    return bytes;
}

}  // namespace

// The reader's callback holds `this`, so the session must stay at one address for as long as it is
// fed.
ModuleSession::ModuleSession(ModuleBackend& backend, std::function<void(const QByteArray&)> write)
    : backend_(backend),
      write_(std::move(write)),
      reader_([this](const Line& line) { OnLine(line); }) {}

void ModuleSession::Feed(const QByteArray& bytes) {
    if (!finished_)
        reader_.Feed(bytes);
}

void ModuleSession::Write(const QByteArray& text) {
    write_(text);
}

void ModuleSession::OnLine(const Line& line) {
    // One chunk from Feed can carry lines after QUIT or a failed INIT; the reader still hands them
    // over, and they are dropped here.
    if (finished_)
        return;
    switch (state_) {
        case State::Command:
            // The text was cut at the cap, so it is refused without being compared with any
            // command.
            if (line.overlong)
                Write("300 ERR UNKNOWN COMMAND\n");
            else
                Command(line.text);
            return;
        case State::Data:
            DataLine(line);
            return;
        case State::Params:
            if (line.overlong)
                params_error_ = kBadSyntax;
            else
                ParamLine(line.text);
            return;
    }
}

void ModuleSession::Command(const QByteArray& line) {
    // Clears what the last message left, then sends the lines that follow to DataLine until a lone
    // dot. The kind is kept for EndData, which checks and speaks the message.
    const auto begin_data = [this](Message::Kind kind) {
        kind_ = kind;
        data_.clear();
        data_lines_ = 0;
        data_too_long_ = false;
        state_ = State::Data;
        Write("202 OK RECEIVING MESSAGE\n");
    };
    if (line == "INIT") {
        QString message;
        if (backend_.Init(&message)) {
            Write("299-" + OneLine(message) + "\n299 OK LOADED SUCCESSFULLY\n");
        } else {
            Write("399-" + OneLine(message) + "\n399 ERR CANT INIT MODULE\n");
            // Ends the session after the answer; main() then sees init_failed() and exits with 1.
            finished_ = true;
            init_failed_ = true;
        }
    } else if (line == "SPEAK") {
        begin_data(Message::Kind::Text);
    } else if (line == "CHAR") {
        begin_data(Message::Kind::Character);
    } else if (line == "KEY") {
        begin_data(Message::Kind::Key);
    } else if (line == "SOUND_ICON") {
        begin_data(Message::Kind::SoundIcon);
    } else if (line == "STOP") {
        // Neither STOP nor PAUSE has an answer line of its own. What the server hears is the event
        // the backend reports, or nothing if it was not speaking.
        backend_.Stop();
    } else if (line == "PAUSE") {
        backend_.Pause();
    } else if (line.startsWith("LIST VOICES")) {
        // Only the beginning was compared, since a language and a variant may follow; ListVoices
        // checks the words themselves.
        ListVoices(line);
    } else if (line == "SET") {
        BeginParams(Params::Set, "203 OK RECEIVING SETTINGS\n");
    } else if (line == "AUDIO") {
        BeginParams(Params::Audio, "207 OK RECEIVING AUDIO SETTINGS\n");
    } else if (line == "LOGLEVEL") {
        BeginParams(Params::LogLevel, "207 OK RECEIVING LOGLEVEL SETTINGS\n");
    } else if (line.startsWith("DEBUG")) {
        Debug(line);
    } else if (line == "QUIT") {
        // Stopping first puts the stop event of a message still being spoken ahead of the QUIT
        // answer.
        backend_.Stop();
        Write("210 OK QUIT\n");
        finished_ = true;
    } else {
        Write("300 ERR UNKNOWN COMMAND\n");
    }
}

void ModuleSession::DataLine(const Line& line) {
    if (line.text == "." && !line.overlong) {
        EndData();
        return;
    }
    // A data line that begins with a dot has had one more put before it.
    const qsizetype skip = line.text.startsWith('.') ? 1 : 0;
    // Counted even for lines that are thrown away. The sum below leaves out a doubled dot and adds
    // one for the newline: ".." counts as two bytes, "." and its newline.
    ++data_lines_;
    if (line.overlong || data_.size() + line.text.size() - skip + 1 > kLongestMessage) {
        // The flag stays set until the next message, so the remaining lines are still read up to
        // the closing dot but not stored. The message is refused whole, not spoken in part.
        data_too_long_ = true;
        data_.clear();
        return;
    }
    if (!data_too_long_) {
        data_.append(line.text.constData() + skip, line.text.size() - skip);
        data_.append('\n');
    }
}

void ModuleSession::EndData() {
    state_ = State::Command;
    // DataLine puts a newline after each line, and the last is not part of the text: "a" and "b"
    // arrive as "a\nb\n" and become "a\nb". A single blank line becomes empty and is refused.
    if (data_.endsWith('\n'))
        data_.chop(1);
    if (data_too_long_ || data_.isEmpty()) {
        Write(kCantSpeak);
        return;
    }
    if (kind_ != Message::Kind::Text && data_lines_ > 1) {
        Write("305 DATA MORE THAN ONE LINE\n");
        return;
    }
    Message message{kind_, QString::fromUtf8(data_)};
    data_.clear();
    // For a character or a key, the word "space" stands for the blank itself. In ordinary text it
    // stays a word.
    if ((kind_ == Message::Kind::Character || kind_ == Message::Kind::Key) &&
        message.data == QLatin1String("space"))
        message.data = QStringLiteral(" ");
    // The answer is written after Speak returns, so a backend must hold back its events for the
    // message until then. CharacterSpeaker does so by leaving them to the event loop.
    Write(backend_.Speak(message, settings_) ? "200 OK SPEAKING\n" : kCantSpeak);
}

void ModuleSession::BeginParams(Params params, const char* answer) {
    params_ = params;
    // An empty error means the block is good so far; EndParams reads it that way.
    params_error_.clear();
    audio_through_server_ = false;
    state_ = State::Params;
    Write(answer);
}

// An error is kept until the closing dot, because the server gets one answer for the whole block.
// If several lines are bad, the last one decides the answer.
void ModuleSession::ParamLine(const QByteArray& line) {
    if (line == ".") {
        EndParams();
        return;
    }
    const qsizetype equals = line.indexOf('=');
    // Both sides of the first equals sign must hold something: "=5" and "rate=" are bad syntax,
    // while "a=b=c" has the value "b=c".
    if (equals <= 0 || equals + 1 >= line.size()) {
        params_error_ = kBadSyntax;
        return;
    }
    const QByteArray key = line.left(equals);
    const QByteArray value = line.mid(equals + 1);
    switch (params_) {
        case Params::Set:
            // Settings take effect line by line. Those accepted before or after a bad line stay,
            // even though the block is answered with an error.
            if (!ApplySetting(settings_, key, value))
                params_error_ = kBadParam;
            return;
        case Params::Audio:
            // The sound goes out through the character's own voice, whatever device is named;
            // only the server's offer to play the samples itself is declined.
            if (key == "audio_output_method" && value == "server")
                audio_through_server_ = true;
            return;
        case Params::LogLevel:
            // Log levels are accepted and ignored, though a malformed line is still refused above.
            return;
    }
}

void ModuleSession::EndParams() {
    // The state goes back before any answer, so a refused block leaves the session ready for the
    // next command.
    state_ = State::Command;
    if (!params_error_.isEmpty()) {
        Write(params_error_);
        return;
    }
    switch (params_) {
        case Params::Set:
            Write("203 OK SETTINGS RECEIVED\n");
            return;
        case Params::Audio:
            if (audio_through_server_)
                Write("300-the character's voice plays its own sound\n300 MODULE ERROR\n");
            else
                Write("203 OK AUDIO INITIALIZED\n");
            return;
        case Params::LogLevel:
            Write("203 OK LOGLEVEL SET\n");
            return;
    }
}

void ModuleSession::ListVoices(const QByteArray& line) {
    const QList<QByteArray> words = line.simplified().split(' ');
    // The caller compared only a prefix, so a line such as "LIST VOICESX" gets this far and is
    // refused here.
    if (words.size() < 2 || words[1] != "VOICES") {
        Write("300 ERR UNKNOWN COMMAND\n");
        return;
    }
    const QString language = words.size() > 2 ? QString::fromUtf8(words[2]) : QString();
    const QString variant = words.size() > 3 ? QString::fromUtf8(words[3]) : QString();
    QByteArray answer;
    for (const Voice& voice : backend_.Voices()) {
        // A bare language takes in its regions, while a full tag must match whole: "en" lists a
        // voice tagged "en-US", but "en-GB" does not.
        if (!language.isEmpty() && voice.language.compare(language, Qt::CaseInsensitive) != 0 &&
            voice.language.section(QLatin1Char('-'), 0, 0).compare(language, Qt::CaseInsensitive) !=
                0)
            continue;
        // A voice without a variant is shown as "none", and can be asked for by that name.
        const QString voice_variant =
            voice.variant.isEmpty() ? QStringLiteral("none") : voice.variant;
        if (!variant.isEmpty() && voice_variant.compare(variant, Qt::CaseInsensitive) != 0)
            continue;
        answer += "200-" + OneLine(voice.name) + '\t' + OneLine(voice.language) + '\t' +
                  OneLine(voice_variant) + '\n';
    }
    // If the filters leave no voice, the server gets an error and not an empty list.
    Write(answer.isEmpty() ? QByteArray("304 CANT LIST VOICES\n")
                           : answer + "200 OK VOICE LIST SENT\n");
}

void ModuleSession::Debug(const QByteArray& line) {
    // The module keeps no debug file of its own; it says so by agreeing and writing nothing.
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() >= 2 && words[0] == "DEBUG" && words[1] == "OFF" && words.size() == 2)
        Write("200 OK DEBUGGING OFF\n");
    else if (words.size() == 3 && words[0] == "DEBUG" && words[1] == "ON")
        Write("200 OK DEBUGGING ON\n");
    else
        Write(kBadSyntax);
}

void ModuleSession::Began() {
    Write("701 BEGIN\n");
}
void ModuleSession::Reached(const QString& mark) {
    // The mark's name goes on the continuation line, passed through OneLine so that a newline in
    // it cannot break the event in two.
    Write("700-" + OneLine(mark) + "\n700 INDEX MARK\n");
}
void ModuleSession::Ended() {
    Write("702 END\n");
}
void ModuleSession::Stopped() {
    Write("703 STOP\n");
}
void ModuleSession::Paused() {
    Write("704 PAUSE\n");
}

}  // namespace quenmor::speechd
