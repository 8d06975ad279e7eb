// The preview window over built pages: paging, page text, zoom limits and
// the fit rule, and the report control's sizes and painting.
#include "report/marginform.h"
#include "report/preview.h"
#include "report/printing.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"
#include "report/templatefile.h"
#include "runtime_testkit.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

using namespace report;

namespace {

struct Seen {
    int pageCount = 0;
    QStringList texts;
    QList<bool> prev, next, first, last;
    QString pageFile;
    int zoom = 0;
    int controlWidth = 0;
};

void note(Seen& s, TPreviewForm& f) {
    s.texts << f.PageText();
    s.prev << f.PrevPageBtn->isEnabled();
    s.first << f.But1->isEnabled();
    s.next << f.NextPageBtn->isEnabled();
    s.last << f.But2->isEnabled();
}

class ReportPreview : public runtimetest::RecordReportTest {
protected:
    void SetUp() override { InstallReportWindows(); }
    void TearDown() override {
        SetPreviewTestHook({});
        RecordReportTest::TearDown();
    }
};

TEST_F(ReportPreview, PagesThroughTheBuiltPagesAndDropsThemOnClose) {
    load(3, 700);
    Seen seen;
    SetPreviewTestHook([&](TPreviewForm& f) {
        seen.pageCount = f.PageCount();
        seen.pageFile = rt.PageFileName(2);
        note(seen, f);
        f.NextPageBtnClick();
        note(seen, f);
        EXPECT_EQ(f.ReportControl()->Table().CellAt(1, 0)->CellText(), QStringLiteral("record2"));
        f.But2Click();
        note(seen, f);
        f.NextPageBtnClick();  // nothing past the last page
        note(seen, f);
        f.But1Click();
        note(seen, f);
        EXPECT_EQ(f.ReportControl()->Table().CellAt(1, 0)->CellText(), QStringLiteral("record1"));
        EXPECT_EQ(f.ReportControl()->Table().CellAt(2, 0)->CellText(), QStringLiteral("第 1/3 页"));
    });
    rt.PreviewReport(true);
    EXPECT_TRUE(runtimetest::MessageRecorder::texts().isEmpty());
    EXPECT_EQ(seen.pageCount, 3);
    EXPECT_EQ(seen.texts, (QStringList{"第1／3页", "第2／3页", "第3／3页", "第3／3页", "第1／3页"}));
    EXPECT_EQ(seen.prev, (QList<bool>{false, true, true, true, false}));
    EXPECT_EQ(seen.first, (QList<bool>{false, true, true, true, false}));
    EXPECT_EQ(seen.next, (QList<bool>{true, true, false, false, true}));
    EXPECT_EQ(seen.last, (QList<bool>{true, true, false, false, true}));
    EXPECT_FALSE(seen.pageFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(seen.pageFile));
    EXPECT_FALSE(rt.HasDatasets());
}

TEST_F(ReportPreview, OnePageReportKeepsNextAndLastEnabledButStays) {
    load(1, 30);
    Seen seen;
    SetPreviewTestHook([&](TPreviewForm& f) {
        note(seen, f);
        f.NextPageBtnClick();
        f.But2Click();
        note(seen, f);
    });
    rt.PreviewReport(true);
    EXPECT_EQ(seen.texts, (QStringList{"第1／1页", "第1／1页"}));
    EXPECT_EQ(seen.next, (QList<bool>{true, true}));
    EXPECT_EQ(seen.last, (QList<bool>{true, true}));
    EXPECT_EQ(seen.prev, (QList<bool>{false, false}));
}

// The tool bar reads from the left: print, page setup, abort, the four zoom
// commands, then previous, next, first and last page, edit and close.
TEST_F(ReportPreview, ToolBarButtonsStandInTheirOrder) {
    load(1, 30);
    QList<int> order;
    SetPreviewTestHook([&](TPreviewForm& f) {
        QLayout* bar = f.PrintBtn->parentWidget()->layout();
        for (QToolButton* b : {f.PrintBtn, f.SpeedButton1, f.SpeedButton2, f.SpeedButton6, f.SpeedButton3,
                               f.SpeedButton4, f.SpeedButton5, f.PrevPageBtn, f.NextPageBtn, f.But1, f.But2,
                               f.EditVltk, f.CloseBtn})
            order << bar->indexOf(b);
    });
    rt.PreviewReport(true);
    ASSERT_EQ(order.size(), 13);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
}

// A page file that is there but cannot be read is refused with the reader's
// message, and the page shown before stays.
TEST_F(ReportPreview, UnreadablePageFileIsRefusedAndThePageBeforeStays) {
    load(3, 700);
    QString shown;
    SetPreviewTestHook([&](TPreviewForm& f) {
        QFile bad(rt.PageFileName(2));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a page");
        bad.close();
        f.NextPageBtnClick();
        shown = f.ReportControl()->Table().CellAt(1, 0)->CellText();
    });
    rt.PreviewReport(true);
    EXPECT_EQ(shown, QStringLiteral("record1"));
    EXPECT_EQ(runtimetest::MessageRecorder::texts(), QStringList{kOpenFileError});
}

TEST_F(ReportPreview, ZoomStaysWithinItsLimitsWhateverIsPressed) {
    load(2, 30);
    QList<int> zooms;
    SetPreviewTestHook([&](TPreviewForm& f) {
        for (int i = 0; i < 30; ++i)
            f.ZoomOut();
        zooms << f.WindowZoom() << f.ReportControl()->width();
        for (int i = 0; i < 60; ++i)
            f.ZoomIn();
        zooms << f.WindowZoom();
        f.Zoom100();
        zooms << f.WindowZoom() << f.ReportControl()->width();
        f.resize(20, 20);  // a window smaller than its own bars
        f.ZoomToFit();
        zooms << f.WindowZoom();
    });
    rt.PreviewReport(true);
    ASSERT_EQ(zooms.size(), 6);
    EXPECT_EQ(zooms[0], kMinZoom);
    EXPECT_GT(zooms[1], 0);
    EXPECT_EQ(zooms[2], kMaxZoom);
    EXPECT_EQ(zooms[3], 100);
    EXPECT_EQ(zooms[4], 768);
    EXPECT_EQ(zooms[5], kMinZoom);
}

// Every zoom command closes the in-place editor on the page first, keeping
// what was typed; an editor left open would stand at its old place over
// other cells of the zoomed page.
TEST_F(ReportPreview, ZoomCommandsCloseThePagesEditorAndKeepItsText) {
    load(2, 30);
    QStringList texts;
    QList<bool> open;
    SetPreviewTestHook([&](TPreviewForm& f) {
        TReportControl* c = f.ReportControl();
        const std::function<void()> zooms[] = {[&] { f.ZoomIn(); }, [&] { f.ZoomOut(); },
                                               [&] { f.Zoom100(); }, [&] { f.ZoomToFit(); }};
        for (const auto& zoom : zooms) {
            TReportCell* cell = c->Table().Line(0)->Cell(0);
            ASSERT_TRUE(c->OpenEditor(cell));
            c->EditorWindow()->setPlainText(QStringLiteral("typed"));
            zoom();
            open << (c->EditorWindow() != nullptr);
            texts << cell->CellText();
        }
    });
    rt.PreviewReport(true);
    EXPECT_EQ(open, QList<bool>({false, false, false, false}));
    EXPECT_EQ(texts, QStringList(4, QStringLiteral("typed")));
}

// The release of the double click that opened the editor on a page only
// notes the zoom of 100: the editor stays open, and after a press at another
// zoom the window's zoom follows the control's.
TEST_F(ReportPreview, ReleaseOnThePageKeepsTheEditorOpen) {
    load(2, 30);
    bool open = false;
    int zoomAfterRelease = 0;
    SetPreviewTestHook([&](TPreviewForm& f) {
        TReportControl* c = f.ReportControl();
        ASSERT_TRUE(c->OpenEditor(c->Table().Line(0)->Cell(0)));
        emit c->mouseReleased();
        open = c->EditorWindow() != nullptr;
        f.ZoomOut();
        c->SetScale(100);  // what a press on the page at another zoom does
        emit c->mouseReleased();
        zoomAfterRelease = f.WindowZoom();
    });
    rt.PreviewReport(true);
    EXPECT_TRUE(open);
    EXPECT_EQ(zoomAfterRelease, 100);
}

// While the pages are written the window "提示" says "正在处理" and which
// page; it is gone when the preview shows them.
TEST_F(ReportPreview, WritingThePagesShowsTheProgressWindow) {
    load(3, 700);
    const auto progressTexts = [] {
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowTitle() == QStringLiteral("提示")) {
                for (const QLabel* l : w->findChildren<QLabel*>())
                    texts << l->text();
            }
        }
        return texts;
    };
    RuntimeHooks& hooks = ReportRuntimeHooks();
    const auto written = hooks.PageWritten;
    QList<QStringList> seen;
    hooks.PageWritten = [&](int n) {
        if (written)
            written(n);
        seen << progressTexts();
    };
    QStringList duringPreview{QStringLiteral("not shown")};
    SetPreviewTestHook([&](TPreviewForm&) { duringPreview = progressTexts(); });
    rt.PreviewReport(true);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.first(), (QStringList{QStringLiteral("正在处理"), QStringLiteral("第 1 页")}));
    for (const QStringList& texts : seen)
        EXPECT_EQ(texts.value(0), QStringLiteral("正在处理"));
    EXPECT_EQ(duringPreview, QStringList{});
}

