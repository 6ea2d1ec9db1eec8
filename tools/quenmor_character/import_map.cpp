// SPDX-License-Identifier: GPL-3.0-or-later
// Reads mapping files and recognises the usual names of state animations.
#include "import_map.h"

#include "engine/file/base/file_error.h"
#include "engine/file/manifest/json_fields.h"
#include "source_files.h"

namespace quenmor::tools {
namespace {

using engine::FailFile;
using engine::JsonFields;

constexpr int64_t kMostMapBytes = 1 << 20;

// Names the first unknown key and stops there. `where` is put before the key in the message, so
// the prefix "states." and the key "jumping" read "states.jumping"; the top level passes an empty
// prefix. Keys are compared with their case, and their values are not looked at.
void RefuseUnknown(const QJsonObject& object, const QStringList& known, const QString& where,
                   const QString& file) {
    for (const QString& key : object.keys()) {
        if (!known.contains(key)) {
            FailFile(file, QStringLiteral("unknown field '%1%2'; the fields are %3")
                               .arg(where, key, known.join(QStringLiteral(", "))));
        }
    }
}

QStringList Texts(const JsonFields& fields, const QString& key) {
    QStringList texts;
    const QJsonArray list = fields.Array(key);
    for (int i = 0; i < list.size(); ++i) {
        texts.append(fields.StringElement(key, list, i));
    }
    return texts;
}

}  // namespace

ImportMap ReadImportMap(const QString& path) {
    const QJsonObject object = ParseJsonObject(ReadSourceFile(path, kMostMapBytes, path), path);
    RefuseUnknown(
        object,
        {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("default_language"),
         QStringLiteral("states"), QStringLiteral("loop")},
        QString(), path);
    const JsonFields root(object, QString(), path);
    ImportMap map;
    map.name = root.OptionalString(QStringLiteral("name"));
    // A missing name is fine, as the optional then holds nothing; only a name that is given and
    // empty is refused.
    if (map.name && map.name->isEmpty()) {
        FailFile(path, QStringLiteral("field 'name' is empty"));
    }
    map.description = root.OptionalString(QStringLiteral("description"));
    map.default_language = root.OptionalInt(QStringLiteral("default_language"), 1, 0xffff);
    if (root.Has(QStringLiteral("states"))) {
        const JsonFields states = root.Object(QStringLiteral("states"));
        // RefuseUnknown needs the plain object to list its keys, so it is fetched again beside the
        // typed view. "idling" is added by hand because it holds a list and so is not one of
        // kSingleStates.
        RefuseUnknown(object.value(QStringLiteral("states")).toObject(),
                      kSingleStates + QStringList{QStringLiteral("idling")},
                      QStringLiteral("states."), path);
        // Only states the file gives enter the map, so a missing entry means the file named no
        // animation for that state.
        for (const QString& state : kSingleStates) {
            if (const std::optional<QString> animation = states.OptionalString(state)) {
                map.states[state] = *animation;
            }
        }
        // `idling` stays unset when the field is absent, which a caller can tell from an empty
        // list. `loop` below has no such difference.
        if (states.Has(QStringLiteral("idling"))) {
            map.idling = Texts(states, QStringLiteral("idling"));
        }
    }
    if (root.Has(QStringLiteral("loop"))) {
        map.loop = Texts(root, QStringLiteral("loop"));
    }
    return map;
}

// Case and separators are evened out first, then the whole name must match: "Walk-Left" becomes
// "walk_left" and gives "moving_left", while "walk_left_2" gives nothing.
std::optional<QString> RecognisedState(const QString& animation) {
    QString name = animation.toLower();
    name.replace(QLatin1Char('-'), QLatin1Char('_')).replace(QLatin1Char(' '), QLatin1Char('_'));
    struct Names {
        const char* state;
        QStringList names;
    };
    static const Names kNames[] = {
        {"showing", {"show", "showing", "appear", "enter"}},
        {"hiding", {"hide", "hiding", "disappear", "exit", "leave"}},
        {"speaking", {"talk", "talking", "speak", "speaking"}},
        {"moving_left", {"walk_left", "move_left", "moving_left", "run_left", "fly_left"}},
        {"moving_right", {"walk_right", "move_right", "moving_right", "run_right", "fly_right"}},
        {"moving_up", {"walk_up", "move_up", "moving_up", "run_up", "fly_up"}},
        {"moving_down", {"walk_down", "move_down", "moving_down", "run_down", "fly_down"}},
    };
    for (const Names& known : kNames) {
        if (known.names.contains(name)) {
            return QString::fromLatin1(known.state);
        }
    }
    // The prefix covers names such as "idle_2". "idling" needs its own test, as it does not start
    // with "idle".
    if (name.startsWith(QStringLiteral("idle")) || name == QStringLiteral("idling")) {
        return QStringLiteral("idling");
    }
    return std::nullopt;
}

}  // namespace quenmor::tools
