// SPDX-License-Identifier: GPL-3.0-or-later
// The window's Click bindings and the runner that reports a failing action.
#include "actions/handlers.h"

#include <exception>

#include "actions/lifecycle.h"
#include "actions/motion.h"
#include "actions/placement.h"
#include "actions/speech.h"
#include "actions/voice_commands.h"

namespace quenmor::actions {

const std::vector<Binding>& Bindings() {
    // Built once, on the first call, and returned by reference; the rows hold only string literals
    // and function pointers, so they stay valid afterwards.
    static const std::vector<Binding> bindings = {
        {"cmdLoadAgent", "Load Agent", LoadCharacter},
        {"cmdUnloadAgent", "Unload Agent", UnloadCharacter},
        {"cmdSpeak", "Speak", Speak},
        {"cmdThink", "Think", Think},
        {"cmdPlay", "Play wav/lwv", PlayWav},
        {"cmdAddCmd", "Add Command", AddCommand},
        {"cmdRemoveCmd", "Remove Command", RemoveCommand},
        {"cmdShow", "Show Agent", ShowCharacter},
        {"cmdHide", "Hide Agent", HideCharacter},
        {"cmdAnimate", "Animate", Animate},
        {"cmdMoveTo", "Move to", MoveTo},
        {"cmdSetAgCords", "Set Cordinats", SetCordinats},
        {"cmdGetAgCords", "Get Cordinats", GetCordinats},
        {"cmdResizeAgent", "Resize Agent", ResizeCharacter},
        {"cmdSetAgOrigSize", "Original Size", OriginalSize},
        {"cmdShowPopUp", "Show PopUp", ShowPopUp},
        {"chkShowPopUp", "Hide PopUp Menu", HidePopUpMenu},
    };
    return bindings;
}

// A std::exception stops here instead of reaching the caller, and nothing is rolled back. With
// 40000 in txtMoveToX and a Y that fits, MoveTo throws and the reporter gets "X Cordinat:
// Overflow: ..." under the action's name.
void RunReported(Context& context, const QString& action, ActionFunction run) {
    try {
        run(context);
    } catch (const std::exception& error) {
        // ConversionError fills what() through toStdString, which yields UTF-8, so decoding it as
        // UTF-8 keeps quoted non-ASCII text intact.
        context.reporter.Failure(action, QString::fromUtf8(error.what()));
    }
}

}  // namespace quenmor::actions
