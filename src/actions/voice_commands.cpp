// Placeholder until these actions are built: each does nothing yet.
#include "actions/voice_commands.h"

namespace quenmor::actions {

void AddCommand(Context&) {}
void RemoveCommand(Context&) {}
void CommandReply(Context&, const service::UserInput&) {}

}  // namespace quenmor::actions
