// SPDX-License-Identifier: GPL-3.0-or-later
// File names handed to the service, which runs in a working folder of its own.
#pragma once

#include <QString>

namespace quenmor::bus::client {

// A relative name of a file that exists from this program's working folder becomes its absolute
// path, so that the service finds the same file; any other name is passed on as given, for the
// service to look up in its characters folders (and to name in its error as the user wrote it).
QString ForService(const QString& file);

}  // namespace quenmor::bus::client
