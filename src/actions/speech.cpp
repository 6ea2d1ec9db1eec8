// Placeholder until these actions are built: each does nothing yet.
#include "actions/speech.h"

namespace quenmor::actions {

void Speak(Context&) {}
void Think(Context&) {}
void PlayWav(Context&) {}

}  // namespace quenmor::actions