// Page setup makes a report control of its own (hidden in its dialog); a
// preview without template editing still opens no editor on a double click
// afterwards, whether the dialog was accepted or cancelled.
TEST_F(ReportPreview, PageSetupLeavesInPlaceEditingOffWhereThePreviewHasItOff) {
    load(2, 30);
    rt.EnableEdit = true;
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        rt.SetDataset(QStringLiteral("qx"), &rows);   // a preview drops the registrations
        bool dialogSeen = false, opened = true;
        SetPreviewTestHook([&](TPreviewForm& f) {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<TMarginForm*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                dialogSeen = true;
                for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                    if (b->text() == (accept ? QStringLiteral("确定") : QStringLiteral("取消"))) {
                        b->click();
                        return;
                    }
                }
            });
            f.PageSetupClick();
            opened = runtimetest::doubleClickFirstCell(f);
        });
        rt.PreviewReport(true);
        EXPECT_TRUE(dialogSeen);
        EXPECT_FALSE(opened);
    }
}

TEST(ReportPreviewFit, FitZoomFollowsTheWindowAndNeverDividesByZero) {
    struct Case {
        QSize window, page;
        int zoom;
    };
    const Case cases[] = {
        {{2000, 2000}, {794, 1123}, 100},         // room to spare: 100 %, never more
        {{964, 1233}, {794, 1123}, 100},          // exactly 110 and 170 larger
        {{715, 550}, {794, 1123}, 39},            // height decides: (550-110)/1123
        {{500, 2000}, {794, 1123}, 41},           // width decides: (500-170)/794
        {{100, 100}, {794, 1123}, kMinZoom},      // no room at all: the floor
        {{0, 0}, {794, 1123}, kMinZoom},
        {{715, 550}, {0, 0}, 100},                // no page size: nothing to divide by
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPreviewForm::FitZoom(c.window, c.page), c.zoom) << c.window.width() << "x" << c.window.height();
}

