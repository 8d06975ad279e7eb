/*
 * Records which glyphs of each font were drawn while a PDF is printed, and for which characters,
 * then rewrites the PDF's ToUnicode maps so that copied or searched text yields those characters.
 * A PdfTextJob makes its DrawnGlyphs the current collector for as long as it lives, and
 * DrawnGlyphs::Note files each laid-out text under the font's PostScript name. Finish detaches the
 * collector. When fonts were noted and the output file exists, it calls WriteDrawnTextMaps, which
 * reads the cross-reference table and finds each Type0 font whose name was noted. It rebuilds that
 * font's map from the old map and the notes, and appends the new maps as an incremental update.
 */
#include "report/pdftextmap.h"

#include <QFile>
#include <QGlyphRun>
#include <QMap>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextLayout>
#include <QtEndian>

namespace report {

// ---------------------------------------------------------------------------
// Noting the glyphs

namespace {

// The active job's collector, or null when there is none. Each job remembers the collector it
// replaced and puts it back, so jobs nest.
DrawnGlyphs* g_current = nullptr;

// The PostScript name in a font's name table; empty when it has none.
QByteArray PostScriptName(const QRawFont& font) {
    // The table header holds the record count at byte 2 and the string storage offset at byte 4,
    // both big-endian; 12-byte records follow from byte 6.
    const QByteArray table = font.fontTable("name");
    const auto* d = reinterpret_cast<const uchar*>(table.constData());
    const qsizetype size = table.size();
    if (size < 6)
        return {};
    const int count = qFromBigEndian<quint16>(d + 2);
    const int storage = qFromBigEndian<quint16>(d + 4);
    QByteArray mac;
    for (int i = 0; i < count; ++i) {
        // Record i starts at 6 + 12·i, so the third record starts at 30. A record cut off by the
        // end of the table stops the scan.
        const qsizetype at = 6 + qsizetype(i) * 12;
        if (at + 12 > size)
            break;
        const int platform = qFromBigEndian<quint16>(d + at);
        const int nameId = qFromBigEndian<quint16>(d + at + 6);
        const int length = qFromBigEndian<quint16>(d + at + 8);
        const qsizetype offset = storage + qsizetype(qFromBigEndian<quint16>(d + at + 10));
        // Name id 6 is the PostScript name. Other names, and strings that reach past the table,
        // are passed over.
        if (nameId != 6 || offset + length > size)
            continue;
        // Unicode and Windows platform strings are UTF-16BE and are read two bytes per character,
        // dropping an odd last byte. The first such string found is returned at once.
        if (platform == 3 || platform == 0) {
            QString name;
            for (int k = 0; k + 1 < length; k += 2)
                name += QChar(qFromBigEndian<quint16>(d + offset + k));
            return name.toLatin1();
        }
        // A Macintosh platform string is kept as raw bytes and returned only when no UTF-16 entry
        // comes after it.
        if (platform == 1 && mac.isEmpty())
            mac = QByteArray(table.constData() + offset, length);
    }
    return mac;
}

}  // namespace

// Each distinct raw font of the layout is handled once. Its name is cached across calls, fonts
// without a name are ignored, and raw fonts that share a name share one entry, which keeps the
// first raw font.
void DrawnGlyphs::Note(const QTextLayout& layout) {
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return;
    const QString text = layout.text();
    // One code point a glyph lookup, a surrogate pair as one.
    const QList<uint> points = text.toUcs4();
    // The runs of one font share its lookups.
    QList<QRawFont> fonts;
    for (const QGlyphRun& run : runs)
        if (!fonts.contains(run.rawFont()))
            fonts << run.rawFont();
    for (const QRawFont& raw : fonts) {
        auto known = m_names.constFind(raw);
        if (known == m_names.constEnd())
            known = m_names.insert(raw, PostScriptName(raw));
        const QByteArray& name = known.value();
        if (name.isEmpty())
            continue;
        Font& font = m_fonts[name];
        if (!font.raw.isValid())
            font.raw = raw;
        // Glyphs are collected in first-drawn order. The order list grows only with glyphs not
        // seen in any earlier layout, and glyph 0 is never noted.
        QSet<quint32> drawn;
        for (const QGlyphRun& run : runs) {
            if (run.rawFont() != raw)
                continue;
            for (const quint32 glyph : run.glyphIndexes()) {
                if (glyph == 0 || drawn.contains(glyph))
                    continue;
                drawn.insert(glyph);
                if (!font.ordered.contains(glyph)) {
                    font.ordered.insert(glyph);
                    font.order << glyph;
                }
            }
        }
        // Text is drawn unshaped, one glyph a character: the characters
        // whose glyph in this font was drawn are the ones it drew.
        QList<quint32> glyphs(text.size());
        // The buffer has one slot per UTF-16 unit, which is enough for one glyph per code point.
        int count = int(glyphs.size());
        if (!raw.glyphIndexesForChars(text.constData(), int(text.size()), glyphs.data(), &count))
            continue;
        // Glyph i belongs to code point i: "a", U+1F600, "b" is four UTF-16 units but three code
        // points and three glyphs. The first character noted for a glyph is the one kept.
        for (int i = 0; i < count && i < points.size(); ++i) {
            const quint32 glyph = glyphs[i];
            if (glyph != 0 && drawn.contains(glyph) && !font.chars.contains(glyph))
                font.chars.insert(glyph, points[i]);
        }
    }
}

DrawnGlyphs* CurrentDrawnGlyphs() {
    return g_current;
}

// Only PDF output to a named file is recorded. For any other printer the job does nothing, and
// Finish returns true.
PdfTextJob::PdfTextJob(const QPrinter& printer)
    : m_file(printer.outputFileName()), m_previous(g_current),
      m_active(printer.outputFormat() == QPrinter::PdfFormat && !m_file.isEmpty()) {
    if (m_active)
        g_current = &m_glyphs;
}

// Restores the previous collector even when Finish was never reached, for instance after an
// exception.
PdfTextJob::~PdfTextJob() {
    if (m_active)
        g_current = m_previous;
}

bool PdfTextJob::Finish() {
    if (!m_active)
        return true;
    // Detaching before the file is read means nothing drawn later is noted, and a second Finish
    // does nothing. Finish returns true when nothing was noted or there is no file, and false only
    // when the rewrite fails.
    g_current = m_previous;
    m_active = false;
    if (m_glyphs.Fonts().isEmpty() || !QFile::exists(m_file))
        return true;
    return WriteDrawnTextMaps(m_file, m_glyphs);
}

// ---------------------------------------------------------------------------
// Reading and updating the file

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
    return isSpace(c) || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')' || c == '/' ||
           c == '{' || c == '}' || c == '%';
}

