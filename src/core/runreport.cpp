#include "core/runreport.h"

#include "platform/database.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "report/dataset.h"
#include "report/datasetcomponent.h"
#include "report/preview.h"
#include "report/reportruntime.h"
#include "report/workingtemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include <memory>

namespace core {

namespace {

// A report runs modally; anything that asks for a second one meanwhile (a
// key press reaching another window, a timer) is turned away, because the
// engine's preview state is shared.
bool g_running = false;

struct RunningScope {
    RunningScope() { g_running = true; }
    ~RunningScope() { g_running = false; }
};

// The data module's print query: the rows of the document last handed to a
// report stay in it for the rest of the run, as the shared print query did,
// so that SetData lines can name them as "frmData.QPRINT".
class DataModule : public QObject {
public:
    explicit DataModule(QObject* application) : QObject(application) {
        setObjectName(QStringLiteral("frmData"));
    }
    report::Dataset& keepPrintRows(std::unique_ptr<report::MemoryDataset> rows) {
        delete m_printQuery;
        m_printRows = std::move(rows);
        m_printQuery = new report::DatasetComponent(QStringLiteral("QPRINT"), *m_printRows, this);
        return *m_printRows;
    }

private:
    std::unique_ptr<report::MemoryDataset> m_printRows;
    report::DatasetComponent* m_printQuery = nullptr;
};

report::Dataset& keepPrintRows(std::unique_ptr<report::MemoryDataset> rows) {
    static QPointer<DataModule> module;
    if (!module)
        module = new DataModule(QCoreApplication::instance());
    return module->keepPrintRows(std::move(rows));
}

}  // namespace

bool ReportRunning() {
    return g_running;
}

void RunReport(const QStringList& names, const QStringList& values, const PrintQuery& query,
               const QString& templateName, bool print, bool flag) {
    if (g_running)
        return;
    RunningScope running;
    report::InstallReportWindows();

    const QString dataDir = platform::dataFolder();
    report::EnsureWorkingTemplates(dataDir, report::ShippedTemplateFolder());

    report::TReportRunTime rt;
    rt.EnableEdit = true;
    rt.EditVlt = true;
    rt.AddSpace = true;
    try {
        rt.SetReportFile(QDir(dataDir).filePath(templateName));
    } catch (const report::ReportError& e) {
        platform::showInfo(nullptr, e.message());
        return;
    }
    // A file that is no template has been reported by the loader already.
    if (rt.Template().LineCount() == 0)
        return;

    std::unique_ptr<report::MemoryDataset> rows;
    try {
        rows = report::MemoryDataset::fromQuery(platform::Database::instance(), query.sql, query.params);
    } catch (const std::exception&) {
        platform::showInfo(nullptr, report::kBuildReportError);
        return;
    }
    rt.SetDataset(QStringLiteral("qx"), &keepPrintRows(std::move(rows)));
    for (qsizetype i = 0; i < names.size(); ++i)
        rt.SetVarValue(names[i], i < values.size() ? values[i] : QString());

    if (print)
        rt.PrintReport(flag);
    else
        rt.PreviewReport(flag);
}

}  // namespace core