TEST(ReportControlSize, ZoomSizesTheControlWithRoundedHalves) {
    TReportControl control;
    control.Table().Header.PageWidthPx = 794;
    control.Table().Header.PageHeightPx = 1123;
    PageSizeCache() = {794, 1123};
    control.SetScale(50);
    EXPECT_EQ(control.size(), QSize(397, 562));
    control.SetScale(0);
    EXPECT_EQ(control.Zoom(), kMinZoom);
    control.SetScale(100000);
    EXPECT_EQ(control.Zoom(), kMaxZoom);
    EXPECT_EQ(MmToPagePixels(20), 77);
    PageSizeCache() = {};
}

// A control shown at another zoom shows a loaded file at 100 %, also when the
// file itself holds another zoom.
TEST(ReportControlSize, LoadingAFileReturnsTheZoomTo100) {
    QTemporaryDir dir;
    TReportTable table;
    runtimetest::addTemplateLine(table, {QStringLiteral("A"), QStringLiteral("B")});
    table.Layout();
    const QString file = dir.filePath(QStringLiteral("t.vlt"));
    ASSERT_TRUE(SaveTemplateFile(file, table));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(2));
    const std::int32_t stored = 70;
    f.write(reinterpret_cast<const char*>(&stored), 4);   // the header's zoom, little-endian
    f.close();
    for (const int zoom : {50, 100, 150}) {
        TReportControl control;
        control.SetScale(zoom);
        ASSERT_TRUE(control.LoadFromFile(file));
        EXPECT_EQ(control.Zoom(), 100) << zoom;
        EXPECT_EQ(control.size(), QSize(control.PageWidthPx(), control.PageHeightPx())) << zoom;
    }
    PageSizeCache() = {};
}