// The tokens of a CMap or a dictionary: hex strings, brackets, names and
// bare words; literal strings and comments are skipped.
struct Token {
    // End is also returned for a hex string that has no closing '>'.
    enum Kind { End, Hex, Open, Close, Word } kind = End;
    QByteArray text;
};

class Lexer {
public:
    // The lexer keeps a reference to the data, so the data must outlive it.
    explicit Lexer(const QByteArray& data, qsizetype from = 0) : m_d(data), m_at(from) {}

    Token next() {
        for (;;) {
            while (m_at < m_d.size() && isSpace(m_d[m_at]))
                ++m_at;
            if (m_at >= m_d.size())
                return {};
            const char c = m_d[m_at];
            if (c == '%') {
                while (m_at < m_d.size() && m_d[m_at] != '\n' && m_d[m_at] != '\r')
                    ++m_at;
                continue;
            }
            if (c == '(') {
                // A literal string is skipped by counting nesting depth, and a backslash skips the
                // next byte. In "(a(b)\)c)" the depth goes 1, 2, 1, then 0 at the last ')', and
                // m_at steps past it.
                int depth = 0;
                for (; m_at < m_d.size(); ++m_at) {
                    if (m_d[m_at] == '\\') {
                        ++m_at;
                        continue;
                    }
                    if (m_d[m_at] == '(')
                        ++depth;
                    else if (m_d[m_at] == ')' && --depth == 0)
                        break;
                }
                ++m_at;
                continue;
            }
            // Dictionary brackets come back as the words "<<" and ">>".
            if (c == '<' && m_at + 1 < m_d.size() && m_d[m_at + 1] == '<') {
                m_at += 2;
                return {Token::Word, "<<"};
            }
            if (c == '>' && m_at + 1 < m_d.size() && m_d[m_at + 1] == '>') {
                m_at += 2;
                return {Token::Word, ">>"};
            }
            if (c == '<') {
                const qsizetype end = m_d.indexOf('>', m_at);
                if (end < 0)
                    return {};
                // White space inside a hex string is dropped, so "<00 41>" gives "0041".
                QByteArray hex;
                for (qsizetype i = m_at + 1; i < end; ++i)
                    if (!isSpace(m_d[i]))
                        hex += m_d[i];
                m_at = end + 1;
                return {Token::Hex, hex};
            }
            if (c == '[') {
                ++m_at;
                return {Token::Open, "["};
            }
            if (c == ']') {
                ++m_at;
                return {Token::Close, "]"};
            }
            // Anything else runs up to the next delimiter. The first byte is always taken, so a
            // stray ')', '>' or '{' still moves the lexer on.
            const qsizetype start = m_at;
            ++m_at;
            while (m_at < m_d.size() && !isDelimiter(m_d[m_at]))
                ++m_at;
            return {Token::Word, m_d.mid(start, m_at - start)};
        }
    }

private:
    const QByteArray& m_d;
    qsizetype m_at;
};

