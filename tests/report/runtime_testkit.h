#pragma once
// Shared helpers of the report runtime tests: recorded message boxes and a
// measurer that makes every text one fixed-height line.
#include "platform/messages.h"
#include "report/celltext.h"
#include "report/preview.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"
#include "report/reporttable.h"
#include "report/templatefile.h"
#include "report/textmeasure.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <QStringList>
#include <vector>

namespace runtimetest {

// Records every message box while alive.
class MessageRecorder {
public:
    MessageRecorder() {
        texts().clear();
        platform::setMessageHook(&MessageRecorder::hook);
    }
    ~MessageRecorder() { platform::setMessageHook(nullptr); }
    static QStringList& texts() {
        static QStringList t;
        return t;
    }

private:
    static bool hook(const QString&, const QString& text) {
        texts() << text;
        return true;
    }
};

// Every text is `lineHeight` high, whatever its length or font.
class FixedMeasurer : public report::TextMeasurer {
public:
    explicit FixedMeasurer(int lineHeight = 16) : m_height(lineHeight) {}
    int TextHeight(const QString&, const report::LogFont&, int, int) override { return m_height; }
    int LetterHeight(const report::LogFont&) override { return m_height; }

private:
    int m_height;
};

// Counts opening and closing, as a live query would see them.
class CountingDataset : public report::MemoryDataset {
public:
    using report::MemoryDataset::MemoryDataset;
    void open() override { ++opened; }
    void close() override { ++closed; }
    int opened = 0;
    int closed = 0;
};

// Appends a template line of cells 100 pixels wide, one per text; a
// dragged height makes the line at least that high.
inline report::TReportLine* addTemplateLine(report::TReportTable& table, const QStringList& texts,
                                            int dragHeight = 0, const QStringList& formats = {}) {
    report::TReportLine* line = table.AddLine();
    line->SetDragHeight(dragHeight);
    for (int i = 0; i < texts.size(); ++i) {
        report::TReportCell* cell = line->AddCell();
        cell->SetCellLeft(table.Header.LeftMarginPx + 100 * i);
        cell->SetCellWidth(100);
        cell->SetCellText(texts[i]);
        if (i < formats.size())
            cell->SetDisplayFormat(formats[i]);
    }
    return line;
}

// A saved template of a "HEAD" line, a "#qx.name" detail line `detailHeight`
// pixels high (700 puts every record on a page of its own) and a page number.
inline QString writeRecordTemplate(const QString& folder, int detailHeight) {
    report::TReportTable table;
    addTemplateLine(table, {QStringLiteral("HEAD")});
    addTemplateLine(table, {QStringLiteral("#qx.name")}, detailHeight);
    addTemplateLine(table, {QStringLiteral("`PAGENUM/")});
    table.Layout();
    const QString file = QDir(folder).filePath(QStringLiteral("t.vlt"));
    EXPECT_TRUE(report::SaveTemplateFile(file, table));
    return file;
}

// A runtime over such a template and a "qx" dataset of "name" records;
// message boxes are recorded and the runtime hooks put back afterwards.
class RecordReportTest : public ::testing::Test {
protected:
    void TearDown() override { report::ReportRuntimeHooks() = saved; }
    // "record1".."recordN" over a template with the given detail height.
    void load(int records, int detailHeight) {
        for (int i = 1; i <= records; ++i)
            rows.appendRow({QStringLiteral("record%1").arg(i)});
        rt.SetReportFile(writeRecordTemplate(dir.path(), detailHeight));
        rt.SetDataset(QStringLiteral("qx"), &rows);
    }

    QTemporaryDir dir;
    report::RuntimeHooks saved = report::ReportRuntimeHooks();
    MessageRecorder messages;
    report::MemoryDataset rows{{QStringLiteral("name")}};
    report::TReportRunTime rt;
};

// A page as it was written: every line's evaluated cell texts joined by "|".
struct PageSnapshot {
    int number = 0;
    int linesBeforeFooter = 0;
    QStringList lines;
    std::vector<int> tops;
};

// Records every page of the writing pass while alive.
class PageCapture {
public:
    explicit PageCapture(report::TReportRunTime& rt) : m_rt(rt) {
        report::ReportRuntimeHooks().PageWritten = [this](int n) { take(n); };
    }
    ~PageCapture() { report::ReportRuntimeHooks().PageWritten = nullptr; }
    std::vector<PageSnapshot> pages;

private:
    void take(int n) {
        PageSnapshot page;
        page.number = n;
        page.linesBeforeFooter = m_rt.LinesBeforeFooter;
        for (const report::TReportLine* line : m_rt.PageLines) {
            QStringList cells;
            for (int c = 0; c < line->CellCount(); ++c) {
                const report::TReportCell* cell = line->Cell(c);
                cells << report::EvaluatePageCellText(cell->CellText(), cell->DisplayFormat(), n,
                                                      m_rt.PageCount(), m_rt.PageSums, m_rt.TotalSums);
            }
            page.lines << cells.join(u'|');
            page.tops.push_back(line->LineTop());
        }
        pages.push_back(page);
    }
    report::TReportRunTime& m_rt;
};

// A preview at 100% double-clicked in the middle of the first cell, as a
// user opens a cell's editor; true when an editor window opened.
inline bool doubleClickFirstCell(report::TPreviewForm& f) {
    f.Zoom100();
    report::TReportControl* c = f.ReportControl();
    const report::TRect r = c->Table().CellAt(0, 0)->CellRect();
    const QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), c->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &e);
    return c->EditorWindow() != nullptr;
}

}  // namespace runtimetest
