#pragma once
// The app-wide paper setting (the printer's paper size, orientation, length
// and width, kept verbatim as template files store them) and the page size
// the report controls share.
#include <QPageLayout>
#include <QPageSize>
#include <cstdint>

namespace report {

struct PaperSetting {
    std::int32_t PaperSize = 9;       // DEVMODE dmPaperSize (9: A4)
    std::int32_t Orientation = 1;     // 1 portrait, 2 landscape
    std::int32_t PaperLength = 2970;  // tenths of a millimetre
    std::int32_t PaperWidth = 2100;   // tenths of a millimetre
    friend bool operator==(const PaperSetting&, const PaperSetting&) = default;

    // The Qt page size: the known paper sizes by number, anything else from
    // length and width.
    QPageSize ToQPageSize() const;
    QPageLayout::Orientation ToQOrientation() const;
};

// The current setting; reading a template or page file replaces it.
PaperSetting CurrentPaper();
void SetCurrentPaper(const PaperSetting& paper);

// Page size in page pixels shared by every report control; width 0 means none.
struct PageSize {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};
PageSize& PageSizeCache();
// True when the last page-size computation found no printer.
bool& NoPrinter();

// Millimetres to page pixels: Trunc(mm * 96 / 25 + 0.5) (divisor 25, as the
// stored margins were always converted).
std::int32_t MmToPagePixels(std::int32_t mm);

}  // namespace report
