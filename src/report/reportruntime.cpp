/*
 * Runs a report from a template: registers datasets and variables, builds the pages in two passes,
 * writes page files, and hands the results to the preview and print hooks. SetData lines register
 * datasets and variables, and BuildAllPages runs a counting pass and then a writing pass that
 * calls WritePageFile for each page. The entry points each fill datasets when none are registered,
 * check the printer, build, call a hook, and then drop the page files and registrations. The
 * picker lists and preview flags are function-local statics shared by every runtime instance.
 */
#include "report/reportruntime.h"

#include "platform/messages.h"
#include "report/datasetcomponent.h"
#include "report/pagebuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace report {

// Created on first use and shared by every runtime; the hooks must be set here before an entry
// point runs.
RuntimeHooks& ReportRuntimeHooks() {
    static RuntimeHooks hooks;
    return hooks;
}

// These lists are process-wide, and any runtime's constructor or destructor clears them, including
// lists another runtime filled.
QStringList& PickerVarNames() {
    static QStringList l;
    return l;
}
QStringList& PickerVarValues() {
    static QStringList l;
    return l;
}
QStringList& PickerFieldNames() {
    static QStringList l;
    return l;
}
bool& PreviewOpenFlag() {
    static bool f = false;
    return f;
}
bool& PreviewFromSetDataRunning() {
    static bool f = false;
    return f;
}

// Constructing a runtime resets the shared preview flags, so it should not be created while a
// preview is open.
TReportRunTime::TReportRunTime(QObject* owner) : m_owner(owner) {
    PreviewOpenFlag() = false;
    PreviewFromSetDataRunning() = false;
    PickerVarNames().clear();
    PickerVarValues().clear();
    PickerFieldNames().clear();
}

TReportRunTime::~TReportRunTime() {
    // PageLines does not own its lines, so clearing drops only the pointers.
    PageLines.clear();
    m_merges.Clear();
    PickerVarNames().clear();
    PickerVarValues().clear();
    PickerFieldNames().clear();
}

// ---------------------------------------------------------------------------
// Datasets and variables

void TReportRunTime::SetDataset(const QString& name, Dataset* dataset) {
    // Registration appends and never replaces; duplicates stay, and FindDataset's backward scan
    // makes the latest one win. The picker field list always follows the latest call and is left
    // empty for a null dataset.
    m_datasets.append({dataset, UpperAscii(name)});
    PickerFieldNames().clear();
    if (dataset)
        PickerFieldNames() = dataset->fieldNames();
}

Dataset* TReportRunTime::FindDataset(const QString& name) const {
    // Names are compared exactly against the upper-cased registered names, so a lower-case query
    // does not match.
    for (qsizetype i = m_datasets.size() - 1; i >= 0; --i)
        if (m_datasets[i].Name == name)
            return m_datasets[i].DataSet;
    return nullptr;
}

Dataset* TReportRunTime::DatasetOfRef(const QString& text) const {
    return FindDataset(DatasetNameOfRef(text));
}

void TReportRunTime::ClearDatasets() {
    m_datasets.clear();
}

void TReportRunTime::SetVarValue(const QString& name, const QString& value) {
    const QString upper = UpperAscii(name);
    // An existing name is updated in place and a new one is appended. The order of first setting
    // is kept, so GetVarNames and GetVarValues line up index by index.
    for (TVarTableItem& v : m_variables) {
        if (v.Name == upper) {
            v.Value = value;
            return;
        }
    }
    m_variables.append({upper, value});
}

QStringList TReportRunTime::GetVarNames() const {
    QStringList l;
    for (const TVarTableItem& v : m_variables)
        l << v.Name;
    return l;
}

QStringList TReportRunTime::GetVarValues() const {
    QStringList l;
    for (const TVarTableItem& v : m_variables)
        l << v.Value;
    return l;
}

// ---------------------------------------------------------------------------
// SetData lines

void TReportRunTime::SetSetData(const QStringList& lines) {
    m_setData = lines;
    RunSetDataLines(true, false);
}

