// SPDX-License-Identifier: GPL-3.0-or-later
// A message's SSML turned into the text to speak and the places of its index marks.
#include "speechd/ssml_text.h"

#include <QXmlStreamReader>
#include <optional>

namespace quenmor::speechd {
namespace {

std::optional<MarkedText> ReadWellFormed(const QString& ssml) {
    MarkedText out;
    QXmlStreamReader reader(ssml);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::Characters:
                out.text += reader.text();
                break;
            case QXmlStreamReader::EntityReference:
                // An entity the document does not define: not well formed for our reading.
                return std::nullopt;
            case QXmlStreamReader::StartElement:
                if (reader.name() == QLatin1String("mark"))
                    out.marks.push_back(
                        {reader.attributes().value(QLatin1String("name")).toString(),
                         out.text.size()});
                else if (reader.name() == QLatin1String("break") ||
                         reader.name() == QLatin1String("p") || reader.name() == QLatin1String("s"))
                    out.text += QLatin1Char(' ');
                break;
            default:
                break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
}

// &amp; &lt; &gt; &quot; &apos; and numeric references; nullopt for anything else.
std::optional<QString> Entity(QStringView name) {
    if (name == QLatin1String("amp"))
        return QStringLiteral("&");
    if (name == QLatin1String("lt"))
        return QStringLiteral("<");
    if (name == QLatin1String("gt"))
        return QStringLiteral(">");
    if (name == QLatin1String("quot"))
        return QStringLiteral("\"");
    if (name == QLatin1String("apos"))
        return QStringLiteral("'");
    if (name.size() > 1 && name[0] == QLatin1Char('#')) {
        bool ok = false;
        const bool hex = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        const char32_t point = code;
        return QString::fromUcs4(&point, 1);
    }
    return std::nullopt;
}

// The name="..." of a mark tag's inside, or nullopt when the tag is no mark.
std::optional<QString> MarkName(QStringView tag) {
    tag = tag.trimmed();
    if (!tag.startsWith(QLatin1String("mark")) ||
        (tag.size() > 4 && !tag[4].isSpace() && tag[4] != QLatin1Char('/')))
        return std::nullopt;
    const qsizetype at = tag.indexOf(QLatin1String("name="));
    if (at < 0 || at + 5 >= tag.size())
        return QString();
    const QChar quote = tag[at + 5];
    if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
        return QString();
    const qsizetype end = tag.indexOf(quote, at + 6);
    return end < 0 ? QString() : tag.mid(at + 6, end - at - 6).toString();
}

MarkedText ReadLoosely(const QString& ssml) {
    MarkedText out;
    // Where the next ">" and ";" are, found once and looked for again only once passed: a text
    // of many "<" or "&" with none to end them is still read in one pass.
    qsizetype close = -1, semicolon = -1;
    const auto next = [&ssml](qsizetype& found, QChar c, qsizetype from) {
        if (found != ssml.size() && found < from)
            found = ssml.indexOf(c, from);
        if (found < 0)
            found = ssml.size();
        return found;
    };
    qsizetype i = 0;
    while (i < ssml.size()) {
        const QChar c = ssml[i];
        // A tag begins with a name, an end tag's slash, or a declaration's ! or ?; a "<" before
        // anything else is the text's own.
        const QChar after = i + 1 < ssml.size() ? ssml[i + 1] : QChar();
        if (c == QLatin1Char('<') && (after.isLetter() || after == QLatin1Char('/') ||
                                      after == QLatin1Char('!') || after == QLatin1Char('?'))) {
            const qsizetype end = next(close, QLatin1Char('>'), i + 1);
            if (end < ssml.size()) {
                const std::optional<QString> mark =
                    MarkName(QStringView(ssml).mid(i + 1, end - i - 1));
                if (mark)
                    out.marks.push_back({*mark, out.text.size()});
                i = end + 1;
                continue;
            }
        } else if (c == QLatin1Char('&')) {
            const qsizetype end = next(semicolon, QLatin1Char(';'), i + 1);
            if (end < ssml.size() && end - i <= 10) {
                const std::optional<QString> decoded =
                    Entity(QStringView(ssml).mid(i + 1, end - i - 1));
                if (decoded) {
                    out.text += *decoded;
                    i = end + 1;
                    continue;
                }
            }
        }
        out.text += c;
        ++i;
    }
    return out;
}

}  // namespace

MarkedText SsmlToText(const QString& ssml) {
    if (std::optional<MarkedText> read = ReadWellFormed(ssml))
        return std::move(*read);
    return ReadLoosely(ssml);
}

Pieces CutAtMarks(const MarkedText& marked) {
    Pieces out;
    qsizetype from = 0;
    for (const Mark& mark : marked.marks) {
        if (mark.at <= 0 && out.pieces.empty()) {
            out.leading.push_back(mark.name);
            continue;
        }
        if (mark.at > from || out.pieces.empty()) {
            out.pieces.push_back({marked.text.mid(from, mark.at - from), {}});
            from = mark.at;
        }
        out.pieces.back().marks_after.push_back(mark.name);
    }
    if (from < marked.text.size() || out.pieces.empty())
        out.pieces.push_back({marked.text.mid(from), {}});
    return out;
}

}  // namespace quenmor::speechd
