/*
 * Converts stored paper numbers into Qt page values, and holds as process-wide state the current
 * paper, the shared page-size cache and the no-printer flag.
 */
#include "report/papersettings.h"

#include <QSizeF>
#include <cmath>

namespace report {

QPageSize PaperSetting::ToQPageSize() const {
    switch (PaperSize) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 7: return QPageSize(QPageSize::Executive);
    case 8: return QPageSize(QPageSize::A3);
    case 9: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::JisB4);
    case 13: return QPageSize(QPageSize::JisB5);
    default: break;
    }
    // A custom 1000 × 1500 setting becomes a 100 × 150 mm page. A zero or negative side falls back
    // to A4.
    if (PaperWidth > 0 && PaperLength > 0)
        return QPageSize(QSizeF(PaperWidth / 10.0, PaperLength / 10.0), QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
}

QPageLayout::Orientation PaperSetting::ToQOrientation() const {
    return Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

namespace {
PaperSetting g_paper;
}

PaperSetting CurrentPaper() { return g_paper; }

void SetCurrentPaper(const PaperSetting& paper) { g_paper = paper; }

PageSize& PageSizeCache() {
    static PageSize cache;
    return cache;
}

bool& NoPrinter() {
    static bool noPrinter = false;
    return noPrinter;
}

std::int32_t MmToPagePixels(std::int32_t mm) {
    // Adding 0.5 before truncating rounds positive values: 10 mm gives 38.4 + 0.5 = 38.9, so 38.
    return std::int32_t(std::trunc(double(mm) * 96 / 25 + 0.5));
}

}  // namespace report
