// SPDX-License-Identifier: GPL-3.0-or-later
// A character control for tests: logs every call with its arguments, refuses chosen calls, holds
// characters with configurable properties and raises Command on demand.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "service/character_control.h"

namespace quenmor::testing {

// What a character loaded by the fake starts with.
struct FakeCharacterSetup {
    QString name = QStringLiteral("Merlin");
    QStringList animations{QStringLiteral("RestPose"), QStringLiteral("Greet"),
                           QStringLiteral("Wave")};
    int16_t left = 0;
    int16_t top = 0;
    int16_t original_height = 128;
    int16_t original_width = 128;
};

// A command as the fake holds it, with the texts read from its sources when it was added.
struct FakeCommand {
    QString name;
    std::optional<QString> caption = std::nullopt;
    std::optional<QString> voice = std::nullopt;
    bool enabled = true;
    bool visible = true;
};

class RecordingControl;

// The state of one loaded character, open to the test.
struct FakeCharacterState {
    QString id;
    QString file;
    FakeCharacterSetup setup;
    int16_t left = 0;
    int16_t top = 0;
    int16_t height = 0;
    int16_t width = 0;
    bool visible = false;
    bool auto_popup_menu = true;
    int32_t language = 1033;
    service::VoiceSettings voice;
    QString tts_mode;
    std::vector<FakeCommand> commands;
};

class RecordingControl : public service::CharacterControl {
  public:
    RecordingControl();
    ~RecordingControl() override;

    // Loading `file` gives a character with `setup`; other files load with the default setup.
    void SetCharacterFile(const QString& file, FakeCharacterSetup setup);
    // Refuses the `nth` call (counting from 1) of `operation`, or every call when `nth` is 0, by
    // throwing ServiceError with `message`. The refused call is still logged.
    void Refuse(const QString& operation, int nth = 0,
                const QString& message = QStringLiteral("refused by the test"));

    // Every call so far, formatted as `Operation(arg, ...)`: texts quoted, omitted arguments as
    // `omitted`, text references as `ref:"text"`.
    const QStringList& calls() const { return calls_; }
    // The calls of the listed operations only, in order.
    QStringList CallsOf(const QStringList& operations) const;
    void ClearCalls() { calls_.clear(); }

    // The character loaded as `id`, or null.
    FakeCharacterState* State(const QString& id);

    // Runs `hook` right after each logged call of `operation` (before a refusal is thrown), so a
    // test can change the window between two calls of one action.
    void AfterCall(const QString& operation, std::function<void()> hook);

    // Raises the Command event as if the user chose the command `name` of the character loaded as
    // `character_id`. The fake's characters raise none of their own events; a test raises them
    // through the character (the same object for one identifier until it is unloaded).
    void RaiseCommand(const QString& name, const QString& character_id = QString());

    service::Characters& Characters() override;
    service::Event<const service::UserInput&>& Command() override { return command_; }

    // Used by the fake's own objects.
    void Log(const QString& operation, const QStringList& arguments);

  private:
    class FakeCharacters;
    std::unique_ptr<FakeCharacters> characters_;
    service::Event<const service::UserInput&> command_;
    QStringList calls_;
    std::map<QString, int> call_counts_;
    std::map<QString, std::vector<int>> refusals_;  // operation -> nth (0: all)
    std::map<QString, QString> refusal_messages_;
    QMap<QString, FakeCharacterSetup> files_;
    std::map<QString, std::function<void()>> hooks_;

    friend class FakeCharacters;
    friend class FakeCharacter;
    friend class FakeCommands;
};

// Argument formatting shared by the fake's objects.
QString Quoted(const QString& text);
QString Formatted(const std::optional<QString>& text);
QString Formatted(std::optional<double> number);
QString Formatted(const service::TextSource& source);
QString Formatted(std::optional<bool> flag);

}  // namespace quenmor::testing
