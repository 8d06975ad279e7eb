#pragma once
// One cell of a report table: geometry in page pixels, borders, colours,
// alignment, text, picture, font and its place in a merged area.
#include "report/textmeasure.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace report {

class TReportLine;

// A rectangle as the files store it: right and bottom are exclusive edges.
struct TRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Geometry from files is outside input: sums are taken wide and held to
// 32 bits instead of overflowing.
inline std::int32_t Saturate32(long long v) {
    return std::int32_t(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
}

// A colour reference 0x00BBGGRR.
using TColor = std::int32_t;
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;

// Diagonal line bits.
enum Diagonal : std::int32_t {
    kDiagTopLeftToBottomRight = 0x1,
    kDiagTopLeftToMiddleRight = 0x2,
    kDiagTopLeftToMiddleBottom = 0x4,
    kDiagTopRightToBottomLeft = 0x100,
    kDiagTopRightToMiddleLeft = 0x200,
    kDiagTopRightToMiddleBottom = 0x400,
};

// Most text a cell carries in a file, in code page 936 bytes.
inline constexpr int kMaxCellTextBytes = 3000;

// Code page 936 bytes cut to at most maxBytes without splitting a character.
QByteArray CutGbkBytes(const QByteArray& bytes, int maxBytes);

// The stored values of a cell apart from text, format, picture, font and
// merge: what a file record restores verbatim, with no recomputation.
struct CellRecord {
    std::int32_t Inset = 5;
    std::int32_t CellIndex = -1;
    std::int32_t CellLeft = 0;
    std::int32_t CellWidth = 0;
    TRect CellRect;
    TRect TextRect;
    std::int32_t FixedHeight = 0;
    std::int32_t RequiredHeight = 0;
    std::int32_t GroupHeight = 0;
    bool LeftBorder = true;
    std::int32_t LeftBorderWidth = 1;
    bool TopBorder = true;
    std::int32_t TopBorderWidth = 1;
    bool RightBorder = true;
    std::int32_t RightBorderWidth = 1;
    bool BottomBorder = true;
    std::int32_t BottomBorderWidth = 1;
    std::int32_t Diagonals = 0;
    TColor TextColor = kBlack;
    TColor BackColor = kWhite;
    std::int32_t HorzAlign = 0;
    std::int32_t VertAlign = 1;
    bool ReadOnly = false;
    friend bool operator==(const CellRecord&, const CellRecord&) = default;
};

class TReportCell {
public:
    TReportCell();
    // Leaves no dangling merge link: a slave leaves its owner's list, an
    // owner releases its slaves' links.
    ~TReportCell();
    TReportCell(const TReportCell&) = delete;
    TReportCell& operator=(const TReportCell&) = delete;

    // --- fields ---
    std::int32_t Inset() const { return m_rec.Inset; }
    TReportLine* OwnerLine() const { return m_ownerLine; }
    TReportCell* OwnerCell() const { return m_ownerCell; }
    const QList<TReportCell*>& Slaves() const { return m_slaves; }
    std::int32_t CellIndex() const { return m_rec.CellIndex; }
    std::int32_t CellLeft() const { return m_rec.CellLeft; }
    std::int32_t CellWidth() const { return m_rec.CellWidth; }
    const TRect& CellRect() const { return m_rec.CellRect; }
    const TRect& TextRect() const { return m_rec.TextRect; }
    std::int32_t FixedHeight() const { return m_rec.FixedHeight; }
    std::int32_t RequiredHeight() const { return m_rec.RequiredHeight; }
    std::int32_t GroupHeight() const { return m_rec.GroupHeight; }
    bool LeftBorder() const { return m_rec.LeftBorder; }
    std::int32_t LeftBorderWidth() const { return m_rec.LeftBorderWidth; }
    bool TopBorder() const { return m_rec.TopBorder; }
    std::int32_t TopBorderWidth() const { return m_rec.TopBorderWidth; }
    bool RightBorder() const { return m_rec.RightBorder; }
    std::int32_t RightBorderWidth() const { return m_rec.RightBorderWidth; }
    bool BottomBorder() const { return m_rec.BottomBorder; }
    std::int32_t BottomBorderWidth() const { return m_rec.BottomBorderWidth; }
    std::int32_t Diagonals() const { return m_rec.Diagonals; }
    TColor TextColor() const { return m_rec.TextColor; }
    TColor BackColor() const { return m_rec.BackColor; }
    std::int32_t HorzAlign() const { return m_rec.HorzAlign; }
    std::int32_t VertAlign() const { return m_rec.VertAlign; }
    const QString& CellText() const { return m_text; }
    bool ReadOnly() const { return m_rec.ReadOnly; }
    const QString& DisplayFormat() const { return m_displayFormat; }
    const QImage& Picture() const { return m_picture; }
    bool HasPicture() const { return m_hasPicture; }
    const LogFont& GetLogFont() const { return m_font; }
    const CellRecord& Record() const { return m_rec; }

    // --- setters with the model's rules ---
    void SetOwnerLine(TReportLine* line);      // nullptr keeps the old line
    void SetOwnerCell(TReportCell* cell);      // the link only
    void SetCellLeft(std::int32_t x);          // then CalcCellRects
    void SetCellWidth(std::int32_t w);         // at least 10; height and rects
    void SetLeftBorder(bool on);
    void SetLeftBorderWidth(std::int32_t w);
    void SetTopBorder(bool on);
    void SetTopBorderWidth(std::int32_t w);
    void SetRightBorder(bool on);
    void SetRightBorderWidth(std::int32_t w);
    void SetBottomBorder(bool on);
    void SetBottomBorderWidth(std::int32_t w);
    void SetCellText(const QString& text);     // then CalcCellHeight
    void SetLogFont(const LogFont& font);      // then CalcCellHeight
    void SetTextColor(TColor c);
    void SetBackColor(TColor c);
    void SetReadOnly(bool readOnly);
    void SetDisplayFormat(const QString& format);

    // --- plain stores (nothing recomputed) ---
    void SetInset(std::int32_t v) { m_rec.Inset = v; }
    void SetCellIndex(std::int32_t v) { m_rec.CellIndex = v; }
    void SetFixedHeight(std::int32_t v) { m_rec.FixedHeight = v; }
    void SetRequiredHeight(std::int32_t v) { m_rec.RequiredHeight = v; }
    void SetGroupHeight(std::int32_t v) { m_rec.GroupHeight = v; }
    void SetCellRect(const TRect& r) { m_rec.CellRect = r; }
    void SetTextRect(const TRect& r) { m_rec.TextRect = r; }
    void SetDiagonals(std::int32_t v) { m_rec.Diagonals = v; }
    void SetHorzAlign(std::int32_t v) { m_rec.HorzAlign = v; }
    void SetVertAlign(std::int32_t v) { m_rec.VertAlign = v; }
    void SetPicture(const QImage& picture) { m_picture = picture; }
    void SetHasPicture(bool v) { m_hasPicture = v; }
    // Restores stored values verbatim (file readers).
    void SetRecord(const CellRecord& rec) { m_rec = rec; }
    void SetTextRaw(const QString& text) { m_text = text; }
    void SetLogFontRaw(const LogFont& font) { m_font = font; }

    // --- queries ---
    int SlaveCount() const { return int(m_slaves.size()); }
    bool IsSlave() const { return m_ownerCell != nullptr; }
    bool IsOwner() const { return !m_slaves.isEmpty(); }
    // 0 without a line, else max(RequiredHeight, FixedHeight).
    std::int32_t HeightNeeded() const;
    std::int32_t CellLineTop() const;          // 0 without a line
    std::int32_t CellLineHeight() const;       // 0 without a line

    // --- merge ---
    void AddSlave(TReportCell* cell);
    void RemoveSlave(TReportCell* cell);
    void ReleaseSlaves();
    // Inserts a slave at a position of Slaves without touching any text.
    void InsertSlave(int index, TReportCell* cell);

    // Copies layout and look (not text, format, picture, group height or
    // slaves) and joins the source's merge when it is a slave.
    void CopyCell(const TReportCell& source, bool insertMode);

    void CalcCellHeight();
    void CalcCellRects();

private:
    friend class TReportLine;
    CellRecord m_rec;
    TReportLine* m_ownerLine = nullptr;
    TReportCell* m_ownerCell = nullptr;
    QList<TReportCell*> m_slaves;
    QString m_text;
    QString m_displayFormat;
    QImage m_picture;
    bool m_hasPicture = false;
    LogFont m_font;
};

}  // namespace report
