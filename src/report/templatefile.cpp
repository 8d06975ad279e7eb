/*
 * Turns a report table into the little-endian file layout and back. SerializeReportFile walks
 * lines and cells through Writer and stores merge links as line/cell positions. ParseReportFile
 * reads the same fields in the same order through Reader, whose failures are sticky. It first
 * creates every line and cell from the count table, then fills their records, and resolves the
 * stored owner and slave positions only after all cells exist. The parsed table replaces the
 * caller's only after every check passes; the file helpers add size-bounded reading, setting the
 * app-wide paper on load, and replacement through QSaveFile on save.
 */
#include "report/templatefile.h"

#include "platform/gbk.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace report {

namespace {

// Smallest record of a cell: fixed part, empty text, font, owner pair and
// slave count (plus an empty format and the picture flag in later versions).
constexpr int kCellFixedBytes = 101;
// Adds the text length word (4), the 60-byte font, the owner pair (8) and the slave count (4) to
// the 101 fixed bytes: 177 for kMagicV1, 181 with an empty format's length word, 182 with the
// picture flag. ParseReportFile multiplies this by the cell count to refuse short files before
// creating any cell.
int minCellRecordBytes(std::uint16_t magic) {
    int n = kCellFixedBytes + 4 + int(sizeof(LogFont)) + 8 + 4;
    if (magic >= kMagicV2)
        n += 4;
    if (magic >= kMagicV3)
        n += 1;
    return n;
}

// Appends little-endian fields to one growing buffer; the call order is the file layout, so it
// must match the reads in ParseReportFile field for field.
class Writer {
public:
    void u8(std::uint8_t v) { m_out.append(char(v)); }
    void u16(std::uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        m_out.append(b, 2);
    }
    void i32(std::int32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        m_out.append(b, 4);
    }
    void rect(const TRect& r) {
        i32(r.left);
        i32(r.top);
        i32(r.right);
        i32(r.bottom);
    }
    void text(const QString& s) {
        // The text is converted to code page 936 and cut to kMaxCellTextBytes before its length is
        // written, so the length word equals the bytes that follow.
        const QByteArray bytes = CutGbkBytes(platform::ToGbk(s), kMaxCellTextBytes);
        i32(std::int32_t(bytes.size()));
        m_out.append(bytes);
    }
    void raw(const QByteArray& bytes) { m_out.append(bytes); }
    // Moves the buffer out instead of copying it; call it once, after the last field.
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

// Every read is checked against the bytes left; the first short read marks
// the whole parse as failed.
class Reader {
public:
    // Keeps a raw pointer into `bytes`, which must outlive the reader.
    explicit Reader(const QByteArray& bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

    bool ok() const { return m_ok; }
    qsizetype left() const { return m_size - m_pos; }
    // Rejects negative lengths as well as ones past the end, so a count read from the file can be
    // passed in unchecked. Once failed, every later need and read fails and reads return 0 or
    // empty values, which lets a caller read a group of fields and check ok() once.
    bool need(long long n) {
        if (!m_ok || n < 0 || n > left())
            m_ok = false;
        return m_ok;
    }
    std::uint8_t u8() { return need(1) ? std::uint8_t(m_data[m_pos++]) : 0; }
    std::uint16_t u16() {
        if (!need(2))
            return 0;
        const auto v = qFromLittleEndian<std::uint16_t>(m_data + m_pos);
        m_pos += 2;
        return v;
    }
    std::int32_t i32() {
        if (!need(4))
            return 0;
        const auto v = qFromLittleEndian<std::int32_t>(m_data + m_pos);
        m_pos += 4;
        return v;
    }
    TRect rect() {
        TRect r;
        r.left = i32();
        r.top = i32();
        r.right = i32();
        r.bottom = i32();
        return r;
    }
    QByteArray bytes(long long n) {
        if (!need(n))
            return {};
        QByteArray out(m_data + m_pos, qsizetype(n));
        m_pos += qsizetype(n);
        return out;
    }
    QString text() {
        const std::int32_t n = i32();
        // The length must lie in 0..kMaxCellTextBytes, the bound the writer cuts to; a bad length
        // fails the parse before any block is read.
        if (n < 0 || n > kMaxCellTextBytes) {
            m_ok = false;
            return {};
        }
        return platform::FromGbk(bytes(n));
    }
    // Lets bitmapLength look at header bytes without moving the position, so the whole BMP can
    // then be taken with bytes().
    const char* here() const { return m_data + m_pos; }
    void fail() { m_ok = false; }

private:
    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

constexpr long long kMaxCompressedPixels = 4096LL * 4096;
constexpr long long kMaxBitmapSide = 1LL << 20;

std::uint32_t le32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::uint16_t le16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }

// Length of the BMP file image at the reader's position: file header, info
// header, colour table and the pixel bits the info header announces.
long long bitmapLength(Reader& in) {
    // The 18 bytes cover the 14-byte file header and the info-header size word at offset 14; the
    // full info header is checked once its size is known. Returns -1 for anything that is not a
    // BMP with usable dimensions.
    if (!in.need(18))
        return -1;
    const char* p = in.here();
    if (p[0] != 'B' || p[1] != 'M')
        return -1;
    const long long infoSize = le32(p + 14);
    if (infoSize < 12 || !in.need(14 + infoSize))
        return -1;
    long long width = 0, height = 0, bitCount = 0, compression = 0, sizeImage = 0, colours = 0, entry = 4;
    // A 12-byte core header stores 16-bit width and height and 3-byte colour entries. Larger
    // headers store signed 32-bit sizes, where a negative height means the rows run top-down, plus
    // compression, image size and colour count.
    if (infoSize == 12) {
        width = le16(p + 18);
        height = le16(p + 20);
        bitCount = le16(p + 24);
        entry = 3;
    } else {
        if (infoSize < 40)
            return -1;
        width = std::int32_t(le32(p + 18));
        height = std::int32_t(le32(p + 22));
        bitCount = le16(p + 28);
        compression = le32(p + 30);
        sizeImage = le32(p + 34);
        colours = le32(p + 46);
    }
    if (width <= 0 || height == 0 || bitCount == 0 || bitCount > 32)
        return -1;
    // Example: 8 bits per pixel with no colour count gives 256 entries, which is 1024 bytes with
    // 4-byte entries.
    if (colours == 0 && bitCount <= 8)
        colours = 1LL << bitCount;
    long long table = colours * entry;
    if (infoSize == 40 && compression == 3)
        table += 12;   // the three colour masks
    const long long rows = height < 0 ? -height : height;
    if (width > kMaxBitmapSide || rows > kMaxBitmapSide)
        return -1;
    // Rows are padded to whole 4-byte words: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes a row, so 10 rows take 120 bytes. Both sides are held to 2^20 first, so the product
    // stays far inside a long long.
    const long long plainSize = (width * bitCount + 31) / 32 * 4 * rows;
    if (sizeImage == 0)
        sizeImage = plainSize;
    // Uncompressed bits must cover the announced size, so a picture never
    // takes more memory than its bytes in the file; compressed ones are held
    // to a size a page can sensibly show.
    const bool compressed = compression != 0 && compression != 3;
    if ((!compressed && sizeImage < plainSize) || (compressed && width * rows > kMaxCompressedPixels))
        return -1;
    // This is the total that readPicture requires the reader to still hold.
    return 14 + infoSize + table + sizeImage;
}

// Takes exactly the announced bytes, so the fields after the picture are read from the right
// place; a picture Qt cannot decode fails the whole parse.
bool readPicture(Reader& in, QImage& picture) {
    const long long length = bitmapLength(in);
    if (length <= 0 || !in.need(length))
        return false;
    const QByteArray bmp = in.bytes(length);
    picture = QImage::fromData(bmp, "BMP");
    return !picture.isNull();
}

// Encodes the picture as a BMP file image in memory; an empty result on failure makes the
// serializer clear the picture flag.
QByteArray bitmapImage(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        return {};
    return bytes;
}

// A cell's position as line and cell index; -1, -1 means no cell and is also what a missed hash
// lookup returns.
struct CellRef {
    std::int32_t line = -1;
    std::int32_t cell = -1;
};

// One cell's stored links, kept as positions until all cells exist, because a link can point into
// a later line.
struct PendingMerge {
    TReportCell* cell = nullptr;
    CellRef owner;
    QList<CellRef> slaves;
};

}  // namespace

// Copies the header and the line pointers; the lines stay owned by `table` and must outlive the
// content.
ReportFileContent ContentOf(const TReportTable& table) {
    ReportFileContent c;
    c.Header = table.Header;
    for (TReportLine* l : table.Lines())
        c.Lines.append(l);
    c.LinesBeforeFooter = table.LinesBeforeFooter;
    return c;
}

QByteArray SerializeReportFile(const ReportFileContent& content, const PaperSetting& paper,
                               const WriteOptions& options) {
    // Merge links are written as positions within the lines written.
    QHash<const TReportCell*, CellRef> position;
    // Positions are collected first because an owner or slave may lie in a line that is written
    // later.
    for (qsizetype l = 0; l < content.Lines.size(); ++l)
        for (int c = 0; c < content.Lines[l]->CellCount(); ++c)
            position.insert(content.Lines[l]->Cell(c), CellRef{std::int32_t(l), c});

    Writer out;
    const TableHeader& h = content.Header;
    out.u16(kMagicV3);
    // Zoom slot; the header's own zoom is not written.
    out.i32(100);
    out.i32(h.PageWidthPx);
    out.i32(h.PageHeightPx);
    out.i32(h.LeftMarginPx);
    out.i32(h.TopMarginPx);
    out.i32(h.RightMarginPx);
    out.i32(h.BottomMarginPx);
    out.i32(h.LeftMarginMm);
    out.i32(h.TopMarginMm);
    out.i32(h.RightMarginMm);
    out.i32(h.BottomMarginMm);
    out.u8(h.Flag);
    out.i32(h.RowsPerPage);
    out.i32(h.Reserved);
    // All cell counts come before any line record, so the reader can check the file size and
    // create every cell before filling any.
    out.i32(std::int32_t(content.Lines.size()));
    for (const TReportLine* line : content.Lines)
        out.i32(line->CellCount());

    for (const TReportLine* line : content.Lines) {
        out.i32(line->LineIndex());
        out.i32(line->MinHeight());
        out.i32(line->DragHeight());
        out.i32(line->LineTop());
        out.rect(line->LineRect());
        for (int c = 0; c < line->CellCount(); ++c) {
            const TReportCell& cell = *line->Cell(c);
            const CellRecord& r = cell.Record();
            out.i32(r.Inset);
            out.i32(r.CellIndex);
            out.i32(r.CellLeft);
            out.i32(r.CellWidth);
            out.rect(r.CellRect);
            out.rect(r.TextRect);
            out.i32(r.FixedHeight);
            out.i32(r.RequiredHeight);
            out.i32(r.GroupHeight);
            out.u8(r.LeftBorder ? 1 : 0);
            out.i32(r.LeftBorderWidth);
            out.u8(r.TopBorder ? 1 : 0);
            out.i32(r.TopBorderWidth);
            out.u8(r.RightBorder ? 1 : 0);
            out.i32(r.RightBorderWidth);
            out.u8(r.BottomBorder ? 1 : 0);
            out.i32(r.BottomBorderWidth);
            out.i32(r.Diagonals);
            out.i32(r.TextColor);
            out.i32(r.BackColor);
            out.i32(r.HorzAlign);
            out.i32(r.VertAlign);
            out.u8(r.ReadOnly ? 1 : 0);
            out.text(options.CellText ? options.CellText(cell) : cell.CellText());
            out.text(options.EmptyDisplayFormats ? QString() : cell.DisplayFormat());
            // A flag without a picture that can be stored would leave an
            // unreadable file: such a cell is written without its picture.
            const QByteArray bmp = cell.HasPicture() ? bitmapImage(cell.Picture()) : QByteArray();
            out.u8(bmp.isEmpty() ? 0 : 1);
            out.raw(bmp);
            out.raw(cell.GetLogFont().ToBytes());
            // An owner outside the written lines is absent from `position`; value() then gives -1,
            // -1, which is written as no owner.
            const CellRef owner = cell.OwnerCell() ? position.value(cell.OwnerCell()) : CellRef{};
            out.i32(owner.line);
            out.i32(owner.cell);
            QList<CellRef> slaves;
            for (const TReportCell* s : cell.Slaves())
                if (position.contains(s))
                    slaves.append(position.value(s));
            out.i32(std::int32_t(slaves.size()));
            for (const CellRef& s : slaves) {
                out.i32(s.line);
                out.i32(s.cell);
            }
        }
    }

    // Trailer: four paper values and LinesBeforeFooter, the 20 bytes of kTrailerBytes.
    out.i32(paper.PaperSize);
    out.i32(paper.Orientation);
    out.i32(paper.PaperLength);
    out.i32(paper.PaperWidth);
    out.i32(content.LinesBeforeFooter);
    return out.take();
}

// The new table is built in `fresh` and swapped in at the end, so every early return leaves
// `table` as it was.
bool ParseReportFile(const QByteArray& bytes, TReportTable& table, ReportFileExtras* extras) {
    Reader in(bytes);
    const std::uint16_t magic = in.u16();
    if (!in.ok() || (magic != kMagicV1 && magic != kMagicV2 && magic != kMagicV3))
        return false;

    TReportTable fresh;
    TableHeader& h = fresh.Header;
    h.Zoom = in.i32();
    h.PageWidthPx = in.i32();
    h.PageHeightPx = in.i32();
    h.LeftMarginPx = in.i32();
    h.TopMarginPx = in.i32();
    h.RightMarginPx = in.i32();
    h.BottomMarginPx = in.i32();
    h.LeftMarginMm = in.i32();
    h.TopMarginMm = in.i32();
    h.RightMarginMm = in.i32();
    h.BottomMarginMm = in.i32();
    h.Flag = in.u8();
    h.RowsPerPage = in.i32();
    h.Reserved = in.i32();
    // Each line needs its 4-byte cell count and its 32-byte record, plus the 20-byte trailer at
    // the end: 10 lines need at least 380 bytes after this count.
    const std::int32_t lineCount = in.i32();
    // Counts are held against the bytes left before anything is allocated.
    if (!in.ok() || lineCount < 0 ||
        (4LL + kLineRecordBytes) * lineCount + kTrailerBytes > in.left())
        return false;

    QList<std::int32_t> cellCounts;
    cellCounts.reserve(lineCount);
    long long totalCells = 0;
    for (int l = 0; l < lineCount; ++l) {
        const std::int32_t n = in.i32();
        if (!in.ok() || n <= 0)   // the model never holds a line without cells
            return false;
        cellCounts.append(n);
        totalCells += n;
    }
    // With all counts known, the check is repeated with each cell's minimum record: 2 lines of 3
    // cells in a kMagicV3 file need 2 * 32 + 6 * 182 + 20 = 1176 bytes. totalCells is a long long,
    // so the summed counts cannot overflow.
    if (1LL * kLineRecordBytes * lineCount + totalCells * minCellRecordBytes(magic) + kTrailerBytes > in.left())
        return false;

    // Every cell is created before any is read, so merge positions can be resolved against the
    // finished grid.
    for (std::int32_t n : cellCounts) {
        TReportLine* line = fresh.AddLine();
        for (int c = 0; c < n; ++c)
            line->AddCell();
    }

    QList<PendingMerge> merges;
    // The loops stop at the first failed read; the ok() check after the trailer turns that into a
    // refusal.
    for (int l = 0; l < lineCount && in.ok(); ++l) {
        TReportLine* line = fresh.Line(l);
        line->SetLineIndex(in.i32());
        line->SetMinHeight(in.i32());
        line->SetDragHeight(in.i32());
        line->SetLineTopRaw(in.i32());
        line->SetLineRect(in.rect());
        for (int c = 0; c < line->CellCount() && in.ok(); ++c) {
            TReportCell* cell = line->Cell(c);
            CellRecord r;
            r.Inset = in.i32();
            r.CellIndex = in.i32();
            r.CellLeft = in.i32();
            r.CellWidth = in.i32();
            r.CellRect = in.rect();
            r.TextRect = in.rect();
            r.FixedHeight = in.i32();
            r.RequiredHeight = in.i32();
            r.GroupHeight = in.i32();
            r.LeftBorder = in.u8() != 0;
            r.LeftBorderWidth = in.i32();
            r.TopBorder = in.u8() != 0;
            r.TopBorderWidth = in.i32();
            r.RightBorder = in.u8() != 0;
            r.RightBorderWidth = in.i32();
            r.BottomBorder = in.u8() != 0;
            r.BottomBorderWidth = in.i32();
            r.Diagonals = in.i32();
            r.TextColor = in.i32();
            r.BackColor = in.i32();
            r.HorzAlign = in.i32();
            r.VertAlign = in.i32();
            r.ReadOnly = in.u8() != 0;
            cell->SetRecord(r);
            cell->SetTextRaw(in.text());
            // kMagicV1 files store no format, so none is set here.
            if (magic >= kMagicV2)
                cell->SetDisplayFormat(in.text());
            if (magic >= kMagicV3 && in.u8() != 0) {
                QImage picture;
                if (!readPicture(in, picture))
                    return false;
                cell->SetPicture(picture);
                cell->SetHasPicture(true);
            }
            // FromBytes reads 60 bytes without bounds, so their presence is checked first.
            if (!in.need(sizeof(LogFont)))
                return false;
            cell->SetLogFontRaw(LogFont::FromBytes(in.bytes(sizeof(LogFont)).constData()));
            PendingMerge m;
            m.cell = cell;
            m.owner.line = in.i32();
            m.owner.cell = in.i32();
            const std::int32_t k = in.i32();
            // Each slave reference takes 8 bytes, so k is held to the bytes left before any
            // reference is read.
            if (!in.ok() || k < 0 || 8LL * k > in.left())
                return false;
            for (int s = 0; s < k; ++s) {
                CellRef ref;
                ref.line = in.i32();
                ref.cell = in.i32();
                m.slaves.append(ref);
            }
            // Cells with neither an owner nor slaves are not kept.
            if ((m.owner.line >= 0 && m.owner.cell >= 0) || !m.slaves.isEmpty())
                merges.append(m);
        }
    }
    PaperSetting paper;
    paper.PaperSize = in.i32();
    paper.Orientation = in.i32();
    paper.PaperLength = in.i32();
    paper.PaperWidth = in.i32();
    fresh.LinesBeforeFooter = in.i32();
    if (!in.ok())
        return false;

    // Both sides of every merge link must name existing cells and agree:
    // an owner lists exactly the cells that name it, and no owner is itself
    // a slave, so the heights of a merged area can be worked out.
    QHash<TReportCell*, TReportCell*> ownerOf;
    // Every cell that names an owner must name an existing cell other than itself; ownerOf then
    // maps each slave to its owner.
    for (const PendingMerge& m : std::as_const(merges)) {
        if (m.owner.line < 0 || m.owner.cell < 0)
            continue;
        TReportCell* owner = fresh.CellAt(m.owner.line, m.owner.cell);
        if (!owner || owner == m.cell)
            return false;
        ownerOf.insert(m.cell, owner);
    }
    QHash<TReportCell*, QList<TReportCell*>> slavesOf;
    qsizetype links = 0;
    for (const PendingMerge& m : std::as_const(merges)) {
        QList<TReportCell*> slaves;
        for (const CellRef& ref : m.slaves) {
            TReportCell* slave = fresh.CellAt(ref.line, ref.cell);
            // Example: if A lists B but B names C as its owner, ownerOf.value(B) is C and the file
            // is refused.
            if (!slave || slaves.contains(slave) || ownerOf.value(slave) != m.cell || ownerOf.contains(m.cell))
                return false;
            slaves.append(slave);
        }
        links += slaves.size();
        if (!slaves.isEmpty())
            slavesOf.insert(m.cell, slaves);
    }
    // Each accepted slave is counted once, under its single owner, so equality means no cell names
    // an owner that does not list it. Example: B names A but A lists nothing gives 0 links against
    // 1 entry.
    if (links != ownerOf.size())
        return false;
    for (auto it = slavesOf.cbegin(); it != slavesOf.cend(); ++it)
        for (TReportCell* slave : it.value())
            it.key()->InsertSlave(it.key()->SlaveCount(), slave);

    // Layout runs on the complete, linked table before the swap.
    fresh.Layout();
    table.Swap(fresh);
    if (extras) {
        extras->Paper = paper;
        extras->Magic = magic;
    }
    return true;
}

bool ReadReportFileBytes(const QString& fileName, QByteArray& bytes) {
    QFile file(fileName);
    // The reported size is checked first, so a large file is refused without being loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxReportFileBytes)
        return false;
    // Read one byte past the bound: a device or pipe reports no size.
    QByteArray read = file.read(kMaxReportFileBytes + 1);
    if (file.error() != QFileDevice::NoError || read.size() > kMaxReportFileBytes)
        return false;
    bytes = std::move(read);
    return true;
}

bool LoadTemplateFile(const QString& fileName, TReportTable& table, QString* error) {
    QByteArray bytes;
    ReportFileExtras extras;
    // A read failure and a parse failure give the same message.
    if (!ReadReportFileBytes(fileName, bytes) || !ParseReportFile(bytes, table, &extras)) {
        if (error)
            *error = kOpenFileError;
        return false;
    }
    // The paper setting changes only after a successful parse.
    SetCurrentPaper(extras.Paper);
    return true;
}

bool SaveReportFile(const QString& fileName, const ReportFileContent& content, const WriteOptions& options,
                    QString* error) {
    // The paper values come from the app-wide setting, not from `content`.
    const QByteArray bytes = SerializeReportFile(content, CurrentPaper(), options);
    QSaveFile file(fileName);
    // Templates and designer files carry the firm's details: owner-only, also
    // where an existing file was readable by others.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("无法保存文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool SaveTemplateFile(const QString& fileName, const TReportTable& table, QString* error) {
    // Default options: each cell's own text and display format are written.
    return SaveReportFile(fileName, ContentOf(table), {}, error);
}

}  // namespace report
