/*
 * Converts cell fonts between the 60-byte stored record, code page 936 face names and QFont, and
 * measures wrapped cell text. ToQFont, CellLayoutText, CellTextOption and BreakCellLines are the
 * shared steps that LayoutTextMeasurer runs on the device from PageResolutionDevice.
 * LayoutTextMeasurer caches one QFont and line height per distinct font record, and one height per
 * text, width and alignment. A global pointer selects the measurer, and ScopedTextMeasurer swaps
 * it and later restores the previous one.
 */
#include "report/textmeasure.h"

#include "platform/gbk.h"

#include <QFontMetrics>
#include <QImage>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace report {

QString LogFont::FaceName() const {
    // strnlen stops at 32 when there is no zero byte, so a name filling the whole array is read
    // without running past it.
    const auto n = int(strnlen(lfFaceName, sizeof lfFaceName));
    return platform::FromGbk(QByteArray(lfFaceName, n));
}

void LogFont::SetFaceName(const QString& name) {
    QByteArray bytes = platform::ToGbk(name);
    // Cut at a character boundary, leaving room for the terminating zero.
    int keep = 0;
    while (keep < bytes.size()) {
        // Bytes 0x81 and above start a two-byte character. With 31 usable bytes, 16 two-byte
        // characters stop at keep = 30, because the 16th would end at 32.
        const int step = static_cast<unsigned char>(bytes[keep]) >= 0x81 ? 2 : 1;
        if (keep + step > int(sizeof lfFaceName) - 1)
            break;
        keep += step;
    }
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    // A lone lead byte at the end can push keep one past the size; the min keeps the copy inside
    // `bytes`, and the memset leaves the rest zero.
    std::memcpy(lfFaceName, bytes.constData(), size_t(std::min<qsizetype>(keep, bytes.size())));
}

QByteArray LogFont::ToBytes() const {
    QByteArray out(int(sizeof(LogFont)), '\0');
    char* p = out.data();
    // Layout: five little-endian 32-bit values at bytes 0..19, eight single bytes at 20..27, the
    // face name at 28..59.
    for (std::int32_t v : {lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight}) {
        qToLittleEndian(v, p);
        p += 4;
    }
    for (std::uint8_t v : {lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision, lfClipPrecision,
                           lfQuality, lfPitchAndFamily})
        *p++ = char(v);
    std::memcpy(p, lfFaceName, sizeof lfFaceName);
    return out;
}

LogFont LogFont::FromBytes(const char* data) {
    LogFont f;
    std::int32_t* ints[] = {&f.lfHeight, &f.lfWidth, &f.lfEscapement, &f.lfOrientation, &f.lfWeight};
    for (std::int32_t* v : ints) {
        *v = qFromLittleEndian<std::int32_t>(data);
        data += 4;
    }
    std::uint8_t* bytes[] = {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet,
                             &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality, &f.lfPitchAndFamily};
    for (std::uint8_t* v : bytes)
        *v = std::uint8_t(*data++);
    // Copies all 32 name bytes, including those after the terminating zero.
    std::memcpy(f.lfFaceName, data, sizeof f.lfFaceName);
    return f;
}

bool operator==(const LogFont& a, const LogFont& b) {
    // Compares the stored bytes, so two fonts that differ only after the face name's zero are
    // unequal.
    return a.ToBytes() == b.ToBytes();
}

LogFont DefaultCellFont() {
    LogFont f;
    // 12 points are 120 tenths: 120 * 96 / 720 = 16, rounded and negated to -16.
    f.lfHeight = -int(120.0 * kScreenDpi / 720 + 0.5);
    f.lfCharSet = 1;
    f.SetFaceName(QStringLiteral("Tahoma"));
    return f;
}

