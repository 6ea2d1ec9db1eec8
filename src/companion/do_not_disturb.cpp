// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop asks programs not to disturb the user now, where it tells: GNOME's
// show-banners setting.
#include "companion/do_not_disturb.h"

// GIO's headers name members "signals", which Qt's keywords would take: no Qt header here.
#include <gio/gio.h>

namespace quenmor::companion {

bool DesktopAsksNotToDisturb() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    GSettingsSchema* schema =
        g_settings_schema_source_lookup(source, "org.gnome.desktop.notifications", TRUE);
    if (!schema)
        return false;
    bool quiet = false;
    if (g_settings_schema_has_key(schema, "show-banners")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        quiet = !g_settings_get_boolean(settings, "show-banners");
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return quiet;
}

}  // namespace quenmor::companion
