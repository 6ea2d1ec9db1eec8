// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing Windows-format version blocks.
#include "formats/version_info.h"

#include "formats/little_endian.h"

namespace quenmor::formats {

namespace {

// Turns the bytes of a version block into a VersionInfo and back, by way of a tree of Node. On the
// way in, ReadNode builds the tree recursively and checks its bounds, then ReadVersionInfo picks
// out the parts it knows by key. On the way out, WriteVersionInfo builds a tree of the same shape
// and WriteNode lays it out in one buffer. Both directions measure padding from the start of the
// block, so the root has to sit at offset 0.
constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructVersion = 0x00010000;
constexpr int kFixedInfoBytes = 52;
constexpr int kHeaderBytes = 6;  // wLength, wValueLength, wType
constexpr uint16_t kBinaryValue = 0;
constexpr uint16_t kTextValue = 1;

const QString kRootKey = QStringLiteral("VS_VERSION_INFO");
const QString kStringFileInfoKey = QStringLiteral("StringFileInfo");
const QString kVarFileInfoKey = QStringLiteral("VarFileInfo");
const QString kTranslationKey = QStringLiteral("Translation");

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays 40.
qsizetype Aligned(qsizetype offset) {
    return (offset + 3) & ~qsizetype{3};
}

// One node of the block: a key, a binary or text value, and the nodes it holds.
struct Node {
    QString key;
    uint16_t type = kBinaryValue;
    uint16_t value_length = 0;  // bytes for binary values, UTF-16 units for texts
    QByteArray value;
    std::vector<Node> children;
};

[[noreturn]] void Fail(const QString& what, qsizetype offset) {
    // The offset is filled in first, so a "%1" inside a key quoted in `what` is not taken for a
    // place marker.
    throw VersionInfoError(
        QStringLiteral("The version block is malformed at byte %1: %2.").arg(offset).arg(what));
}

// Reads the node at `offset`, which must end by `limit`; returns the offset just past it.
qsizetype ReadNode(const QByteArray& bytes, qsizetype offset, qsizetype limit, Node& node) {
    if (offset + kHeaderBytes > limit)
        Fail(QStringLiteral("a node's header runs past its container"), offset);
    const uint16_t length = ReadWord(bytes, offset);
    node.value_length = ReadWord(bytes, offset + 2);
    node.type = ReadWord(bytes, offset + 4);
    // The smallest node is 8 bytes: the header and the lone null of an empty key. This minimum
    // also guarantees that each child moves the loop over the children forward.
    if (length < kHeaderBytes + 2 || offset + length > limit)
        Fail(QStringLiteral("a node's length %1 does not fit its container").arg(length), offset);
    if (node.type != kBinaryValue && node.type != kTextValue)
        Fail(QStringLiteral("a node's value type %1 is neither binary nor text").arg(node.type),
             offset);
    const qsizetype end = offset + length;

    qsizetype at = offset + kHeaderBytes;
    for (;; at += 2) {
        if (at + 2 > end)
            Fail(QStringLiteral("a node's key has no terminating null"), offset);
        const uint16_t unit = ReadWord(bytes, at);
        if (unit == 0)
            break;
        node.key += QChar(unit);
    }
    // Steps over the null, then up to the boundary: the root's key of 15 units ends at 6 + 30 + 2
    // = 38, so its value starts at 40.
    at = Aligned(at + 2);

    // A text's length counts units, its null included: "1.0" has 4, so 8 bytes.
    const qsizetype value_bytes =
        node.type == kTextValue ? qsizetype{node.value_length} * 2 : node.value_length;
    if (value_bytes > 0) {
        if (at + value_bytes > end)
            Fail(QStringLiteral("the value of \"%1\" runs past its node").arg(node.key), offset);
        node.value = bytes.mid(at, value_bytes);
        at += value_bytes;
    }

    // Each child is bounded by this node's end, not the block's. Aligning may carry `at` past
    // `end`, since a node's length need not be a multiple of 4; the loop then just stops.
    for (at = Aligned(at); at < end; at = Aligned(at)) {
        Node child;
        at = ReadNode(bytes, at, end, child);
        node.children.push_back(std::move(child));
    }
    return end;
}

// Stops at the first null, so the terminator counted in the value's length does not end up in the
// text.
QString Text(const QByteArray& value) {
    QString text;
    for (qsizetype at = 0; at + 2 <= value.size(); at += 2) {
        const uint16_t unit = ReadWord(value, at);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

FixedFileInfo ReadFixed(const Node& root) {
    // This check comes first because the reads below use offsets up to 40 without looking at the
    // size. A Node does not keep its offset, so faults here are reported at byte 0, where the root
    // starts.
    if (root.value.size() != kFixedInfoBytes)
        Fail(QStringLiteral("the fixed part is %1 bytes, not 52").arg(root.value.size()), 0);
    const QByteArray& v = root.value;
    if (ReadDoubleWord(v, 0) != kFixedSignature)
        Fail(QStringLiteral("the fixed part lacks its signature"), 0);
    // A version is two double words, the more significant first: 0x00010002 and 0x00030004 give
    // {1, 2, 3, 4}.
    const auto parts = [&v](qsizetype at) {
        const uint32_t high = ReadDoubleWord(v, at);
        const uint32_t low = ReadDoubleWord(v, at + 4);
        return std::array<uint16_t, 4>{
            static_cast<uint16_t>(high >> 16), static_cast<uint16_t>(high & 0xFFFF),
            static_cast<uint16_t>(low >> 16), static_cast<uint16_t>(low & 0xFFFF)};
    };
    FixedFileInfo fixed;
    fixed.file_version = parts(8);
    fixed.product_version = parts(16);
    fixed.flags_mask = ReadDoubleWord(v, 24);
    fixed.flags = ReadDoubleWord(v, 28);
    fixed.os = ReadDoubleWord(v, 32);
    fixed.file_type = ReadDoubleWord(v, 36);
    fixed.file_subtype = ReadDoubleWord(v, 40);
    return fixed;
}

// Goes by the size of the whole buffer, not of one node, to agree with the block offsets that
// ReadNode aligns.
void PadToAlignment(QByteArray& bytes) {
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
}

QByteArray TextValue(const QString& text) {
    QByteArray value;
    for (QChar c : text)
        AppendWord(value, c.unicode());
    AppendWord(value, 0);
    return value;
}

// Appends `node` at the end of `bytes`, which is 32-bit aligned.
void WriteNode(QByteArray& bytes, const Node& node) {
    const qsizetype start = bytes.size();
    AppendWord(bytes, 0);  // length, filled in below
    AppendWord(bytes, node.value_length);
    AppendWord(bytes, node.type);
    bytes.append(TextValue(node.key));
    PadToAlignment(bytes);
    bytes.append(node.value);
    // Padding goes in before a child, so it counts towards this node's length, and none follows
    // the last child.
    for (const Node& child : node.children) {
        PadToAlignment(bytes);
        WriteNode(bytes, child);
    }
    const qsizetype length = bytes.size() - start;
    // The length field has 16 bits. Children are checked first, so the error names the innermost
    // node that is too long.
    if (length > 0xFFFF)
        throw VersionInfoError(
            QStringLiteral("The node \"%1\" is too long for a version block.").arg(node.key));
    SetWord(bytes, start, static_cast<uint16_t>(length));
}

Node MakeNode(const QString& key, uint16_t type) {
    Node node;
    node.key = key;
    node.type = type;
    return node;
}

Node TextNode(const QString& key, const QString& text) {
    Node node = MakeNode(key, kTextValue);
    node.value = TextValue(text);
    // Counts units with the null. A text long enough to wrap this count also takes its node past
    // 0xFFFF bytes, so WriteNode throws.
    node.value_length = static_cast<uint16_t>(text.size() + 1);
    return node;
}

}  // namespace

// Names are compared case-sensitively. A string that is present but empty comes back as an empty
// text, not as nullopt.
std::optional<QString> VersionInfo::String(const QString& name) const {
    for (const StringTable& table : string_tables) {
        for (const auto& [key, text] : table.strings) {
            if (key == name)
                return text;
        }
    }
    return std::nullopt;
}

QString VersionInfo::FileDescription() const {
    return String(QStringLiteral("FileDescription")).value_or(QString());
}

VersionInfo ReadVersionInfo(const QByteArray& block) {
    Node root;
    // The whole tree is parsed and checked before its keys are looked at; bytes after the root's
    // own length are ignored.
    ReadNode(block, 0, block.size(), root);
    if (root.key != kRootKey)
        Fail(QStringLiteral("the block starts with \"%1\", not VS_VERSION_INFO").arg(root.key), 0);

    VersionInfo info;
    info.fixed = ReadFixed(root);
    // The two known parts may come in either order, and parts under other keys are skipped.
    for (const Node& part : root.children) {
        if (part.key == kStringFileInfoKey) {
            for (const Node& table_node : part.children) {
                StringTable table;
                table.key = table_node.key;
                for (const Node& string : table_node.children)
                    table.strings.emplace_back(string.key, Text(string.value));
                info.string_tables.push_back(std::move(table));
            }
        } else if (part.key == kVarFileInfoKey) {
            for (const Node& var : part.children) {
                if (var.key != kTranslationKey)
                    continue;
                // Each pair takes 4 bytes, language first; a remainder shorter than that is left
                // out.
                for (qsizetype at = 0; at + 4 <= var.value.size(); at += 4)
                    info.translations.push_back(
                        {ReadWord(var.value, at), ReadWord(var.value, at + 2)});
            }
        }
    }
    return info;
}

QByteArray WriteVersionInfo(const VersionInfo& info) {
    // Widened before the shift, as a part of 0x8000 or more would not fit a signed int once
    // shifted.
    const auto high = [](const std::array<uint16_t, 4>& v) { return uint32_t{v[0]} << 16 | v[1]; };
    const auto low = [](const std::array<uint16_t, 4>& v) { return uint32_t{v[2]} << 16 | v[3]; };
    Node root = MakeNode(kRootKey, kBinaryValue);
    root.value_length = kFixedInfoBytes;
    const FixedFileInfo& f = info.fixed;
    // Thirteen double words make the 52 bytes ReadFixed insists on, and their order must match the
    // offsets it reads.
    for (uint32_t word : {kFixedSignature, kFixedStructVersion, high(f.file_version),
                          low(f.file_version), high(f.product_version), low(f.product_version),
                          f.flags_mask, f.flags, f.os, f.file_type, f.file_subtype, 0u, 0u})
        AppendDoubleWord(root.value, word);

    // Written even without tables, as VarFileInfo is without translations; both read back as empty
    // lists.
    Node string_file_info = MakeNode(kStringFileInfoKey, kTextValue);
    for (const StringTable& table : info.string_tables) {
        Node table_node = MakeNode(table.key, kTextValue);
        for (const auto& [key, text] : table.strings)
            table_node.children.push_back(TextNode(key, text));
        string_file_info.children.push_back(std::move(table_node));
    }
    root.children.push_back(std::move(string_file_info));

    Node translation = MakeNode(kTranslationKey, kBinaryValue);
    for (const Translation& entry : info.translations) {
        AppendWord(translation.value, entry.language);
        AppendWord(translation.value, entry.code_page);
    }
    // A binary value is counted in bytes: two translations give 8.
    translation.value_length = static_cast<uint16_t>(translation.value.size());
    Node var_file_info = MakeNode(kVarFileInfoKey, kTextValue);
    var_file_info.children.push_back(std::move(translation));
    root.children.push_back(std::move(var_file_info));

    QByteArray bytes;
    WriteNode(bytes, root);
    return bytes;
}

}  // namespace quenmor::formats
