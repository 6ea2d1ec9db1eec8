// Placeholder until these actions are built: each does nothing yet.
#include "actions/motion.h"

namespace quenmor::actions {

void ShowAgent(Context&) {}
void HideAgent(Context&) {}
void Animate(Context&) {}
void MoveTo(Context&) {}

}  // namespace quenmor::actions