namespace {

struct SetDataLine {
    QString keyword, first, second;
};

// keyword "(" first "," second ")": each part ends at the first of its
// delimiter; a part whose delimiters are missing or out of order is empty.
SetDataLine splitSetDataLine(const QString& line) {
    // For example, "SetVarValue(Title,Sales)" splits into SetVarValue, Title and Sales. Only the
    // first comma and the first ')' count, so the first part cannot hold a comma. With no comma,
    // both parts are empty.
    const qsizetype open = line.indexOf(u'(');
    const qsizetype comma = line.indexOf(u',');
    const qsizetype close = line.indexOf(u')');
    auto between = [&](qsizetype from, qsizetype to) {
        return from >= 0 && to > from ? line.mid(from + 1, to - from - 1) : QString();
    };
    // open > 0 requires a keyword; a line starting with '(' gets an empty keyword and matches
    // nothing.
    return {open > 0 ? line.left(open) : QString(), between(open, comma), between(comma, close)};
}

}  // namespace

void TReportRunTime::ExecSetDataLine(const QString& line, bool open, bool stopControls) {
    // A line that cannot run has no effect and shows nothing.
    try {
        const SetDataLine parts = splitSetDataLine(line);
        // Only the keyword is upper-cased; the parts are not trimmed, so spaces after the comma
        // stay in the path or value.
        const QString keyword = parts.keyword.toUpper();
        if (keyword == u"SETDATASET") {
            Dataset* dataset = FindComponentByPath(parts.second);
            if (!dataset)
                return;
            // Open mode opens the dataset and registers it under the first part. Close mode only
            // closes it and leaves any registration in place.
            if (open) {
                dataset->open();
                SetDataset(parts.first, dataset);
            } else {
                dataset->close();
            }
        } else if (keyword == u"SETVARVALUE" && open) {
            SetVarValue(parts.first, parts.second);
        }
    } catch (const std::exception&) {
    }
}

void TReportRunTime::RunSetDataLines(bool open, bool stopControls) {
    // Lines run in list order, and each one's exceptions are caught inside ExecSetDataLine, so a
    // failing line does not stop the rest.
    for (const QString& line : m_setData)
        ExecSetDataLine(line, open, stopControls);
}

Dataset* TReportRunTime::FindComponentByPath(const QString& path) const {
    // The search starts at the owner; once the owner is destroyed, the QPointer reads as null.
    return FindDatasetComponent(path, m_owner);
}

// ---------------------------------------------------------------------------
// Template

void TReportRunTime::SetReportFile(const QString& fileName) {
    // The name is stored before loading, so it is kept even when LoadTemplate throws.
    m_reportFile = fileName;
    if (!fileName.isEmpty())
        LoadTemplate();
}

void TReportRunTime::LoadTemplate() {
    const QFileInfo info(m_reportFile);
    // A missing or unreadable file throws. A file that fails to parse only shows a message and
    // keeps the previous template, page size and LinesBeforeFooter.
    if (!info.exists() || !info.isFile() || !info.isReadable())
        throw ReportError(QStringLiteral("无法打开报表模板文件 %1").arg(m_reportFile));
    QString error;
    if (!LoadTemplateFile(m_reportFile, m_template, &error)) {
        platform::showInfo(nullptr, error.isEmpty() ? kOpenFileError : error);
        return;
    }
    m_pageWidth = m_template.Header.PageWidthPx;
    m_pageHeight = m_template.Header.PageHeightPx;
    LinesBeforeFooter = m_template.LinesBeforeFooter;
}

void TReportRunTime::SetWorkingPageSize(std::int32_t width, std::int32_t height) {
    m_pageWidth = width;
    m_pageHeight = height;
}

// ---------------------------------------------------------------------------
// Building

FillContext TReportRunTime::MakeFillContext() {
    FillContext context;
    // The lambda and the pointers refer to this runtime, so the context must not outlive it.
    context.FindDataset = [this](const QString& name) { return FindDataset(name); };
    context.Variables = &m_variables;
    context.Merges = &m_merges;
    return context;
}

