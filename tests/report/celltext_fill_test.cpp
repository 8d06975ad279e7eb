// Filling one page cell from its template cell.
#include "report/celltext.h"
#include "report/dataset.h"
#include "report/reportline.h"

#include "runtime_testkit.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

using namespace report;

class CellTextFill : public ::testing::Test {
protected:
    void SetUp() override {
        qx.setFields({"客户", "数量", "图"}, {FieldKind::Text, FieldKind::Number, FieldKind::Blob});
        qx.appendRow({"甲公司", 3.5, QVariant()});
        other.setFields({"数量"}, {FieldKind::Number});
        other.appendRow({99});
        // Only upper-case names match here, yet "@ qx . 客户" resolves. Dataset names therefore
        // reach this lookup trimmed and upper-cased.
        context.FindDataset = [this](const QString& name) -> Dataset* {
            return name == "QX" ? &qx : name == "OTHER" ? &other : nullptr;
        };
        context.Variables = &variables;
        context.Merges = &merges;
    }
    TReportCell* templateCell(const QString& text, const QString& format = {}) {
        TReportCell* c = templateLine.AddCell();
        c->SetCellWidth(120);
        c->SetCellText(text);
        c->SetDisplayFormat(format);
        return c;
    }
    // Each call adds a fresh cell to pageLine and a fresh template cell to templateLine, so cells
    // from earlier calls stay alive. The detail dataset defaults to qx.
    QString fill(const QString& text, const QString& format = {}, Dataset* detail = nullptr) {
        TReportCell* page = pageLine.AddCell();
        FillCell(page, templateCell(text, format), detail ? detail : &qx, false, context);
        return page->CellText();
    }

    // Each measured text line counts as 36 pixels, which the height check in
    // CopiesTheLookAndMeasuresAfresh adds to 2 and the borders.
    runtimetest::FixedMeasurer measurer{36};
    ScopedTextMeasurer scopedMeasurer{&measurer};
    MemoryDataset qx, other;
    // The variable read by the backtick references.
    QList<TVarTableItem> variables{{"客户", "乙公司"}};
    MergeTable merges;
    FillContext context;
    TReportLine templateLine, pageLine;
};

TEST_F(CellTextFill, ReferencesVariablesAndPlainTexts) {
    EXPECT_EQ(fill("#QX.数量"), "3.5");
    EXPECT_EQ(fill("#OTHER.数量"), "3.5");  // "#" always reads the detail dataset
    EXPECT_EQ(fill("@ qx . 客户"), "甲公司");
    // "@" names the dataset to read, and the cell's display format shapes the value.
    EXPECT_EQ(fill("@other.数量", "0.00"), "99.00");
    EXPECT_EQ(fill("`客户"), "乙公司");
    // An unknown variable gives an empty text.
    EXPECT_EQ(fill("`nobody"), "");
    // Backtick names of this summary and page kind are kept exactly as written by FillCell.
    EXPECT_EQ(fill("`SUMMARY"), "`SUMMARY");
    EXPECT_EQ(fill("`SumPage(1)"), "`SumPage(1)");
    EXPECT_EQ(fill("`pagenum/"), "`pagenum/");
    EXPECT_EQ(fill("单价"), "单价");
    EXPECT_EQ(fill(""), "");
}

