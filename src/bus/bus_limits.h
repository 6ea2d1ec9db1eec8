// SPDX-License-Identifier: GPL-3.0-or-later
// How much one client may ask of the service; a call beyond a limit fails with LimitReached.
#pragma once

namespace quenmor::bus {

struct BusLimits {
    int characters_per_client = 16;
    // Clients that have characters loaded at the same time.
    int clients = 256;
    // Requests of one character that have not finished yet, the running one included.
    int unfinished_requests = 1000;
    // The texts of one call together, in bytes of UTF-8 as they travel on the bus.
    int text_bytes = 64 * 1024;
    int commands_per_character = 4096;
};

}  // namespace quenmor::bus
