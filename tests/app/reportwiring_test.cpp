// The report engine as the program wires it: a preview from the SetData
// lines alone finds the datasets they name and shows the preview window.
#include "app/windows.h"
#include "report/datasetcomponent.h"
#include "report/preview.h"
#include "report/reportcontrol.h"
#include "report/reportruntime.h"
#include "report/runtime_testkit.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace report;

namespace {

class ReportWiring : public ::testing::Test {
protected:
    // Before each test, resets the runtime hooks to their defaults and registers the program's
    // windows, so the preview runs as the program wires it. TearDown restores the hooks captured
    // in saved, which is initialised when the fixture is built, before SetUp runs.
    void SetUp() override {
        ReportRuntimeHooks() = RuntimeHooks();
        app::registerWindows();
    }
    void TearDown() override { ReportRuntimeHooks() = saved; }

    // A title line with the customer, a DetailLine and a total line.
    QString saveTemplate() {
        TReportTable t;
        runtimetest::addTemplateLine(t, {"`客户", "`PAGENUM"});
        runtimetest::addTemplateLine(t, {"#qx.名称", "#qx.数量"});
        runtimetest::addTemplateLine(t, {"合计", "`SUMALL(2)"});
        t.Layout();
        // Every call writes to the same path, so the second loop pass overwrites the template from
        // the first pass.
        const QString path = dir.filePath("setdata.vlt");
        EXPECT_TRUE(SaveTemplateFile(path, t));
        return path;
    }

    RuntimeHooks saved = ReportRuntimeHooks();
    testsupport::ScopedMessageRecorder messages;
    // The measurer is declared before the scope that installs it, so it is destroyed after that
    // scope ends.
    runtimetest::FixedMeasurer measurer{36};
    ScopedTextMeasurer scopedMeasurer{&measurer};
    QTemporaryDir dir;
};

// Collects the text of every cell in one line, in cell order.
QStringList cellTexts(const TReportTable& table, int line) {
    QStringList texts;
    for (int c = 0; c < table.Line(line)->CellCount(); ++c)
        texts << table.Line(line)->Cell(c)->CellText();
    return texts;
}

}  // namespace

TEST_F(ReportWiring, PreviewFromSetDataShowsTheFilledPagesModally) {
    // The scenario runs twice. The effect of EnableEdit checked here is whether the preview's
    // report control is enabled.
    for (const bool enableEdit : {true, false}) {
        SCOPED_TRACE(enableEdit ? "EnableEdit" : "no EnableEdit");
        runtimetest::CountingDataset rows({"名称", "数量"}, {FieldKind::Text, FieldKind::Number});
        rows.appendRow({"铜线", 2});
        rows.appendRow({"铝线", 3});
        QWidget module;
        module.setObjectName("frmData");
        // The component is named QPRINT under a parent named frmData, which is the name the
        // SETDATASET line frmData.QPRINT refers to.
        DatasetComponent query("QPRINT", rows, &module);

        TReportRunTime rt;
        rt.EnableEdit = enableEdit;
        rt.SetReportFile(saveTemplate());
        rt.SetSetData({"SETDATASET(qx,frmData.QPRINT)", "SETVARVALUE(客户,甲)"});

        // The preview runs its own event loop: look for it from there, and close it.
        int shown = 0;
        QString page;
        QTimer poll;
        // Runs every 10 ms while PreviewFromSetData blocks in the preview's modal loop. The timer
        // stops as soon as the preview is the active modal widget, so the checks run only once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TPreviewForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            poll.stop();
            ++shown;
            EXPECT_EQ(form->parent(), nullptr);
            EXPECT_FALSE(form->PrintBtn->isEnabled());
            EXPECT_FALSE(form->SpeedButton1->isEnabled());
            EXPECT_EQ(form->PageCount(), 1);
            QStringList labels;
            for (const QLabel* l : form->findChildren<QLabel*>())
                labels << l->text();
            EXPECT_TRUE(labels.contains(QStringLiteral("第1／1页"))) << labels.join(' ').toStdString();
            EXPECT_EQ(form->ReportControl()->isEnabled(), enableEdit);
            EXPECT_TRUE(form->ReportControl()->PreviewMode());
            EXPECT_TRUE(PreviewOpenFlag());
            EXPECT_TRUE(PreviewFromSetDataRunning());
            // The qx line of the template, at index 1, is taken as the detail line.
            EXPECT_EQ(rt.DetailLineIndex(), 1);
            const TReportTable& shownPage = form->ReportControl()->Table();
            EXPECT_GE(shownPage.LineCount(), 4);
            // Cells are read only when four lines exist, so a short page fails the check above
            // instead of reaching lines that are not there.
            if (shownPage.LineCount() >= 4) {
                EXPECT_EQ(cellTexts(shownPage, 0).value(0), "甲");
                EXPECT_EQ(cellTexts(shownPage, 1), QStringList({"铜线", "2"}));
                EXPECT_EQ(cellTexts(shownPage, 2), QStringList({"铝线", "3"}));
            }
            // The page file name is kept so the test can check after the preview that the file has
            // been removed.
            page = rt.PageFileName(1);
            EXPECT_TRUE(QFile::exists(page));
            // Clicking Close ends the modal loop and lets PreviewFromSetData return.
            form->CloseBtn->click();
        });
        poll.start(10);
        EXPECT_TRUE(rt.PreviewFromSetData());
        poll.stop();

        // Each pass shows exactly one preview and records no message.
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_FALSE(page.isEmpty());
        EXPECT_FALSE(QFile::exists(page));
        EXPECT_EQ(rows.opened, 2);  // once when the lines were set, once for the preview
        EXPECT_EQ(rows.closed, 1);
        // Both flags are false again once the preview has returned.
        EXPECT_FALSE(PreviewOpenFlag());
        EXPECT_FALSE(PreviewFromSetDataRunning());
    }
}