TEST_F(CellTextFill, CopiesTheLookAndMeasuresAfresh) {
    TReportCell* t = templateCell("#qx.客户", "0.00");
    t->SetCellLeft(30);
    t->SetLeftBorder(false);
    t->SetBottomBorderWidth(3);
    t->SetHorzAlign(2);
    t->SetVertAlign(0);
    t->SetBackColor(13883868);
    t->SetDiagonals(kDiagTopLeftToBottomRight);
    t->SetReadOnly(true);
    LogFont font = DefaultCellFont();
    font.SetFaceName("宋体");
    t->SetLogFont(font);
    t->SetCellRect({1, 2, 3, 4});

    TReportCell* page = pageLine.AddCell();
    FillCell(page, t, &qx, false, context);
    EXPECT_EQ(page->CellLeft(), 30);
    EXPECT_EQ(page->CellWidth(), 120);
    EXPECT_FALSE(page->LeftBorder());
    EXPECT_EQ(page->BottomBorderWidth(), 3);
    EXPECT_EQ(page->HorzAlign(), 2);
    EXPECT_EQ(page->VertAlign(), 0);
    EXPECT_EQ(page->BackColor(), 13883868);
    EXPECT_EQ(page->Diagonals(), kDiagTopLeftToBottomRight);
    // ReadOnly is the one flag here that the page cell does not take over.
    EXPECT_FALSE(page->ReadOnly());
    EXPECT_EQ(page->DisplayFormat(), "0.00");
    EXPECT_EQ(page->GetLogFont().FaceName(), "宋体");
    // The template's rectangle is not copied; the page cell starts with an empty one.
    EXPECT_EQ(page->CellRect(), TRect{});
    // The height is measured again: 36 for the line, 2, a 1-pixel top border and the 3-pixel
    // bottom border.
    EXPECT_EQ(page->RequiredHeight(), 36 + 2 + 1 + 3);

    TReportCell* blank = pageLine.AddCell();
    // true leaves the text empty but still copies the look, format included.
    FillCell(blank, t, &qx, true, context);
    EXPECT_EQ(blank->CellText(), "");
    EXPECT_EQ(blank->DisplayFormat(), "0.00");
}

TEST_F(CellTextFill, MissingDatasetOrFieldIsAnError) {
    for (const char* text : {"@nobody.客户", "@qx.无此字段", "#qx.无此字段", "#qx"}) {
        try {
            fill(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const ReportError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    try {
        fill("@nobody.客户");
    } catch (const ReportError& e) {
        // The message names the missing dataset in upper case.
        EXPECT_TRUE(e.message().contains("NOBODY"));
    }
}

TEST_F(CellTextFill, BlobFieldBecomesThePicture) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    MemoryDataset pics({"图"}, {FieldKind::Blob});
    pics.appendRow({bytes});
    pics.appendRow({QVariant()});
    // FillCell reads the current row, so the cursor is set to the picture row first.
    pics.first();

    TReportCell* page = pageLine.AddCell();
    FillCell(page, templateCell("#p.图"), &pics, false, context);
    EXPECT_TRUE(page->HasPicture());
    EXPECT_EQ(page->Picture().size(), QSize(4, 3));
    // A picture cell shows no text.
    EXPECT_EQ(page->CellText(), "");

    // The second row's blob is null, so no picture is set.
    pics.next();
    TReportCell* empty = pageLine.AddCell();
    FillCell(empty, templateCell("#p.图"), &pics, false, context);
    EXPECT_FALSE(empty->HasPicture());
}

TEST_F(CellTextFill, EveryDetailLineGetsItsOwnMergeGroup) {
    // Template: owner in line A, its slave in line B.
    TReportLine lineA, lineB;
    TReportCell* owner = lineA.AddCell();
    owner->SetCellWidth(100);
    owner->SetCellText("上");
    TReportCell* slave = lineB.AddCell();
    slave->SetCellWidth(100);
    owner->AddSlave(slave);
    ASSERT_TRUE(owner->IsOwner());

    TReportLine pageA1, pageB1, pageA2, pageB2;
    TReportCell* a1 = pageA1.AddCell();
    // Each fill of the owner registers its new page cell in merges, and each later slave fill
    // joins the owner's most recent page cell, so a2 starts a second group.
    FillCell(a1, owner, &qx, false, context);
    TReportCell* b1 = pageB1.AddCell();
    FillCell(b1, slave, &qx, false, context);
    TReportCell* a2 = pageA2.AddCell();
    FillCell(a2, owner, &qx, false, context);
    TReportCell* b2 = pageB2.AddCell();
    FillCell(b2, slave, &qx, false, context);

    EXPECT_EQ(b1->OwnerCell(), a1);
    EXPECT_EQ(b2->OwnerCell(), a2);
    EXPECT_EQ(a1->Slaves(), QList<TReportCell*>{b1});
    EXPECT_EQ(a2->Slaves(), QList<TReportCell*>{b2});

    // A freed page line is forgotten, so no later slave joins a freed cell.
    merges.ForgetLine(pageA2);
    // After the line is forgotten, the template owner maps to no page cell.
    EXPECT_EQ(merges.PageCellOf(owner), nullptr);
}
