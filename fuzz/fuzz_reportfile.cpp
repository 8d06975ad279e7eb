// Fuzz target for the reader of template and page files (both share one
// layout and one reader): any bytes must be refused cleanly or give a table
// that can be written and read again, and whose merges the model can work on.
#include "guiapp.h"
#include "report/reportline.h"
#include "report/reporttable.h"
#include "report/templatefile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ensureGuiApplication("fuzz_reportfile");
    const QByteArray bytes = fuzz::inputBytes(data, size);
    report::TReportTable table;
    report::ReportFileExtras extras;
    if (!report::ParseReportFile(bytes, table, &extras))
        return 0;

    // What was read is written as a file that reads again.
    const QByteArray again = report::SerializeReportFile(report::ContentOf(table), extras.Paper);
    report::TReportTable back;
    if (!report::ParseReportFile(again, back) || back.LineCount() != table.LineCount())
        std::abort();

    // Copies of every line join the merges of the cells they copy; freeing
    // them, releasing a merge and laying out again must stay sound.
    {
        report::TReportLine copies[4];
        for (int i = 0; i < table.LineCount() && i < 4; ++i)
            copies[i].CopyLine(*table.Line(i), i % 2 == 0);
        table.Layout();
    }
    for (int l = 0; l < table.LineCount(); ++l) {
        report::TReportCell* cell = table.Line(l)->Cell(0);
        if (cell->IsOwner()) {
            cell->ReleaseSlaves();
            break;
        }
    }
    if (table.LineCount() > 1)
        table.TakeLine(0).reset();
    table.Layout();
    return 0;
}
