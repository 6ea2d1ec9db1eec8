// SPDX-License-Identifier: GPL-3.0-or-later
// Sprocket, a small, earnest tin robot: the shared animations stiffer (metal does not squash),
// the antenna's light brighter when it is busy.
#include "characters.h"
#include "generated_character.h"
#include "robot_painter.h"
#include "service/languages.h"

namespace quenmor::characters {

engine::CharacterData BuildSprocket() {
    CharacterLook look;
    look.name = QStringLiteral("Sprocket");
    look.description =
        QStringLiteral("A small, earnest tin robot on one wheel, with a light on its antenna.");
    look.default_language = service::kEnglishUs;
    look.balloon.font_family = QStringLiteral("DejaVu Sans Mono");
    look.balloon.font_size_pt = 9;
    look.balloon.text_color = QColor(0x1c, 0x26, 0x30);
    look.balloon.background_color = QColor(0xee, 0xfb, 0xfa);
    look.balloon.border_color = QColor(0x1c, 0x26, 0x30);
    look.balloon.chars_per_line = 30;
    look.draw = DrawRobot;
    look.mouth_rect = kRobotMouthRect;
    look.style = [](Pose p) {
        p.squash = 1 + (p.squash - 1) * 0.35;
        p.lean_deg *= 0.6;
        p.head_tilt_deg *= 0.8;
        p.glow = std::min(1.2, p.glow * 1.3 + (p.prop == Prop::None ? 0 : 0.3));
        p.robe_sway = p.arm_l_deg / 90.0;  // the chest dial swings with its busy arm
        return p;
    };
    return BuildCharacter(look);
}

}  // namespace quenmor::characters
