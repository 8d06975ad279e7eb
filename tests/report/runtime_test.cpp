// The report runtime object: variables, dataset registrations, SetData
// lines, template loading and the entry points without windows.
#include "report/datasetcomponent.h"
#include "report/pagebuilder.h"
#include "report/reportruntime.h"
#include "report/templatefile.h"

#include "runtime_testkit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

using namespace report;
using runtimetest::addTemplateLine;
using runtimetest::CountingDataset;

namespace {

// Overwrites the file at path with bytes. A failed open is fatal only to this helper, since a
// gtest ASSERT in a void function returns from that function, so the caller carries on with
// whatever the file held before.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Each test gets three things for its lifetime: a measurer that makes every text 36 pixels high, a
// recorder of message boxes, and a temporary folder for template and page files. Every hook a test
// installs is dropped in TearDown.
class RuntimeTest : public ::testing::Test {
protected:
    // Resetting to a default-constructed RuntimeHooks keeps a Preview, PrintPages or CheckPrinter
    // lambda from one test out of the next. Those lambdas capture that test's locals by reference.
    void TearDown() override { ReportRuntimeHooks() = RuntimeHooks(); }

    // A saved template: a title line, a DetailLine and a trailing line.
    QString saveTemplate(const QString& name = "bill.vlt") {
        // The three lines are: the variable 客户 with the page number, the detail line over the qx
        // fields 名称 and 数量, and a total of the second column. Layout runs before saving so the
        // stored geometry is computed.
        TReportTable t;
        addTemplateLine(t, {"`客户", "`PAGENUM"});
        addTemplateLine(t, {"#qx.名称", "#qx.数量"});
        addTemplateLine(t, {"合计", "`SUMALL(2)"});
        t.Layout();
        const QString path = dir.filePath(name);
        QString error;
        EXPECT_TRUE(SaveTemplateFile(path, t, &error)) << error.toStdString();
        return path;
    }

