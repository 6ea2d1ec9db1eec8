// SPDX-License-Identifier: GPL-3.0-or-later
// The Commands frame's actions and the Command reply, whose replies are a table of spoken lines.
#include "actions/voice_commands.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "service/text_source.h"
#include "window/author.h"
#include "window/frm_main.h"
#include "window/program_version.h"

namespace quenmor::actions {

namespace {

// A text field handed to the service by reference: its default value is its text, read when the
// service reads it.
class FieldText : public service::TextObject {
  public:
    explicit FieldText(const QLineEdit& field) : field_(field) {}
    QString DefaultText() const override { return field_.text(); }

  private:
    const QLineEdit& field_;
};

QTime SystemTimeOfDay() {
    return QTime::currentTime();
}

TimeOfDaySource& TimeSource() {
    static TimeOfDaySource source = SystemTimeOfDay;
    return source;
}

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsZoneSeparator(QChar c) {
    return c.isSpace() || c == QLatin1Char(',');
}

}  // namespace

QString TimeFormatWithoutZone(const QString& format) {
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('t')) {
            while (i < format.size() && format[i] == QLatin1Char('t'))
                ++i;
            // "(t)" and "[t]" go as a whole, and so do the blanks or comma that set the zone
            // apart from the time.
            if (!kept.isEmpty() && i < format.size() &&
                ((kept.back() == QLatin1Char('(') && format[i] == QLatin1Char(')')) ||
                 (kept.back() == QLatin1Char('[') && format[i] == QLatin1Char(']')))) {
                kept.chop(1);
                ++i;
            }
            while (!kept.isEmpty() && IsZoneSeparator(kept.back()))
                kept.chop(1);
            if (kept.isEmpty()) {
                while (i < format.size() && IsZoneSeparator(format[i]))
                    ++i;
            }
            continue;
        }
        kept.append(c);
        ++i;
    }
    return kept;
}

namespace {

// The lines the replies speak, each made at the moment it is spoken.
QString TimeLine() {
    // The locale's full time format has the seconds, which its short one drops; the zone is no
    // part of a time of day.
    const QLocale locale;
    return QStringLiteral("Time is ") +
           locale.toString(TimeSource()(),
                           TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString VersionLine() {
    return window::ProgramVersion().FileDescription();
}

QString TaglineLine() {
    return QString::fromUtf8(kTagline);
}

QString CreditLine() {
    return QStringLiteral("Author: %1 (%2)")
        .arg(FromView(window::kAuthorNameSurnameFirst), FromView(window::kAuthor.email));
}

using LineSource = QString (*)();

struct Reply {
    const char* command;  // compared exactly, letter case included
    std::vector<LineSource> lines;
};

// The replies, tested in this order; each line is one Speak with no sound file.
const std::vector<Reply>& Replies() {
    static const std::vector<Reply> replies = {
        {"TimeCommand", {TimeLine}},
        {"MsgAbout", {VersionLine, TaglineLine, CreditLine}},
    };
    return replies;
}

}  // namespace

void AddCommand(Context& context) {
    auto& form = context.form;
    const QString name = form.Text("txtName")->text();
    const FieldText caption(*form.Text("txtCaption"));
    const FieldText voice(*form.Text("txtVoice"));
    const bool enabled = form.Option("optEnabled(1)")->isChecked();
    const bool visible = form.Option("optVisible(1)")->isChecked();
    CurrentCharacter(context)->Commands().Add(name, service::TextSource::Reference(caption),
                                              service::TextSource::Reference(voice), enabled,
                                              visible);
    form.Button("cmdRemoveCmd")->setEnabled(true);
}

void RemoveCommand(Context& context) {
    const QString name = context.form.Text("txtName")->text();
    CurrentCharacter(context)->Commands().Remove(name);
}

void CommandReply(Context& context, const service::UserInput& input) {
    for (const Reply& reply : Replies()) {
        if (input.Name() != QLatin1String(reply.command))
            continue;
        for (const LineSource line : reply.lines) {
            const QString text = line();
            CurrentCharacter(context)->Speak(text, std::nullopt);
        }
    }
}

void SetTimeOfDaySource(TimeOfDaySource source) {
    TimeSource() = source ? source : SystemTimeOfDay;
}

}  // namespace quenmor::actions
