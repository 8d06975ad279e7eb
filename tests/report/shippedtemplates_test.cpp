// The shipped document templates carry the heights their cells need in the
// fonts the program draws them with.
#include "platform/localisation.h"
#include "report/reporttable.h"
#include "report/templatefile.h"
#include "report/textmeasure.h"
#include "report/workingtemplates.h"
#include "support/pdfprint.h"

#include <gtest/gtest.h>

#include <QFont>

using namespace report;

namespace {

TEST(ShippedTemplates, StoredCellHeightsFitTheProgramsFonts) {
    // The program's own font substitutions, undone afterwards for the tests
    // that share this process.
    platform::installFontSubstitutions();
    struct Undo {
        ~Undo() {
            for (const QString& face : QFont::substitutions())
                QFont::removeSubstitutions(face);
        }
    } undo;
    LayoutTextMeasurer measurer;
    ScopedTextMeasurer use(&measurer);

    for (const QString& name : DocumentTemplateNames()) {
        TReportTable table;
        ASSERT_TRUE(LoadTemplateFile(testsupport::shippedTemplates() + name, table)) << qPrintable(name);
        for (int i = 0; i < table.LineCount(); ++i) {
            TReportLine* line = table.Line(i);
            for (int c = 0; c < line->CellCount(); ++c) {
                TReportCell* cell = line->Cell(c);
                if (cell->IsSlave() || !cell->Slaves().isEmpty())
                    continue;
                const std::int32_t stored = cell->RequiredHeight();
                cell->CalcCellHeight();
                EXPECT_EQ(stored, cell->RequiredHeight())
                    << qPrintable(name) << " line " << i << " cell " << c << ": " << qPrintable(cell->CellText());
            }
        }
    }
}

}  // namespace