// A new table: left 20, top 20, right 10, bottom 15 mm (77, 77, 38, 58 px at
// 96 per inch), the same in the control and in a bare table header; on a page
// 794 px wide six equal cells are then 113 px wide from x = 77.
TEST(ReportControlSize, NewTableHasLeftTopRightBottomMargins20_20_10_15) {
    TReportControl control;
    const TableHeader& h = control.Table().Header;
    EXPECT_EQ((std::array{h.LeftMarginMm, h.TopMarginMm, h.RightMarginMm, h.BottomMarginMm}),
              (std::array{20, 20, 10, 15}));
    EXPECT_EQ((std::array{h.LeftMarginPx, h.TopMarginPx, h.RightMarginPx, h.BottomMarginPx}),
              (std::array{77, 77, 38, 58}));
    const MarginsMm m = control.GetMargin();
    EXPECT_EQ((std::array{m.left, m.top, m.right, m.bottom}), (std::array{20, 20, 10, 15}));
    TableHeader bare;
    bare.PageWidthPx = h.PageWidthPx;
    bare.PageHeightPx = h.PageHeightPx;
    EXPECT_EQ(bare, h);
    EXPECT_EQ((794 - h.LeftMarginPx - h.RightMarginPx) / 6, 113);
}

// Guides: grey edges only where a line or table edge is open in edit mode,
// none in preview mode; a background fill keeps the black left and top edge.
TEST(ReportControlPaint, GuidesBordersAndFillsFollowTheMode) {
    TReportTable table;
    TReportLine* line0 = runtimetest::addTemplateLine(table, {"a", "b"}, 40);
    TReportLine* line1 = runtimetest::addTemplateLine(table, {"", ""}, 40);
    for (TReportLine* l : {line0, line1})
        for (int c = 0; c < 2; ++c) {
            TReportCell* cell = l->Cell(c);
            cell->SetLeftBorder(false);
            cell->SetTopBorder(false);
            cell->SetRightBorder(false);
            cell->SetBottomBorder(false);
        }
    TReportCell* filled = line1->Cell(0);
    filled->SetLeftBorder(true);
    filled->SetTopBorder(true);
    filled->SetBackColor(0xD3DADC);  // RGB(220,218,211)
    table.Layout();

    auto render = [&](bool noGuides) {
        QImage img(800, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PaintLines(p, table.Lines(), QRect(0, 0, 800, 200), noGuides);
        return img;
    };
    const QImage edit = render(false);
    const QImage preview = render(true);
    const TRect mid = line1->Cell(1)->CellRect();  // second cell of the second line
    const int midY = (mid.top + mid.bottom) / 2;
    const QColor grey(192, 192, 192);
    EXPECT_EQ(edit.pixelColor(mid.right, midY), grey);    // its right edge
    EXPECT_EQ(edit.pixelColor(mid.left + 10, mid.bottom), grey);
    EXPECT_EQ(preview.pixelColor(mid.right, midY), QColor(Qt::white));
    const TRect first = line0->Cell(0)->CellRect();
    EXPECT_EQ(edit.pixelColor(first.left, (first.top + first.bottom) / 2), grey);  // table's left edge
    const TRect f = filled->CellRect();
    EXPECT_EQ(preview.pixelColor(f.left, f.top + 10), QColor(Qt::black));
    EXPECT_EQ(preview.pixelColor(f.left + 10, f.top), QColor(Qt::black));
    EXPECT_EQ(preview.pixelColor(f.left + 10, f.top + 10), QColor(220, 218, 211));
}

}  // namespace

