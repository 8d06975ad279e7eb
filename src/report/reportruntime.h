#pragma once
// The non-visual report object: a template, the datasets and variables its
// references read, and the pages built from them. Preview, printing and the
// designer are windows of their own that plug in through RuntimeHooks, so this
// object stays free of any window code.
#include "report/celltext.h"
#include "report/dataset.h"
#include "report/pagefile.h"
#include "report/reporttable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace report {

class TReportRunTime;

// A registered dataset (not owned) and its upper-cased registration name.
struct TDatasetItem {
    Dataset* DataSet = nullptr;
    QString Name;
};

// The message every entry point shows when building or printing fails.
inline const QString kBuildReportError =
    QStringLiteral("形成报表时发生错误，请检查各项参数与模板设置等是否正确");
inline const QString kNoSetDataError = QStringLiteral("ReportFile或SetData属性未填列，不能预览。");

// Where the windows of the engine plug in. Every hook is optional.
struct RuntimeHooks {
    // Replace PreviewReport / PrintReport entirely.
    std::function<void(TReportRunTime&, bool mode)> Preview;
    std::function<void(TReportRunTime&, bool direct)> Print;
    // False when no printer is installed; the hook says so ("未安装打印机")
    // and notes it for the designer. Without the hook a printer is assumed.
    std::function<bool(TReportRunTime&)> CheckPrinter;
    // The modal preview window over the built pages (PageCount,
    // PageFileName, DetailLineIndex); mode is the preview mode.
    std::function<void(TReportRunTime&, bool mode)> ShowPreview;
    // The print dialog (unless direct) and the print job over the built
    // pages, read back with ReadPageFile.
    std::function<void(TReportRunTime&, bool direct)> PrintPages;
    // Shows the preview window for PreviewFromSetData, modally, after the pages are built.
    std::function<void(TReportRunTime&)> ShowSetDataPreview;
    // The template designer (DesignReport).
    std::function<void(TReportRunTime&)> Design;
    // Progress of the writing pass: Begin before it, PageWritten(n) after each
    // page file, End after it (also after a failure).
    std::function<void()> BeginProgress;
    std::function<void(int pageNumber)> PageWritten;
    std::function<void()> EndProgress;
};
RuntimeHooks& ReportRuntimeHooks();

// Engine-wide state shown by the designer's field and variable picker, and
// the flags the preview and report control read.
QStringList& PickerVarNames();
QStringList& PickerVarValues();
QStringList& PickerFieldNames();
bool& PreviewOpenFlag();
bool& PreviewFromSetDataRunning();

class TReportRunTime {
public:
    // The owner holds the datasets that SetData lines name without a form.
    explicit TReportRunTime(QObject* owner = nullptr);
    virtual ~TReportRunTime();
    TReportRunTime(const TReportRunTime&) = delete;
    TReportRunTime& operator=(const TReportRunTime&) = delete;

    // --- published properties ---
    const QString& ReportFile() const { return m_reportFile; }
    // Stores the name and, when not empty, loads the template at once. A file
    // that is missing or unreadable raises ReportError; a file that is not a
    // template shows "打开文件错误" and keeps the previous template.
    void SetReportFile(const QString& fileName);
    bool EnableEdit = false;
    bool EditVlt = false;
    bool AddSpace = false;
    QString QXString;
    bool QXHeadFoot = false;
    void* PrDbGrid = nullptr;  // stored only
    const QStringList& SetData() const { return m_setData; }
    // Copies the lines and runs each in "open" mode.
    void SetSetData(const QStringList& lines);

    // --- datasets and variables ---
    void SetDataset(const QString& name, Dataset* dataset);
    Dataset* FindDataset(const QString& name) const;  // last registration of exactly that name
    Dataset* DatasetOfRef(const QString& text) const;
    bool HasDatasets() const { return !m_datasets.isEmpty(); }
    void ClearDatasets();  // drops the registrations, not the datasets
    const QList<TDatasetItem>& Datasets() const { return m_datasets; }
    void SetVarValue(const QString& name, const QString& value);
    const QList<TVarTableItem>& Variables() const { return m_variables; }
    QStringList GetVarNames() const;
    QStringList GetVarValues() const;

    // --- SetData lines: SETDATASET(name,path) and SETVARVALUE(name,value) ---
    void ExecSetDataLine(const QString& line, bool open, bool stopControls);
    void RunSetDataLines(bool open, bool stopControls);
    // The dataset a SETDATASET path names (see report/datasetcomponent.h).
    Dataset* FindComponentByPath(const QString& path) const;

    // --- template ---
    void LoadTemplate();
    const TReportTable& Template() const { return m_template; }
    TReportTable& Template() { return m_template; }
    const TableHeader& Header() const { return m_template.Header; }
    std::int32_t PageWidth() const { return m_pageWidth; }    // working copy
    std::int32_t PageHeight() const { return m_pageHeight; }
    void SetWorkingPageSize(std::int32_t width, std::int32_t height);

    // --- building (pass 0 counts, pass 1 writes) ---
    // Pass 0 gives the page count; pass 1 the DetailLine's index (0 without one).
    int BuildPages(int pass, int pageCount);
    // Both passes with the progress hooks; false with kBuildReportError in
    // `error` (and the cause in `detail`) when the build failed.
    bool BuildAllPages(QString* error = nullptr, QString* detail = nullptr);
    int PageCount() const { return m_pageCount; }
    int DetailLineIndex() const { return m_detailLineIndex; }

    // --- state of the build ---
    SumTable PageSums{};
    SumTable TotalSums{};
    int PageNumber = 0;
    std::int32_t LinesBeforeFooter = 0;
    QList<TReportLine*> PageLines;  // the page being written (not owned)
    MergeTable& Merges() { return m_merges; }
    FillContext MakeFillContext();

    // --- page files ---
    // Writes PageLines as page `pageNumber`; ReportError when it cannot.
    void WritePageFile(int pageNumber, int pageCount);
    QString PageFileName(int pageNumber) const;  // empty before the first writing pass
    // Reads a page file into ReadPage() (printing); "文件格式不对..." for a bad file.
    bool ReadPageFile(const QString& fileName);
    const TReportTable& ReadPage() const { return m_readPage; }
    TReportTable& ReadPage() { return m_readPage; }
    void ClearTempFolder();

    // --- entry points ---
    // With the Preview or Print hook set, the hook does all the work.
    // Otherwise: SetData lines when no dataset is registered, the printer
    // check, both passes (errors shown with kBuildReportError), the window
    // or print job hook, then the page files and registrations are dropped.
    // Printing while a preview is open uses the preview's pages and leaves
    // them, and the registrations, to the preview.
    virtual void PreviewReport(bool mode);
    virtual void PrintReport(bool direct);
    // Reloads the template and builds the pages again (preview rebuilds);
    // false with kBuildReportError in `error` on failure.
    bool RebuildPreviewPages(QString* error = nullptr);
    virtual bool PreviewFromSetData();
    virtual void DesignReport();

private:
    QPointer<QObject> m_owner;  // not owned; forgotten when it goes
    QString m_reportFile;
    QStringList m_setData;
    QList<TDatasetItem> m_datasets;
    QList<TVarTableItem> m_variables;
    TReportTable m_template;
    TReportTable m_readPage;
    MergeTable m_merges;
    std::unique_ptr<PageFileFolder> m_pageFolder;
    std::int32_t m_pageWidth = 0;
    std::int32_t m_pageHeight = 0;
    int m_pageCount = 0;
    int m_detailLineIndex = 0;
};

}  // namespace report
