// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's version block from its description in JSON, for embedding at build time.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdio>
#include <stdexcept>

#include "formats/save_file.h"
#include "formats/version_info.h"

namespace {

using quenmor::formats::VersionInfo;

// Throws so that main alone prints the message and picks the exit code; [[noreturn]] tells the
// compiler that a failed check goes no further.
[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// A number written as "0x.." or in decimal, as a JSON string or number.
uint32_t Number(const QJsonValue& value, const QString& what) {
    if (value.isDouble())
        return static_cast<uint32_t>(value.toInteger());
    bool ok = false;
    // Base 0 takes the base from the prefix: "0x10" is 16, "10" is ten, and a leading zero means
    // octal, so "010" is 8. A missing key or a value of another type becomes an empty string,
    // which fails to convert and is reported under the name in `what`.
    const uint32_t number = value.toString().toUInt(&ok, 0);
    if (!ok)
        Fail(QStringLiteral("\"%1\" is not a number").arg(what));
    return number;
}

std::array<uint16_t, 4> Version(const QJsonValue& value, const QString& what) {
    // toArray() gives an empty array for a missing or non-array value, so the size check catches
    // those as well.
    const QJsonArray parts = value.toArray();
    if (parts.size() != 4)
        Fail(QStringLiteral("\"%1\" needs four parts").arg(what));
    std::array<uint16_t, 4> version{};
    for (int i = 0; i < 4; ++i)
        version[i] = static_cast<uint16_t>(Number(parts[i], what));
    return version;
}

// The version and number fields are required, as Version and Number fail without them. The two
// lists may be absent: toArray() is then empty and its loop does nothing.
VersionInfo Parse(const QJsonObject& root) {
    VersionInfo info;
    info.fixed.file_version = Version(root["file_version"], "file_version");
    info.fixed.product_version = Version(root["product_version"], "product_version");
    info.fixed.flags_mask = Number(root["flags_mask"], "flags_mask");
    info.fixed.flags = Number(root["flags"], "flags");
    info.fixed.os = Number(root["os"], "os");
    info.fixed.file_type = Number(root["file_type"], "file_type");
    info.fixed.file_subtype = Number(root["file_subtype"], "file_subtype");
    for (const QJsonValue& table_value : root["string_tables"].toArray()) {
        const QJsonObject table_object = table_value.toObject();
        quenmor::formats::StringTable table;
        table.key = table_object["key"].toString();
        // Strings come as an array of pairs because an array keeps the order of the description,
        // whereas QJsonObject sorts its keys. That order carries over into the table.
        for (const QJsonValue& pair : table_object["strings"].toArray()) {
            const QJsonArray entry = pair.toArray();
            if (entry.size() != 2)
                Fail(QStringLiteral("a string of table %1 is not a [name, text] pair")
                         .arg(table.key));
            table.strings.emplace_back(entry[0].toString(), entry[1].toString());
        }
        info.string_tables.push_back(std::move(table));
    }
    for (const QJsonValue& pair : root["translations"].toArray()) {
        const QJsonArray entry = pair.toArray();
        if (entry.size() != 2)
            Fail(QStringLiteral("a translation is not a [language, code page] pair"));
        // Both halves go through Number, so a language or code page may be written in hexadecimal
        // or decimal.
        info.translations.push_back({static_cast<uint16_t>(Number(entry[0], "language")),
                                     static_cast<uint16_t>(Number(entry[1], "code page"))});
    }
    return info;
}

}  // namespace

// Exit codes are 0 for success, 1 for a failure while reading, parsing or saving, and 2 for a
// wrong number of arguments.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_version_info <description.json> <block.bin>\n");
        return 2;
    }
    try {
        QFile input(QString::fromLocal8Bit(argv[1]));
        if (!input.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("cannot read %1: %2").arg(input.fileName(), input.errorString()));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
        // A document that failed to parse is null and so not an object either; one check covers
        // bad syntax and a top level of another kind.
        if (!document.isObject())
            Fail(QStringLiteral("%1 is not a JSON object: %2")
                     .arg(input.fileName(), error.errorString()));
        // Parse and WriteVersionInfo finish before SaveFile is entered, so a faulty description
        // leaves an existing output file as it was.
        quenmor::formats::SaveFile(argv[2],
                                   quenmor::formats::WriteVersionInfo(Parse(document.object())));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_version_info: %s\n", error.what());
        return 1;
    }
    return 0;
}
