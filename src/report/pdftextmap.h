#pragma once
// The text of PDF print jobs, as a reader extracts it.
//
// Qt's PDF writer gives every glyph of a font the lowest code point of the
// BMP that the font maps to it. CJK fonts map one glyph to an ideograph and
// to its Kangxi or supplement radical (日 and ⽇), to the space and to the
// tab, so the lower, wrong one comes out; glyphs that only a code point
// above the BMP reaches come out as nothing. A job therefore notes which
// character every glyph it draws stood for, and when it ends the fonts'
// character maps are written anew from those notes, as an incremental
// update appended to the file.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>

class QPrinter;
class QTextLayout;

namespace report {

// The glyphs a job drew, font by font, in the order they were first drawn,
// and the character each one was first drawn for.
class DrawnGlyphs {
public:
    struct Font {
        QRawFont raw;
        QList<quint32> order;            // every glyph once, first drawn first
        QSet<quint32> ordered;            // the glyphs in order
        QHash<quint32, char32_t> chars;  // glyph -> the character it stood for
    };

    // Notes the glyphs of a laid-out text, as QTextLayout::draw draws them.
    void Note(const QTextLayout& layout);
    // Keyed by the font's PostScript name, the name the PDF calls it by.
    const QHash<QByteArray, Font>& Fonts() const { return m_fonts; }

private:
    QHash<QByteArray, Font> m_fonts;
    QHash<QRawFont, QByteArray> m_names;  // the name of each font met
};

// The notes of the job running now; nullptr when no PDF job runs.
DrawnGlyphs* CurrentDrawnGlyphs();

// One PDF print job's notes: active from construction when the printer
// writes a PDF file, until Finish() (or the end of the object). Finish()
// after QPainter::end() writes the character maps into the file.
class PdfTextJob {
public:
    explicit PdfTextJob(const QPrinter& printer);
    ~PdfTextJob();
    PdfTextJob(const PdfTextJob&) = delete;
    PdfTextJob& operator=(const PdfTextJob&) = delete;

    // True when the maps were written or nothing needed writing.
    bool Finish();

private:
    QString m_file;
    DrawnGlyphs m_glyphs;
    DrawnGlyphs* m_previous = nullptr;
    bool m_active = false;
};

// Appends to a PDF written by Qt a new character map for each font whose
// glyphs were noted. False, leaving the file as it was, when the file is
// not laid out as Qt writes it.
bool WriteDrawnTextMaps(const QString& pdfFile, const DrawnGlyphs& glyphs);

}  // namespace report
