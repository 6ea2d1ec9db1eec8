// SPDX-License-Identifier: GPL-3.0-or-later
// Bramble, a curious fox cub: the shared animations with more bounce, a wagging tail and lively
// ears, a little quicker than Merlin.
#include "characters.h"
#include "fox_painter.h"
#include "generated_character.h"
#include "service/languages.h"

namespace quenmor::characters {

engine::CharacterData BuildBramble() {
    CharacterLook look;
    look.name = QStringLiteral("Bramble");
    look.description =
        QStringLiteral("A curious fox cub with a bushy tail, who bounces when pleased.");
    look.default_language = service::kEnglishGb;
    look.balloon.font_family = QStringLiteral("DejaVu Sans");
    look.balloon.font_size_pt = 10;
    look.balloon.text_color = QColor(0x3a, 0x1e, 0x12);
    look.balloon.background_color = QColor(0xff, 0xf4, 0xe4);
    look.balloon.border_color = QColor(0x5a, 0x2e, 0x18);
    look.draw = DrawFox;
    look.mouth_rect = kFoxMouthRect;
    look.frame_ms = 90;
    look.style = [](Pose p) {
        p.squash = 1 + (p.squash - 1) * 1.6;
        p.y *= 1.3;                                              // hops higher
        p.head_tilt_deg = p.head_tilt_deg * 1.3 + p.look_x * 4;  // tilts the head to look
        p.hat_bend_deg *= 1.5;                                   // the ears follow every move
        p.robe_sway =
            p.robe_sway * 1.8 + (p.mouth == Mouth{Expression::Grin} ? 2 : 0);  // wags when glad
        return p;
    };
    return BuildCharacter(look);
}

}  // namespace quenmor::characters
