// SPDX-License-Identifier: GPL-3.0-or-later
// org.freedesktop.DBus.Properties for a character's object, answered by the object itself.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QVariantMap>

#include "bus/character_object.h"

namespace quenmor::bus {

// Qt answers the properties interface itself when no adaptor claims it, but without telling who
// asked, so neither another client's read could be refused nor a refused put explained. The
// interface's description is the standard one Qt lists for every object already.
class PropertiesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    Q_CLASSINFO("D-Bus Introspection", "  <!-- org.freedesktop.DBus.Properties -->\n")

  public:
    explicit PropertiesAdaptor(CharacterObject* parent) : QDBusAbstractAdaptor(parent) {}

  public Q_SLOTS:
    QDBusVariant Get(const QString& interface_name, const QString& property_name) {
        return Object()->Get(interface_name, property_name);
    }
    void Set(const QString& interface_name, const QString& property_name,
             const QDBusVariant& value) {
        Object()->Set(interface_name, property_name, value);
    }
    QVariantMap GetAll(const QString& interface_name) { return Object()->GetAll(interface_name); }

  private:
    CharacterObject* Object() const { return static_cast<CharacterObject*>(parent()); }
};

}  // namespace quenmor::bus
