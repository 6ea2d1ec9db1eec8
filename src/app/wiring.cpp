// SPDX-License-Identifier: GPL-3.0-or-later
// Connects the window's events to the actions.
#include "app/wiring.h"

#include <QAbstractButton>
#include <exception>

#include "actions/handlers.h"
#include "actions/links.h"
#include "actions/voice_commands.h"
#include "window/frm_main.h"
#include "window/link_label.h"

namespace quenmor::app {

// The handlers keep the addresses of context and shell, not copies, so both must outlive the
// connections made here. Calling this twice would connect everything twice and run each action
// twice per click.
void WireEvents(actions::Context& context, actions::ShellRunner& shell) {
    actions::Context* shared = &context;
    for (const actions::Binding& binding : actions::Bindings()) {
        auto* button =
            context.form.findChild<QAbstractButton*>(QString::fromLatin1(binding.control));
        // A binding whose control is not in the form stops a debug build here; a release build
        // skips it and still connects the others.
        Q_ASSERT_X(button, "WireEvents", binding.control);
        if (!button)
            continue;
        // The name and function are copied into the handler, so a click does not go back to the
        // binding.
        const QString action = QString::fromLatin1(binding.action);
        const actions::ActionFunction run = binding.run;
        // `clicked` fires for the user's mouse and keyboard presses, never for the program's own
        // changes, which is what the check box's handler wants too.
        QObject::connect(button, &QAbstractButton::clicked, &context.form,
                         [shared, action, run] { actions::RunReported(*shared, action, run); });
    }
    actions::ShellRunner* runner = &shell;
    // The links' functions also need the shell runner, so they do not fit the table's loop and are
    // connected by name. Using the label as the context object ends the connection when the label
    // is destroyed.
    const auto link = [shared, runner](const char* name,
                                       void (*open)(actions::Context&, actions::ShellRunner&)) {
        window::LinkLabel* label = shared->form.Link(QString::fromLatin1(name));
        QObject::connect(label, &window::LinkLabel::clicked, label, [shared, runner, label, open] {
            try {
                open(*shared, *runner);
            } catch (const std::exception& error) {
                // Caught here because exceptions must not pass through Qt's event delivery; a
                // ShellRunError's text, for instance, would reach the user this way. The label's
                // text, read at the time of failure, names the action.
                shared->reporter.Failure(label->text(), QString::fromUtf8(error.what()));
            }
        });
    };
    link("lblGoURL", actions::GoUrl);
    link("lblMailTo", actions::MailTo);

    // This event comes from the character, not from a widget, so there is no label to name the
    // action and a failure is reported under the fixed name "Command". Catching it keeps the
    // exception from reaching the code that raised the event.
    context.character_control.Command().Connect([shared](const service::UserInput& input) {
        try {
            actions::CommandReply(*shared, input);
        } catch (const std::exception& error) {
            shared->reporter.Failure(QStringLiteral("Command"), QString::fromUtf8(error.what()));
        }
    });
}

}  // namespace quenmor::app
