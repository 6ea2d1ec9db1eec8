// Connects the window's events to the actions.
#include "app/wiring.h"

#include <QAbstractButton>
#include <exception>

#include "actions/handlers.h"
#include "actions/voice_commands.h"
#include "window/frm_main.h"

namespace quenmor::app {

void WireEvents(actions::Context& context) {
    actions::Context* shared = &context;
    for (const actions::Binding& binding : actions::Bindings()) {
        auto* button =
            context.form.findChild<QAbstractButton*>(QString::fromLatin1(binding.control));
        Q_ASSERT_X(button, "WireEvents", binding.control);
        if (!button)
            continue;
        const QString action = QString::fromLatin1(binding.action);
        const actions::ActionFunction run = binding.run;
        // `clicked` fires for the user's mouse and keyboard presses, never for the program's own
        // changes, which is what the check box's handler wants too.
        QObject::connect(button, &QAbstractButton::clicked, &context.form,
                         [shared, action, run] { actions::RunReported(*shared, action, run); });
    }
    context.agent.Command().Connect([shared](const service::UserInput& input) {
        try {
            actions::CommandReply(*shared, input);
        } catch (const std::exception& error) {
            shared->reporter.Failure(QStringLiteral("Command"), QString::fromUtf8(error.what()));
        }
    });
}

}  // namespace quenmor::app