// A CMap destination, UTF-16BE: its first code point.
char32_t firstCodePoint(const QByteArray& hex) {
    // A destination shorter than two bytes gives 0, and a high surrogate without its partner is
    // returned unchanged. "D83DDE00" gives U+1F600.
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.size() < 2)
        return 0;
    const auto* d = reinterpret_cast<const uchar*>(bytes.constData());
    const char16_t high = qFromBigEndian<quint16>(d);
    if (QChar::isHighSurrogate(high) && bytes.size() >= 4) {
        const char16_t low = qFromBigEndian<quint16>(d + 2);
        if (QChar::isLowSurrogate(low))
            return QChar::surrogateToUcs4(high, low);
    }
    return high;
}

// The code of each glyph that the map names: bfchar and bfrange entries.
QMap<int, char32_t> readToUnicode(const QByteArray& cmap) {
    QMap<int, char32_t> map;
    Lexer lex(cmap);
    bool ok = false;
    // Entries run until the first token that is not a hex string, normally the word that ends the
    // block; words outside blocks are skipped.
    for (Token t = lex.next(); t.kind != Token::End; t = lex.next()) {
        if (t.kind != Token::Word)
            continue;
        if (t.text == "beginbfchar") {
            for (;;) {
                const Token src = lex.next();
                if (src.kind != Token::Hex)
                    break;
                const Token dst = lex.next();
                if (dst.kind != Token::Hex)
                    break;
                map.insert(src.text.toInt(&ok, 16), firstCodePoint(dst.text));
            }
        } else if (t.text == "beginbfrange") {
            for (;;) {
                const Token lo = lex.next();
                if (lo.kind != Token::Hex)
                    break;
                const Token hi = lex.next();
                const Token dst = lex.next();
                const int from = lo.text.toInt(&ok, 16);
                const int to = hi.text.toInt(&ok, 16);
                // A reversed range, or one wider than 65536 codes, ends the block. With a hex
                // destination the codes count up from it: <0005> <0007> <0041> maps 5, 6 and 7 to
                // U+0041, U+0042 and U+0043.
                if (hi.kind != Token::Hex || to < from || to - from > 0xFFFF)
                    break;
                if (dst.kind == Token::Hex) {
                    const char32_t first = firstCodePoint(dst.text);
                    for (int cid = from; cid <= to; ++cid)
                        map.insert(cid, first + char32_t(cid - from));
                } else if (dst.kind == Token::Open) {
                    // With an array destination, each code in turn takes the next element, and the
                    // closing ']' ends the loop.
                    int cid = from;
                    for (Token u = lex.next(); u.kind == Token::Hex; u = lex.next())
                        map.insert(cid++, firstCodePoint(u.text));
                } else {
                    break;
                }
            }
        }
    }
    return map;
}

QByteArray utf16Hex(char32_t cp) {
    QByteArray bytes;
    const auto put = [&bytes](char16_t u) {
        bytes += char(u >> 8);
        bytes += char(u & 0xFF);
    };
    // U+4E2D gives "4E2D"; U+1F600 gives the pair "D83DDE00".
    if (QChar::requiresSurrogates(cp)) {
        put(QChar::highSurrogate(cp));
        put(QChar::lowSurrogate(cp));
    } else {
        put(char16_t(cp));
    }
    return bytes.toHex().toUpper();
}