int TReportRunTime::BuildPages(int pass, int pageCount) {
    const int result = BuildReportPages(*this, pass, pageCount);
    // The same return value means different things: pass 0 returns the page count and pass 1 the
    // DetailLine's index.
    if (pass == 0)
        m_pageCount = result;
    else
        m_detailLineIndex = result;
    return result;
}

bool TReportRunTime::BuildAllPages(QString* error, QString* detail) {
    const RuntimeHooks& hooks = ReportRuntimeHooks();
    bool progressShown = false;
    try {
        const int count = BuildPages(0, 0);
        if (hooks.BeginProgress)
            hooks.BeginProgress();
        // The flag is set only after the counting pass, so a failure there never calls EndProgress
        // without a matching BeginProgress.
        progressShown = true;
        BuildPages(1, count);
        m_pageCount = count;
        if (hooks.EndProgress)
            hooks.EndProgress();
        return true;
    } catch (const std::exception& e) {
        if (progressShown && hooks.EndProgress)
            hooks.EndProgress();
        // A failed build drops the partial page lines and merges. The detail takes a ReportError's
        // own message, or else what() read as local 8-bit text.
        PageLines.clear();
        m_merges.Clear();
        if (error)
            *error = kBuildReportError;
        if (detail) {
            const auto* re = dynamic_cast<const ReportError*>(&e);
            *detail = re ? re->message() : QString::fromLocal8Bit(e.what());
        }
        return false;
    }
}

// ---------------------------------------------------------------------------
// Page files

void TReportRunTime::WritePageFile(int pageNumber, int pageCount) {
    const RuntimeHooks& hooks = ReportRuntimeHooks();
    ReportFileContent content;
    content.Header = m_template.Header;
    // LinesBeforeFooter comes from the runtime's current value, not from the template.
    content.LinesBeforeFooter = LinesBeforeFooter;
    for (const TReportLine* line : PageLines)
        content.Lines << line;
    WriteOptions options;
    // The text is evaluated during the write, so PageSums and TotalSums must already hold this
    // page's totals.
    options.CellText = [&](const TReportCell& cell) {
        return EvaluatePageCellText(cell.CellText(), cell.DisplayFormat(), pageNumber, pageCount, PageSums,
                                    TotalSums);
    };
    QString error;
    bool ok;
    // A QXString that is only whitespace counts as empty, but a non-blank one is used untrimmed as
    // the file name.
    if (!QXString.trimmed().isEmpty()) {
        // Every page replaces the one before in the one named file.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/QXTemp/");
        ok = WritePageFileTo(folder + QXString, content, options, &error);
    } else {
        // The folder object is created on the first page and kept until ClearTempFolder.
        if (!m_pageFolder)
            m_pageFolder = std::make_unique<PageFileFolder>();
        ok = m_pageFolder->WritePageFile(pageNumber, content, options, &error);
    }
    if (!ok)
        throw ReportError(error.isEmpty() ? QStringLiteral("无法写入第 %1 页").arg(pageNumber) : error);
    if (hooks.PageWritten)
        hooks.PageWritten(pageNumber);
}

QString TReportRunTime::PageFileName(int pageNumber) const {
    return m_pageFolder ? m_pageFolder->PageFileName(pageNumber) : QString();
}

bool TReportRunTime::ReadPageFile(const QString& fileName) {
    QString error;
    if (!report::ReadPageFile(fileName, m_readPage, &error)) {
        // On failure the previous ReadPage, page size and LinesBeforeFooter are kept.
        platform::showInfo(nullptr, error.isEmpty() ? kPageFileFormatError : error);
        return false;
    }
    m_pageWidth = m_readPage.Header.PageWidthPx;
    m_pageHeight = m_readPage.Header.PageHeightPx;
    LinesBeforeFooter = m_readPage.LinesBeforeFooter;
    return true;
}

void TReportRunTime::ClearTempFolder() {
    m_pageFolder.reset();
}

// ---------------------------------------------------------------------------
// Entry points