namespace {

// Dark pixels of an image inside a rectangle.
int darkPixels(const QImage& img, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++n;
    return n;
}

// A text that just fits one line of a cell, as the cell was measured, is
// drawn on one line: the narrower text rectangle must not wrap its last
// letter onto a second line that the cell's height then cuts away.
TEST(ReportControlPaint, TextThatWasMeasuredOnOneLineIsDrawnWhole) {
    const QString text = QStringLiteral("单位单位");
    TReportTable table;
    TReportLine* line = runtimetest::addTemplateLine(table, {text});
    TReportCell* cell = line->Cell(0);
    LogFont font = cell->GetLogFont();
    font.lfWeight = 700;
    cell->SetLogFont(font);
    TextMeasurer& m = CurrentTextMeasurer();
    const int oneLine = m.LetterHeight(font);
    int width = 20;
    while (m.TextHeight(text, font, width - 2 * cell->Inset(), 0) > oneLine)
        ++width;
    cell->SetCellWidth(width);
    table.Layout();
    ASSERT_EQ(cell->TextRect().bottom - cell->TextRect().top, oneLine);

    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PaintLines(p, table.Lines(), QRect(0, 0, 400, 200), true);
    }
    // The right quarter of the text holds the last letter.
    const TRect& tr = cell->TextRect();
    const int quarter = (tr.right - tr.left) / 4;
    EXPECT_GT(darkPixels(img, QRect(QPoint(tr.right - quarter, tr.top), QPoint(tr.right - 1, tr.bottom - 1))), 10);
}


// Chinese letters come from a fallback font with a taller line than the
// cell's own font; they are drawn on the cell font's baseline, so the
// strokes at their foot stay inside the text rectangle that was measured.
TEST(ReportControlPaint, ChineseTextKeepsItsFootInsideTheMeasuredHeight) {
    const QString text = QStringLiteral("地址单位");
    TReportTable table;
    TReportLine* line = runtimetest::addTemplateLine(table, {text});
    TReportCell* cell = line->Cell(0);
    LogFont font = cell->GetLogFont();
    font.SetFaceName(QStringLiteral("宋体"));
    font.lfHeight = -13;
    cell->SetLogFont(font);
    table.Layout();

    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        PaintLines(p, table.Lines(), QRect(0, 0, 400, 200), true);
    }
    const TRect& tr = cell->TextRect();
    const int drawn = darkPixels(img, QRect(QPoint(tr.left, tr.top), QPoint(tr.right - 1, tr.bottom - 1)));

    // The same letters drawn with room all round.
    QImage free(400, 200, QImage::Format_RGB32);
    free.fill(Qt::white);
    {
        QPainter p(&free);
        p.setPen(Qt::black);
        QTextLayout layout(text, ToQFont(font), PageResolutionDevice());
        layout.beginLayout();
        layout.createLine().setLineWidth(300);
        layout.endLayout();
        layout.draw(&p, QPointF(20, 50));
    }
    const int whole = darkPixels(free, free.rect());
    ASSERT_GT(whole, 50);
    EXPECT_GE(drawn, whole * 97 / 100);
}

}  // namespace
