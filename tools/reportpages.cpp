// Builds the pages of a report template from a CSV dataset and prints a
// summary of each page.
//
//   reportpages TEMPLATE.vlt DATA.csv [options] [NAME=VALUE ...]
//     --dataset NAME   register the CSV under NAME (default qx)
//     --add-space      fill the last page with blank detail lines
//     --head-foot      header on the first page only, no footer lines
//     --keep DIR       copy the page files (1.Tmp, 2.Tmp, ...) into DIR
//     --lines          print every line of every page
// NAME=VALUE pairs become report variables. Exit code 0 on success, 1 when
// the report cannot be built, 2 on a usage error.
#include "platform/messages.h"
#include "report/dataset.h"
#include "report/reportruntime.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

bool printMessage(const QString& kind, const QString& text) {
    err() << "[" << kind << "] " << text << Qt::endl;
    return true;
}

int usage() {
    err() << "usage: reportpages TEMPLATE.vlt DATA.csv [--dataset NAME] [--add-space] [--head-foot]"
             " [--keep DIR] [--lines] [NAME=VALUE ...]"
          << Qt::endl;
    return 2;
}

QString lineText(const report::TReportLine& line) {
    QStringList cells;
    for (int c = 0; c < line.CellCount(); ++c)
        cells << QString(line.Cell(c)->CellText()).replace(u'\n', u' ').replace(u'\r', u' ');
    return cells.join(QStringLiteral(" | "));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::setMessageHook(&printMessage);

    QStringList args = app.arguments().mid(1);
    QString datasetName = QStringLiteral("qx");
    QString keepDir;
    bool addSpace = false, headFoot = false, allLines = false;
    QStringList positional, variables;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--dataset" && i + 1 < args.size())
            datasetName = args[++i];
        else if (a == u"--keep" && i + 1 < args.size())
            keepDir = args[++i];
        else if (a == u"--add-space")
            addSpace = true;
        else if (a == u"--head-foot")
            headFoot = true;
        else if (a == u"--lines")
            allLines = true;
        else if (a.startsWith(u"--"))
            return usage();
        else if (positional.size() < 2)
            positional << a;
        else if (a.contains(u'='))
            variables << a;
        else
            return usage();
    }
    if (positional.size() != 2)
        return usage();

    try {
        auto data = report::MemoryDataset::fromCsvFile(positional[1]);
        report::TReportRunTime rt;
        rt.AddSpace = addSpace;
        rt.QXHeadFoot = headFoot;
        rt.SetReportFile(positional[0]);
        if (rt.Template().LineCount() == 0) {
            err() << "template has no lines: " << positional[0] << Qt::endl;
            return 1;
        }
        rt.SetDataset(datasetName, data.get());
        for (const QString& v : variables) {
            const qsizetype eq = v.indexOf(u'=');
            rt.SetVarValue(v.left(eq), v.mid(eq + 1));
        }

        QString error, detail;
        if (!rt.BuildAllPages(&error, &detail)) {
            err() << error << ": " << detail << Qt::endl;
            return 1;
        }
        out() << "records: " << data->recordCount() << ", pages: " << rt.PageCount()
              << ", detail line: " << rt.DetailLineIndex() << Qt::endl;
        if (!keepDir.isEmpty())
            QDir().mkpath(keepDir);
        for (int n = 1; n <= rt.PageCount(); ++n) {
            const QString file = rt.PageFileName(n);
            if (!rt.ReadPageFile(file))
                return 1;
            const report::TReportTable& page = rt.ReadPage();
            out() << "page " << n << ": " << page.LineCount() << " lines, " << page.LinesBeforeFooter
                  << " before the footer" << Qt::endl;
            for (int l = 0; l < page.LineCount(); ++l) {
                // Without --lines only the footer or trailing lines, where the sums stand.
                if (allLines || l >= page.LinesBeforeFooter)
                    out() << "  " << l << " @" << page.Line(l)->LineTop() << ": " << lineText(*page.Line(l))
                          << Qt::endl;
            }
            if (!keepDir.isEmpty()) {
                const QString target = QDir(keepDir).filePath(QString::number(n) + QStringLiteral(".Tmp"));
                QFile::remove(target);
                QFile::copy(file, target);
            }
        }
        return 0;
    } catch (const report::ReportError& e) {
        err() << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err() << e.what() << Qt::endl;
        return 1;
    }
}