QFont ToQFont(const LogFont& lf) {
    QFont font(lf.FaceName().isEmpty() ? QStringLiteral("Tahoma") : lf.FaceName());
    // Negative heights are character heights, positive ones cell heights;
    // both are taken as the pixel size. Absurd sizes from a damaged file are
    // held to a size the font engine can still measure.
    long long px = lf.lfHeight < 0 ? -static_cast<long long>(lf.lfHeight) : lf.lfHeight;
    // A zero height takes 16 pixels.
    if (px == 0)
        px = 16;
    font.setPixelSize(int(std::clamp<long long>(px, 1, 2000)));
    if (lf.lfWeight > 0)
        font.setWeight(QFont::Weight(std::clamp(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // Unshaped, one glyph a character: the CJK font's Latin shaping swaps
    // digits after letters (and pairs such as "fi") for glyphs that no
    // character maps to, which a PDF reader cannot turn back into text.
    // Measuring takes the same font, so lines break where they are drawn.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

TextMeasurer::~TextMeasurer() = default;

QPaintDevice* PageResolutionDevice() {
    // Built once on the first call; every caller shares the same static image.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // 96 / 0.0254 = 3779.5, which rounds to 3780 dots per metre.
        const int dpm = int(kScreenDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

QString CellLayoutText(const QString& text) {
    QString s = text;
    // Only one trailing break is dropped: "a\n\n" keeps one separator and lays out as two lines.
    if (s.endsWith(QLatin1String("\r\n")))
        s.chop(2);
    else if (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    s.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return s;
}

QTextOption CellTextOption(int horzAlign) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Any value other than 1 or 2 aligns left.
    option.setAlignment(horzAlign == 1 ? Qt::AlignHCenter : horzAlign == 2 ? Qt::AlignRight : Qt::AlignLeft);
    return option;
}

int BreakCellLines(QTextLayout& layout, int width, qreal lineHeight) {
    // Lines are created until createLine returns an invalid line, which happens once all the text
    // is placed.
    int lines = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines * lineHeight));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

LayoutTextMeasurer::FontEntry& LayoutTextMeasurer::entryFor(const LogFont& lf) {
    // The whole 60-byte record is the key, so fonts that differ in any byte get separate entries.
    const QByteArray key = lf.ToBytes();
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        FontEntry e;
        e.font = ToQFont(lf);
        e.lineHeight = QFontMetrics(e.font, PageResolutionDevice()).height();
        it = m_fonts.insert(key, std::move(e));
    }
    return it.value();
}

int LayoutTextMeasurer::TextHeight(const QString& text, const LogFont& lf, int width, int horzAlign) {
    FontEntry& e = entryFor(lf);
    // A zero or negative width is raised to 1 so that a layout can still be made.
    width = std::max(width, 1);
    // Width and alignment ride in the key's last characters.
    const bool cacheable = width <= 0xFFFF && horzAlign >= 0 && horzAlign <= 0xFFFF;
    QString key;
    if (cacheable) {
        key.reserve(text.size() + 3);
        // The key is three characters longer than the text, so two keys match only for the same
        // text, width and alignment.
        key.append(text).append(QChar(0)).append(QChar(char16_t(width))).append(QChar(char16_t(horzAlign)));
        const auto hit = e.heights.constFind(key);
        if (hit != e.heights.constEnd())
            return hit.value();
    }
    QTextLayout layout(CellLayoutText(text), e.font, PageResolutionDevice());
    layout.setTextOption(CellTextOption(horzAlign));
    // Only the line count matters here, so the lines are placed at offset 0. The height is the
    // count times the cached line height: 3 lines at 19 pixels give 57.
    const int height = BreakCellLines(layout, width, 0) * e.lineHeight;
    if (cacheable) {
        // A bound on the memory for reports of mostly different texts.
        if (++m_cachedHeights > 200000) {
            for (FontEntry& f : m_fonts)
                f.heights.clear();
            m_cachedHeights = 1;
        }
        e.heights.insert(key, height);
    }
    return height;
}

int LayoutTextMeasurer::LetterHeight(const LogFont& lf) {
    // Returns the cached line height from the font's metrics.
    return entryFor(lf).lineHeight;
}

namespace {
// Null selects the default measurer.
TextMeasurer* g_measurer = nullptr;
}

TextMeasurer& CurrentTextMeasurer() {
    // The default measurer is built on first use and lives until the program ends.
    static LayoutTextMeasurer layoutMeasurer;
    return g_measurer ? *g_measurer : layoutMeasurer;
}

TextMeasurer* SetTextMeasurer(TextMeasurer* measurer) {
    TextMeasurer* previous = g_measurer;
    g_measurer = measurer;
    return previous;
}

// Nested scopes must end in reverse order so that each restores the measurer it replaced.
ScopedTextMeasurer::ScopedTextMeasurer(TextMeasurer* measurer) : m_previous(SetTextMeasurer(measurer)) {}

ScopedTextMeasurer::~ScopedTextMeasurer() { SetTextMeasurer(m_previous); }

}  // namespace report
