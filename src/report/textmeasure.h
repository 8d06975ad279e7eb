#pragma once
// Fonts of report cells and the measuring of cell text.
//
// Cells store their font as the 60-byte LOGFONTA record that template files
// carry; text is measured through an interface so that tests can replace the
// font machinery with exact numbers.
#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <cstddef>
#include <cstdint>

namespace report {

// Page pixels are screen pixels at a fixed 96 per inch.
inline constexpr int kScreenDpi = 96;

// Natural alignment gives exactly the 60 stored bytes, with no padding.
struct LogFont {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};

    // Face name decoded from code page 936, up to the first zero byte.
    QString FaceName() const;
    // Stores the name in code page 936, cut so that a terminating zero fits.
    void SetFaceName(const QString& name);

    QByteArray ToBytes() const;                          // the 60 stored bytes
    static LogFont FromBytes(const char* data);          // data holds 60 bytes

    friend bool operator==(const LogFont& a, const LogFont& b);
};
static_assert(sizeof(LogFont) == 60 && offsetof(LogFont, lfFaceName) == 28, "LOGFONTA is 60 bytes");

// The font of a new cell: "Tahoma", 12 points at the screen resolution
// (-16 at 96 per inch), DEFAULT_CHARSET, everything else 0.
LogFont DefaultCellFont();

// A Qt font for drawing and measuring; the pixel size follows lfHeight; the
// text is not shaped (no ligatures, no kerning, no substituted glyphs).
QFont ToQFont(const LogFont& font);

// A paint device at the page resolution: text measured and drawn through it
// breaks lines at the same places on screen and on paper.
QPaintDevice* PageResolutionDevice();

// Cell text ready for QTextLayout: CR LF, LF and CR become line separators,
// and a trailing line break starts no line of its own.
QString CellLayoutText(const QString& text);

// Word wrap (inside words wider than a line too) and the horizontal
// alignment 0 left, 1 centre, 2 right.
QTextOption CellTextOption(int horzAlign);

// Breaks a cell's laid-out text into lines `width` pixels wide, each placed
// `lineHeight` below the one before; returns the number of lines. Measuring
// and drawing both break lines here, so they cannot come apart.
int BreakCellLines(QTextLayout& layout, int width, qreal lineHeight);

class TextMeasurer {
public:
    virtual ~TextMeasurer();
    // Height of text broken into lines of at most `width` pixels, breaking at
    // words and inside words that are wider than a line; line breaks (CR LF,
    // LF) in the text start new lines. horzAlign: 0 left, 1 centre, 2 right.
    // A trailing line break adds no line. 0 or less for nothing measurable.
    virtual int TextHeight(const QString& text, const LogFont& font, int width, int horzAlign) = 0;
    // Height of one line of the letter "A" in the font.
    virtual int LetterHeight(const LogFont& font) = 0;
};

// Word wrap through QTextLayout at 96 pixels per inch. Page building asks
// for the same few fonts and many repeated texts (units, models, names)
// row after row, so the fonts and the heights already worked out are kept.
class LayoutTextMeasurer : public TextMeasurer {
public:
    int TextHeight(const QString& text, const LogFont& font, int width, int horzAlign) override;
    int LetterHeight(const LogFont& font) override;

private:
    struct FontEntry {
        QFont font;
        int lineHeight = 0;
        QHash<QString, int> heights;  // text + width + alignment -> height
    };
    FontEntry& entryFor(const LogFont& lf);

    QHash<QByteArray, FontEntry> m_fonts;
    int m_cachedHeights = 0;
};

// The measurer every cell uses; a LayoutTextMeasurer unless replaced.
TextMeasurer& CurrentTextMeasurer();
// Replaces the measurer (not owned); nullptr restores the default one.
// Returns the one installed before (nullptr for the default).
TextMeasurer* SetTextMeasurer(TextMeasurer* measurer);

// Installs a measurer for the lifetime of the object (tests).
class ScopedTextMeasurer {
public:
    explicit ScopedTextMeasurer(TextMeasurer* measurer);
    ~ScopedTextMeasurer();
    ScopedTextMeasurer(const ScopedTextMeasurer&) = delete;
    ScopedTextMeasurer& operator=(const ScopedTextMeasurer&) = delete;

private:
    TextMeasurer* m_previous;
};

}  // namespace report
