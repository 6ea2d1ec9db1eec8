// Placeholder until these actions are built: each does nothing yet.
#include "actions/placement.h"

namespace quenmor::actions {

void SetCordinats(Context&) {}
void GetCordinats(Context&) {}
void ResizeAgent(Context&) {}
void OriginalSize(Context&) {}
void ShowPopUp(Context&) {}
void HidePopUpMenu(Context&) {}

}  // namespace quenmor::actions