QByteArray writeToUnicode(const QMap<int, char32_t>& map) {
    // The code space is two bytes, 0000 to FFFF, so every code below is written as four hex
    // digits.
    QByteArray out =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n";
    // At most 100 entries a block.
    QList<std::pair<int, char32_t>> entries;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        entries.append({it.key(), it.value()});
    // 250 entries make blocks of 100, 100 and 50, in ascending code order because the map is
    // sorted.
    for (qsizetype at = 0; at < entries.size(); at += 100) {
        const qsizetype n = std::min<qsizetype>(100, entries.size() - at);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype i = at; i < at + n; ++i)
            out += '<' + QByteArray::number(entries[i].first, 16).toUpper().rightJustified(4, '0') + "> <" +
                   utf16Hex(entries[i].second) + ">\n";
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

// The file and what its cross-reference section says.
struct PdfFile {
    QByteArray data;
    QHash<int, qsizetype> offsets;  // object number -> where "n 0 obj" starts
    // Byte offset of the section that the last startxref names; -1 until it has been read.
    qsizetype xref = -1;
    QByteArray trailer;

    // The text of an object from after "obj" up to "stream" or "endobj".
    QByteArray head(int number) const {
        const qsizetype at = offsets.value(number, -1);
        if (at < 0)
            return {};
        const qsizetype obj = data.indexOf("obj", at);
        // The keyword must lie within 32 bytes of the recorded offset; otherwise the head is
        // empty. The head ends at "stream" or "endobj", whichever comes first.
        if (obj < 0 || obj - at > 32)
            return {};
        qsizetype end = data.indexOf("endobj", obj);
        const qsizetype stream = data.indexOf("stream", obj);
        if (stream >= 0 && (end < 0 || stream < end))
            end = stream;
        if (end < 0)
            return {};
        return data.mid(obj + 3, end - obj - 3);
    }
};

int intAfter(const QByteArray& text, const QByteArray& key, bool* found = nullptr) {
    // Reads the decimal that starts the 24 bytes after the first occurrence of key: "/Length 1234
    // >>" gives 1234. For "/Length 12 0 R" it gives 12 and sets found, which is why callers also
    // check for a reference.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
    const qsizetype at = text.indexOf(key);
    if (found)
        *found = false;
    if (at < 0)
        return -1;
    const QRegularExpressionMatch m = number.match(QString::fromLatin1(text.mid(at + key.size(), 24)));
    if (!m.hasMatch())
        return -1;
    if (found)
        *found = true;
    return m.captured(1).toInt();
}

// The object a key refers to ("/Key n 0 R"); -1 when it is no reference.
int refAfter(const QByteArray& text, const QByteArray& key) {
    static const QRegularExpression ref(QStringLiteral("^\\s*(\\d+)\\s+0\\s+R"));
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return -1;
    // Only generation 0 counts: " 15 0 R" gives 15, and " 15 1 R" gives -1.
    const QRegularExpressionMatch m = ref.match(QString::fromLatin1(text.mid(at + key.size(), 32)));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

bool readCrossReference(PdfFile& pdf) {
    // The last startxref is the one in force, and its offset must point at the word xref.
    const qsizetype start = pdf.data.lastIndexOf("startxref");
    if (start < 0)
        return false;
    pdf.xref = intAfter(pdf.data.mid(start, 40), "startxref");
    if (pdf.xref < 0 || pdf.xref >= pdf.data.size() || !pdf.data.mid(pdf.xref).startsWith("xref"))
        return false;
    Lexer lex(pdf.data, pdf.xref + 4);
    bool ok = false;
    for (;;) {
        // Subsections of the form "first count" follow, each with count entries of offset,
        // generation and type. "0 3" numbers its entries 0, 1 and 2, and only in-use ("n") entries
        // are kept. Any non-number before "trailer" fails the read.
        const Token first = lex.next();
        if (first.kind != Token::Word)
            return false;
        if (first.text == "trailer")
            break;
        const int from = first.text.toInt(&ok);
        if (!ok)
            return false;
        const int count = lex.next().text.toInt(&ok);
        if (!ok || count < 0)
            return false;
        for (int i = 0; i < count; ++i) {
            const qsizetype offset = lex.next().text.toLongLong(&ok);
            if (!ok)
                return false;
            lex.next();
            if (lex.next().text == "n")
                pdf.offsets.insert(from + i, offset);
        }
    }
    // The trailer is taken from the first "<<" after that word to the first ">>" after it.
    const qsizetype open = pdf.data.indexOf("<<", pdf.data.indexOf("trailer", pdf.xref));
    const qsizetype close = pdf.data.indexOf(">>", open);
    if (open < 0 || close < 0)
        return false;
    pdf.trailer = pdf.data.mid(open + 2, close - open - 2);
    // An update of an updated file would have to follow the chain; Qt writes one section.
    return !pdf.trailer.contains("/Prev") && !pdf.offsets.isEmpty();
}

// The data of a stream object, decompressed; null when it cannot be read.
QByteArray streamData(const PdfFile& pdf, int number) {
    const QByteArray dict = pdf.head(number);
    bool direct = false;
    int length = intAfter(dict, "/Length", &direct);
    const int lengthRef = refAfter(dict, "/Length");
    // With an indirect length, the referenced object holds the number, and it is read from the
    // start of that object's head.
    if (lengthRef >= 0)
        length = intAfter(pdf.head(lengthRef), "", &direct);
    if (!direct || length < 0)
        return {};
    qsizetype at = pdf.data.indexOf("stream", pdf.offsets.value(number));
    if (at < 0)
        return {};
    // The data starts after the keyword and one end of line, either CRLF or a single CR or LF.
    at += 6;
    if (pdf.data.mid(at, 2) == "\r\n")
        at += 2;
    else if (at < pdf.data.size() && (pdf.data[at] == '\n' || pdf.data[at] == '\r'))
        ++at;
    if (at + length > pdf.data.size())
        return {};
    QByteArray bytes = pdf.data.mid(at, length);
    if (dict.contains("/FlateDecode")) {
        // qUncompress reads a size hint first and grows past it when needed.
        QByteArray framed(4, '\0');
        // The hint is eight times the compressed size plus 64, capped at 16 MiB, so a 1000-byte
        // stream gets 8064.
        qToBigEndian<quint32>(quint32(std::min<qsizetype>(bytes.size() * 8 + 64, 1 << 24)), framed.data());
        bytes = qUncompress(framed + bytes);
    } else if (dict.contains("/Filter")) {
        return {};
    }
    return bytes;
}

// The glyph a font maps a character to.
quint32 glyphOf(const QRawFont& raw, char32_t cp) {
    QChar units[2];
    int n = 1;
    if (QChar::requiresSurrogates(cp)) {
        units[0] = QChar(QChar::highSurrogate(cp));
        units[1] = QChar(QChar::lowSurrogate(cp));
        n = 2;
    } else {
        units[0] = QChar(char16_t(cp));
    }
    quint32 glyph = 0;
    int count = 1;
    // Returns 0 when the font cannot map the character.
    if (!raw.glyphIndexesForChars(units, n, &glyph, &count) || count < 1)
        return 0;
    return glyph;
}

// The new map of a font: the font's subset numbers its glyphs 1, 2, ... in
// the order they were first drawn, which the old map confirms for every
// glyph it names; then every glyph, those it missed too, gets the character
// it was drawn for. When the order does not hold (text drawn that was not
// noted), the glyphs the old map names still get theirs.
QMap<int, char32_t> drawnMap(const QMap<int, char32_t>& old, const DrawnGlyphs::Font& font) {
    // Example: glyphs first drawn 40, 17, 93 and an old map of 1→A, 2→B. The order holds when A
    // maps to glyph 40 and B to glyph 17, and then codes 1 to 3 get the characters noted for 40,
    // 17 and 93. Code 0 is not checked, and an old code beyond the noted glyphs breaks the order.
    bool inOrder = !font.order.isEmpty();
    for (auto it = old.constBegin(); inOrder && it != old.constEnd(); ++it) {
        if (it.key() == 0)
            continue;
        inOrder = it.key() <= font.order.size() && glyphOf(font.raw, it.value()) == font.order[it.key() - 1];
    }
    QMap<int, char32_t> map;
    if (inOrder) {
        for (int cid = 1; cid <= font.order.size(); ++cid) {
            // A noted character wins over the old entry. When neither gives one, the code is left
            // out.
            const char32_t cp = font.chars.value(font.order[cid - 1], old.value(cid, 0));
            if (cp != 0)
                map.insert(cid, cp);
        }
        return map;
    }
    for (auto it = old.constBegin(); it != old.constEnd(); ++it) {
        if (it.key() == 0 || it.value() == 0)
            continue;
        // In the fallback the old codes stay. Each takes the character noted for the glyph its old
        // character maps to, or else keeps its old character.
        map.insert(it.key(), font.chars.value(glyphOf(font.raw, it.value()), it.value()));
    }
    return map;
}

// The font noted under the PDF's name for it (Qt writes blanks as "_").
const DrawnGlyphs::Font* notedFont(const DrawnGlyphs& glyphs, const QByteArray& baseFont) {
    for (auto it = glyphs.Fonts().constBegin(); it != glyphs.Fonts().constEnd(); ++it) {
        QByteArray name = it.key();
        // The first noted font whose name matches wins. name is a copy, so the noted names stay
        // unchanged.
        if (name.replace(' ', '_') == baseFont)
            return &it.value();
    }
    return nullptr;
}

}  // namespace

bool WriteDrawnTextMaps(const QString& pdfFile, const DrawnGlyphs& glyphs) {
    PdfFile pdf;
    {
        QFile in(pdfFile);
        // Returns false when the file or its cross-reference table cannot be read, and true when
        // no map needs changing.
        if (!in.open(QIODevice::ReadOnly))
            return false;
        pdf.data = in.readAll();
    }
    if (!readCrossReference(pdf))
        return false;

    static const QRegularExpression baseFontName(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)"));
    QMap<int, QByteArray> maps;  // object number of a ToUnicode stream -> its new text
    for (auto it = pdf.offsets.constBegin(); it != pdf.offsets.constEnd(); ++it) {
        const QByteArray head = pdf.head(it.key());
        // Only Type0 fonts that refer to a ToUnicode stream and carry a BaseFont name are
        // rewritten. Fonts that were not noted, and streams that cannot be read, keep their maps.
        if (!head.contains("/Type0") || !head.contains("/ToUnicode"))
            continue;
        const int toUnicode = refAfter(head, "/ToUnicode");
        const QRegularExpressionMatch name = baseFontName.match(QString::fromLatin1(head));
        if (toUnicode < 0 || !name.hasMatch())
            continue;
        const DrawnGlyphs::Font* font = notedFont(glyphs, name.captured(1).toLatin1());
        if (!font)
            continue;
        const QByteArray cmap = streamData(pdf, toUnicode);
        if (cmap.isNull())
            continue;
        // When several fonts share one ToUnicode stream, only the last map built for it is kept.
        maps.insert(toUnicode, writeToUnicode(drawnMap(readToUnicode(cmap), *font)));
    }
    if (maps.isEmpty())
        return true;

    // An incremental update: the new maps under their old numbers, a
    // cross-reference section for them and a trailer that chains to the old one.
    QByteArray update;
    // The update starts on a line of its own.
    if (!pdf.data.endsWith('\n'))
        update += '\n';
    QMap<int, qsizetype> written;
    for (auto it = maps.constBegin(); it != maps.constEnd(); ++it) {
        // Each offset is where the object will sit in the rewritten file: in a 50000-byte file
        // that ends in a newline, the first object starts at 50000.
        written.insert(it.key(), pdf.data.size() + update.size());
        update += QByteArray::number(it.key()) + " 0 obj\n<< /Length " + QByteArray::number(it.value().size()) +
                  " >>\nstream\n" + it.value() + "\nendstream\nendobj\n";
    }
    const qsizetype xref = pdf.data.size() + update.size();
    update += "xref\n";
    // Each object gets its own one-entry subsection, and every entry is 20 bytes: offset 50000 is
    // written "0000050000 00000 n " followed by a newline.
    for (auto it = written.constBegin(); it != written.constEnd(); ++it)
        update += QByteArray::number(it.key()) + " 1\n" + QByteArray::number(it.value()).rightJustified(10, '0') +
                  " 00000 n \n";
    // The old trailer is kept as it is, since no object number is new, and /Prev chains it to the
    // old section. readCrossReference already refused files that had a /Prev.
    QByteArray trailer = pdf.trailer.trimmed();
    update += "trailer\n<<\n" + trailer + "\n/Prev " + QByteArray::number(pdf.xref) + "\n>>\nstartxref\n" +
              QByteArray::number(xref) + "\n%%EOF\n";

    // QSaveFile writes a temporary file and replaces the PDF on commit: first the old bytes
    // unchanged, then the update.
    QSaveFile out(pdfFile);
    // A folder that takes no new file still lets the file itself be rewritten.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(pdf.data);
    out.write(update);
    // commit returns false when any write failed.
    return out.commit();
}

}  // namespace report
