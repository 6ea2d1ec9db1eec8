// SPDX-License-Identifier: GPL-3.0-or-later
// 16- and 32-bit words least significant byte first, as the Windows resource formats store them.
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

namespace quenmor::formats {

inline void AppendWord(QByteArray& bytes, uint16_t value) {
    char raw[2] = {};
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

inline void AppendDoubleWord(QByteArray& bytes, uint32_t value) {
    char raw[4] = {};
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// Overwrites the word at `offset`, which lies inside `bytes`: a length known only once the bytes
// after it are written.
inline void SetWord(QByteArray& bytes, qsizetype offset, uint16_t value) {
    qToLittleEndian(value, bytes.data() + offset);
}

// The words at `offset`; the caller has checked that they lie inside `bytes`.
inline uint16_t ReadWord(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<uint16_t>(bytes.constData() + offset);
}

inline uint32_t ReadDoubleWord(const QByteArray& bytes, qsizetype offset) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

}  // namespace quenmor::formats