    // Declared before scopedMeasurer, so it is constructed first and destroyed last. The scoped
    // object never points at a dead measurer.
    runtimetest::FixedMeasurer measurer{36};
    ScopedTextMeasurer scopedMeasurer{&measurer};
    runtimetest::MessageRecorder messages;
    QTemporaryDir dir;
};

// Names are upper-cased on entry, so "abc" and "ABC" are one variable whose later value wins. Only
// the Latin letter of "客户x" changes case.
TEST_F(RuntimeTest, VariablesAreUpperCasedAndReplaced) {
    TReportRunTime rt;
    rt.SetVarValue("abc", "1");
    rt.SetVarValue("ABC", "2");
    rt.SetVarValue("客户x", "甲");
    EXPECT_EQ(rt.GetVarNames(), QStringList({"ABC", "客户X"}));
    EXPECT_EQ(rt.GetVarValues(), QStringList({"2", "甲"}));
}

// Registering under "Qx" replaces the earlier "qx", and the field picker follows the latest
// dataset. The name part of an "@ qx.乙" reference is matched the same way.
TEST_F(RuntimeTest, LastRegistrationWinsAndFeedsThePicker) {
    TReportRunTime rt;
    MemoryDataset a({"甲"}), b({"乙", "丙"});
    rt.SetDataset("qx", &a);
    EXPECT_EQ(PickerFieldNames(), QStringList({"甲"}));
    rt.SetDataset("Qx", &b);
    EXPECT_EQ(PickerFieldNames(), QStringList({"乙", "丙"}));
    EXPECT_EQ(rt.FindDataset("QX"), &b);
    EXPECT_EQ(rt.FindDataset("qx"), nullptr);  // callers pass upper-case names
    EXPECT_EQ(rt.DatasetOfRef("@ qx.乙"), &b);
    rt.ClearDatasets();
    EXPECT_FALSE(rt.HasDatasets());
}

// What a SETDATASET path finds: "Form.Name" inside a top-level window or an
// object of the application, a bare name inside the runtime's owner.
TEST_F(RuntimeTest, SetDataPathsFindDatasetsInTheObjectTree) {
    MemoryDataset printed, nested, hint, local, stray;
    QWidget form;
    form.setObjectName("frmData");
    DatasetComponent printComponent("QPRINT", printed, &form);
    QWidget panel(&form);
    panel.setObjectName("Panel1");
    DatasetComponent nestedComponent("Q2", nested, &panel);
    // Parented to the application instance, so "dmReports.QHINT" resolves through the
    // application's objects rather than through a top-level window.
    QObject module(QCoreApplication::instance());
    module.setObjectName("dmReports");
    DatasetComponent hintComponent("QHINT", hint, &module);
    QObject owner;
    DatasetComponent localComponent("QLOCAL", local, &owner);
    QWidget other;
    other.setObjectName("frmOther");
    DatasetComponent strayComponent("QSTRAY", stray, &other);
    QWidget child(&other);
    child.setObjectName("inner");  // not a window: no form of that name
    DatasetComponent innerComponent("QINNER", stray, &child);

    // Traced cases: "frmData.Q2" is found through the nested panel, so the search covers all
    // descendants of the form. "inner.QINNER" fails because inner is not a window, but the same
    // dataset is reached as "frmOther.QINNER". A path with an empty side or a third part finds
    // nothing. Both parts match in any case.
    const struct {
        const char* path;
        Dataset* found;
    } cases[] = {
        {"frmData.QPRINT", &printed}, {"FRMDATA.qprint", &printed}, {"frmData.Q2", &nested},
        {"dmReports.QHINT", &hint},   {"QLOCAL", &local},           {"qlocal", &local},
        {"QPRINT", nullptr},          {"frmData.QLOCAL", nullptr},  {"frmData.", nullptr},
        {"nosuch.QPRINT", nullptr},   {".QPRINT", nullptr},         {"", nullptr},
        {"inner.QINNER", nullptr},    {"frmOther.QINNER", &stray},  {"frmData.QPRINT.x", nullptr},
    };
    // rt searches owner for bare names. unowned has no owner, so bare names find nothing there,
    // while dotted paths give the same answers for both.
    TReportRunTime rt(&owner);
    TReportRunTime unowned;
    for (const auto& c : cases) {
        EXPECT_EQ(rt.FindComponentByPath(c.path), c.found) << c.path;
        if (QString(c.path).contains('.'))
            EXPECT_EQ(unowned.FindComponentByPath(c.path), c.found) << c.path;
        else
            EXPECT_EQ(unowned.FindComponentByPath(c.path), nullptr) << c.path;
    }
}

// Command names match in any case. SETDATASET registers and opens its target once, and skips a
// path that finds nothing. SETVARVALUE keeps everything between the first comma and the closing
// parenthesis, giving "甲,乙", and drops the trailing text. A bare or unknown command is ignored
// without a message.
TEST_F(RuntimeTest, SetDataLinesRegisterDatasetsAndSetVariables) {
    CountingDataset query({"名称"});
    QWidget form;
    form.setObjectName("frmData");
    DatasetComponent component("QPRINT", query, &form);
    TReportRunTime rt;
    rt.SetSetData({"setdataset(qx,frmData.QPRINT)", "SETVARVALUE(客户,甲,乙)trailing",
                   "SETDATASET(missing,frmData.NONE)", "SETVARVALUE", "nonsense(a,b)"});
    EXPECT_EQ(rt.FindDataset("QX"), &query);
    EXPECT_EQ(rt.FindDataset("MISSING"), nullptr);
    EXPECT_EQ(query.opened, 1);
    EXPECT_EQ(rt.GetVarNames(), QStringList({"客户"}));
    EXPECT_EQ(rt.GetVarValues(), QStringList({"甲,乙"}));

    // Running the lines with these flags closes the registered dataset and leaves the variable
    // values as they were.
    rt.RunSetDataLines(false, false);
    EXPECT_EQ(query.closed, 1);
    EXPECT_EQ(rt.GetVarValues(), QStringList({"甲,乙"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

// An empty file name leaves an empty template. A saved file loads its three lines and the page
// height from its header.
TEST_F(RuntimeTest, ReportFileLoadsTheTemplateAndRefusesBadFiles) {
    TReportRunTime rt;
    rt.SetReportFile("");
    EXPECT_EQ(rt.ReportFile(), "");
    EXPECT_EQ(rt.Template().LineCount(), 0);

    const QString path = saveTemplate();
    rt.SetReportFile(path);
    ASSERT_EQ(rt.Template().LineCount(), 3);
    EXPECT_EQ(rt.PageHeight(), rt.Header().PageHeightPx);
    EXPECT_EQ(rt.Template().Line(1)->Cell(0)->CellText(), "#qx.名称");

    // Not a template, or cut short: the message, and the template stays.
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const QString bad = dir.filePath("bad.vlt");
    // The explicit length of 9 is needed because the content starts with zero bytes that would end
    // a C string. The second content is the valid file cut by one byte.
    for (const QByteArray& content : {QByteArray("\x00\x00garbage", 9), bytes.left(bytes.size() - 1)}) {
        // Cleared every round, so each content's message is checked on its own.
        messages.texts().clear();
        writeBytes(bad, content);
        rt.SetReportFile(bad);
        EXPECT_EQ(messages.texts(), QStringList{kOpenFileError});
        EXPECT_EQ(rt.Template().LineCount(), 3);
    }

    // A file that does not exist throws ReportError instead of showing the open-file message.
    EXPECT_THROW(rt.SetReportFile(dir.filePath("none.vlt")), ReportError);
}

// Worked numbers: amounts 2 and 3.5 give the total 5.5. 客户 is replaced by 甲公司, and the page number
// becomes "第 1 页". The SUMALL line is reported as index 2, the third template line.
TEST_F(RuntimeTest, LoadedTemplateBuildsPagesWithVariables) {
    TReportRunTime rt;
    rt.SetReportFile(saveTemplate());
    MemoryDataset qx({"名称", "数量"}, {FieldKind::Text, FieldKind::Number});
    qx.appendRow({"铜线", 2});
    qx.appendRow({"铝线", 3.5});
    rt.SetDataset("qx", &qx);
    rt.SetVarValue("客户", "甲公司");
    // Must exist before BuildAllPages, because it installs the PageWritten hook that records each
    // page as it is written.
    runtimetest::PageCapture capture(rt);
    ASSERT_TRUE(rt.BuildAllPages());
    ASSERT_EQ(capture.pages.size(), 1u);
    EXPECT_EQ(capture.pages[0].lines, QStringList({"甲公司|第 1 页", "铜线|2", "铝线|3.5", "合计|5.5"}));
    EXPECT_EQ(FirstSumAllLine(), 2);
}

// A missing field makes the build fail with kBuildReportError. The registered datasets are still
// cleared afterwards. A Preview hook then takes over the whole call and receives the runtime and
// the mode.
TEST_F(RuntimeTest, PreviewWithoutWindowBuildsCleansUpAndReportsErrors) {
    TReportRunTime rt;
    rt.SetReportFile(saveTemplate());
    MemoryDataset qx({"名称"});  // no field 数量: the build fails
    qx.appendRow({"铜线"});
    rt.SetDataset("qx", &qx);
    rt.PreviewReport(true);
    EXPECT_EQ(messages.texts(), QStringList{kBuildReportError});
    EXPECT_FALSE(rt.HasDatasets());

    bool called = false;
    ReportRuntimeHooks().Preview = [&](TReportRunTime& r, bool mode) {
        called = true;
        EXPECT_EQ(&r, &rt);
        EXPECT_TRUE(mode);
    };
    rt.PreviewReport(true);
    EXPECT_TRUE(called);
}

// The preview builds from the SetData lines and sets the open flag while ShowPreview runs.
// Printing from inside it reuses the built page files and keeps the datasets. Once the preview
// returns, the page files are deleted, the flag is cleared and the datasets are dropped.
TEST_F(RuntimeTest, PreviewShowsBuiltPagesAndPrintingFromItKeepsThem) {
    CountingDataset query({"名称", "数量"}, {FieldKind::Text, FieldKind::Number});
    query.appendRow({"铜线", 2});
    QWidget form;
    form.setObjectName("frmData");
    DatasetComponent component("QPRINT", query, &form);
    TReportRunTime rt;
    rt.SetReportFile(saveTemplate());
    rt.SetSetData({"SETDATASET(qx,frmData.QPRINT)"});
    rt.ClearDatasets();  // the preview registers them again from the SetData lines

    QString page;
    int printed = 0;
    ReportRuntimeHooks().PrintPages = [&](TReportRunTime& r, bool direct) {
        ++printed;
        EXPECT_FALSE(direct);
        // This ASSERT ends only the lambda, not the test.
        ASSERT_TRUE(r.ReadPageFile(r.PageFileName(1)));
        EXPECT_EQ(r.ReadPage().LineCount(), 3);
    };
    ReportRuntimeHooks().ShowPreview = [&](TReportRunTime& r, bool mode) {
        EXPECT_TRUE(mode);
        EXPECT_TRUE(PreviewOpenFlag());
        EXPECT_EQ(r.PageCount(), 1);
        EXPECT_EQ(r.DetailLineIndex(), 1);
        page = r.PageFileName(1);
        r.PrintReport(false);  // the print button of the preview
        EXPECT_TRUE(QFile::exists(page));
        EXPECT_TRUE(r.HasDatasets());
    };
    rt.PreviewReport(true);
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(PreviewOpenFlag());
    EXPECT_FALSE(page.isEmpty());
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_FALSE(rt.HasDatasets());
    EXPECT_TRUE(messages.texts().isEmpty());

    // Printing on its own builds, prints and cleans up.
    page.clear();
    ReportRuntimeHooks().PrintPages = [&](TReportRunTime& r, bool direct) {
        EXPECT_TRUE(direct);
        page = r.PageFileName(1);
        EXPECT_TRUE(QFile::exists(page));
    };
    rt.PrintReport(true);
    EXPECT_FALSE(page.isEmpty());
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_FALSE(rt.HasDatasets());
}

// When CheckPrinter answers false, no page is built and the preview is never shown. The datasets
// are cleared all the same.
TEST_F(RuntimeTest, NoPrinterBuildsNothing) {
    MemoryDataset qx({"名称", "数量"});
    TReportRunTime rt;
    rt.SetReportFile(saveTemplate());
    rt.SetDataset("qx", &qx);
    ReportRuntimeHooks().CheckPrinter = [](TReportRunTime&) { return false; };
    bool shown = false;
    ReportRuntimeHooks().ShowPreview = [&](TReportRunTime&, bool) { shown = true; };
    rt.PreviewReport(false);
    EXPECT_FALSE(shown);
    EXPECT_EQ(rt.PageCount(), 0);
    EXPECT_FALSE(rt.HasDatasets());
}

// Without SetData lines the call shows kNoSetDataError. With lines, the bare path "any" resolves
// inside the owner. The running flag and the open flag are both set only while ShowSetDataPreview
// runs. Afterwards the page files are deleted and the dataset is closed once.
TEST_F(RuntimeTest, PreviewFromSetDataBuildsShowsAndCloses) {
    CountingDataset query({"名称", "数量"}, {FieldKind::Text, FieldKind::Number});
    query.appendRow({"铜线", 2});
    QObject owner;
    DatasetComponent component("any", query, &owner);
    TReportRunTime rt(&owner);
    rt.PreviewFromSetData();
    EXPECT_EQ(messages.texts(), QStringList{kNoSetDataError});

    QString firstPage;
    ReportRuntimeHooks().ShowSetDataPreview = [&](TReportRunTime& r) {
        EXPECT_TRUE(PreviewFromSetDataRunning());
        EXPECT_TRUE(PreviewOpenFlag());
        EXPECT_EQ(r.PageCount(), 1);
        firstPage = r.PageFileName(1);
        EXPECT_TRUE(QFile::exists(firstPage));
    };
    rt.SetReportFile(saveTemplate());
    rt.SetSetData({"SETDATASET(qx,any)", "SETVARVALUE(客户,甲)"});
    messages.texts().clear();
    EXPECT_TRUE(rt.PreviewFromSetData());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(firstPage.isEmpty());
    EXPECT_FALSE(QFile::exists(firstPage));
    EXPECT_FALSE(PreviewFromSetDataRunning());
    EXPECT_FALSE(PreviewOpenFlag());
    EXPECT_EQ(query.closed, 1);
}

// The runtime's variables, upper-cased, are handed to the picker; the Design hook is then called
// once.
TEST_F(RuntimeTest, DesignReportFillsThePickerVariables) {
    TReportRunTime rt;
    rt.SetVarValue("no", "X-1");
    int designed = 0;
    ReportRuntimeHooks().Design = [&](TReportRunTime&) { ++designed; };
    rt.DesignReport();
    EXPECT_EQ(designed, 1);
    EXPECT_EQ(PickerVarNames(), QStringList{"NO"});
    EXPECT_EQ(PickerVarValues(), QStringList{"X-1"});
}

// QXString names a relative output file in a folder that does not exist. The build fails with
// kBuildReportError and a non-empty detail text.
TEST_F(RuntimeTest, FixedOutputFileNeedsItsFolder) {
    TReportRunTime rt;
    rt.SetReportFile(saveTemplate());
    MemoryDataset qx({"名称", "数量"});
    qx.appendRow({"铜线", "1"});
    rt.SetDataset("qx", &qx);
    rt.QXString = "no-such-folder-h7b/out.tmp";
    QString error, detail;
    EXPECT_FALSE(rt.BuildAllPages(&error, &detail));
    EXPECT_EQ(error, kBuildReportError);
    EXPECT_FALSE(detail.isEmpty());
}
