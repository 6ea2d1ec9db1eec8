// SPDX-License-Identifier: GPL-3.0-or-later
// speech-dispatcher's output module protocol: the commands read from the server, the answers and
// the speech events written back. What speaks is behind ModuleBackend.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "speechd/line_reader.h"
#include "speechd/module_settings.h"

namespace quenmor::speechd {

struct Voice {
    QString name;
    QString language;
    QString variant;
};

// What SPEAK, CHAR, KEY and SOUND_ICON hand over: the message as received (SSML for a text).
struct Message {
    enum class Kind { Text, Character, Key, SoundIcon };
    Kind kind = Kind::Text;
    QString data;
};

// What speaks. Calls come from inside ModuleSession::Feed; none may call the session back before
// returning, so events of a message come after its answer.
class ModuleBackend {
  public:
    virtual ~ModuleBackend() = default;
    // Readies the speech; `message` is told a line for the server's log, or why it failed.
    virtual bool Init(QString* message) = 0;
    // Starts speaking `message`, ending whatever was speaking; false when it cannot be spoken.
    virtual bool Speak(const Message& message, const ModuleSettings& settings) = 0;
    // Silences the speech now; the backend reports Stopped once.
    virtual void Stop() = 0;
    // Ends the speech at its next index mark; the backend reports Paused.
    virtual void Pause() = 0;
    virtual std::vector<Voice> Voices() const = 0;
};

class ModuleSession {
  public:
    // A message (all of SPEAK's data lines together) longer than this is refused when it ends.
    static constexpr qsizetype kLongestMessage = 1 << 20;

    ModuleSession(ModuleBackend& backend, std::function<void(const QByteArray&)> write);

    // Reads the bytes of the server's commands, answering each in turn.
    void Feed(const QByteArray& bytes);
    // Whether the module is to end: QUIT answered, or INIT failed.
    bool finished() const { return finished_; }
    // Whether INIT failed (the module then ends with a failure).
    bool init_failed() const { return init_failed_; }
    const ModuleSettings& settings() const { return settings_; }

    // The speech events, as the backend reports them.
    void Began();
    void Reached(const QString& mark);
    void Ended();
    void Stopped();
    void Paused();

  private:
    enum class State { Command, Data, Params };
    enum class Params { Set, Audio, LogLevel };

    void OnLine(const Line& line);
    void Command(const QByteArray& line);
    void DataLine(const Line& line);
    void ParamLine(const QByteArray& line);
    void EndData();
    void EndParams();
    void ListVoices(const QByteArray& line);
    void Debug(const QByteArray& line);
    void BeginParams(Params params, const char* answer);
    void Write(const QByteArray& text);

    ModuleBackend& backend_;
    std::function<void(const QByteArray&)> write_;
    LineReader reader_;
    ModuleSettings settings_;
    State state_ = State::Command;
    bool finished_ = false;
    bool init_failed_ = false;

    Message::Kind kind_ = Message::Kind::Text;
    QByteArray data_;
    int data_lines_ = 0;
    bool data_too_long_ = false;

    Params params_ = Params::Set;
    QByteArray params_error_;
    bool audio_through_server_ = false;
};

}  // namespace quenmor::speechd
