// SPDX-License-Identifier: GPL-3.0-or-later
// The caps a character file must stay within, so that a hostile file cannot exhaust memory.
#pragma once

#include <cstdint>

namespace quenmor::engine {

struct CharacterFileLimits {
    int64_t max_file_bytes = int64_t{256} << 20;   // the archive as it lies on disk
    int max_entries = 8192;                        // entries in the archive
    int64_t max_entry_bytes = int64_t{16} << 20;   // one entry, as inflated
    int64_t max_total_bytes = int64_t{256} << 20;  // every entry read, as inflated
    int64_t max_manifest_bytes = int64_t{4} << 20;
    int max_image_side_px = 2048;                  // width or height of one image
    int64_t max_total_pixels = int64_t{64} << 20;  // all decoded images together
    int max_frame_side_px = 2048;                  // the character's frame size
    int max_frames = 65536;
    int max_animations = 4096;
    int max_frames_per_animation = 4096;
    int max_branches_per_animation = 64;
    int max_duration_ms = 60000;
    int max_branch_weight = 10000;
    // Not a cap: the screen scale the pictures are decoded for. Every picture is checked and
    // counted at every scale the file has, but beside 1× only the pictures of the one scale that
    // serves this screen scale best are decoded (ScaleServing). 0 decodes every scale.
    int picture_scale = 0;

    friend bool operator==(const CharacterFileLimits&, const CharacterFileLimits&) = default;
};

}  // namespace quenmor::engine