void TReportRunTime::PreviewReport(bool mode) {
    const RuntimeHooks& hooks = ReportRuntimeHooks();
    // The replacing hook skips the printer check, the build and the clean-up below.
    if (hooks.Preview) {
        hooks.Preview(*this, mode);
        return;
    }
    try {
        // SetData lines run only when nothing is registered, so datasets given through SetDataset
        // take precedence.
        if (!HasDatasets())
            RunSetDataLines(true, false);
        if (!hooks.CheckPrinter || hooks.CheckPrinter(*this)) {
            QString error;
            if (BuildAllPages(&error)) {
                // The flag is true only while the window is open, which lets PrintReport called
                // from inside it reuse these pages.
                PreviewOpenFlag() = true;
                if (hooks.ShowPreview)
                    hooks.ShowPreview(*this, mode);
                PreviewOpenFlag() = false;
            } else {
                platform::showInfo(nullptr, error);
            }
        }
    } catch (const std::exception&) {
        PreviewOpenFlag() = false;
        platform::showInfo(nullptr, kBuildReportError);
    }
    // Clean-up runs whether or not the build or preview succeeded.
    ClearTempFolder();
    ClearDatasets();
}

void TReportRunTime::PrintReport(bool direct) {
    const RuntimeHooks& hooks = ReportRuntimeHooks();
    if (hooks.Print) {
        hooks.Print(*this, direct);
        return;
    }
    // Printing from an open preview prints its pages and leaves the clean-up to it.
    const bool fromPreview = PreviewOpenFlag();
    try {
        if (!HasDatasets())
            RunSetDataLines(true, false);
        if (!hooks.CheckPrinter || hooks.CheckPrinter(*this)) {
            QString error;
            // From an open preview the build is skipped by short-circuit, and the preview's
            // existing page files are printed.
            if (fromPreview || BuildAllPages(&error)) {
                if (hooks.PrintPages)
                    hooks.PrintPages(*this, direct);
            } else {
                platform::showInfo(nullptr, error);
            }
        }
    } catch (const std::exception&) {
        platform::showInfo(nullptr, kBuildReportError);
    }
    if (!fromPreview) {
        ClearTempFolder();
        ClearDatasets();
    }
}

bool TReportRunTime::RebuildPreviewPages(QString* error) {
    try {
        // Reloading goes through SetReportFile, so an empty name skips the reload and keeps the
        // current template.
        SetReportFile(m_reportFile);
    } catch (const std::exception&) {
        if (error)
            *error = kBuildReportError;
        return false;
    }
    return BuildAllPages(error);
}

bool TReportRunTime::PreviewFromSetData() {
    // Clearing first makes the SetData lines the only source of datasets for this preview.
    ClearDatasets();
    if (m_reportFile.isEmpty() || m_setData.isEmpty()) {
        platform::showInfo(nullptr, kNoSetDataError);
        return false;
    }
    QString error;
    bool built = false;
    try {
        LoadTemplate();
        RunSetDataLines(true, true);
        built = BuildAllPages(&error);
    } catch (const std::exception&) {
        error = kBuildReportError;
    }
    if (!built) {
        platform::showInfo(nullptr, error);
        ClearTempFolder();
        // Close mode closes the datasets the lines opened; their registrations stay until the next
        // ClearDatasets.
        RunSetDataLines(false, false);
        return false;
    }
    PreviewFromSetDataRunning() = true;
    if (const auto& show = ReportRuntimeHooks().ShowSetDataPreview) {
        PreviewOpenFlag() = true;
        show(*this);
        PreviewOpenFlag() = false;
    }
    ClearTempFolder();
    RunSetDataLines(false, false);
    PreviewFromSetDataRunning() = false;
    return true;
}

void TReportRunTime::DesignReport() {
    // The picker lists get snapshots of the variables, so changes made after this call do not
    // reach the designer.
    PickerVarNames() = GetVarNames();
    PickerVarValues() = GetVarValues();
    if (const auto& design = ReportRuntimeHooks().Design)
        design(*this);
}

}  // namespace report
