#pragma once
// How a template cell's text becomes the text of a page cell: field and
// variable references when the cell is filled, page numbers and sums when the
// page is written.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace report {

class Dataset;
class TReportCell;
class TReportLine;

// Sums of the detail values, one per DetailLine cell: entry k-1 belongs to cell k.
inline constexpr int kSumCells = 41;
using SumTable = std::array<double, kSumCells>;

// A report variable: name upper-cased (letters a to z only), value as text.
struct TVarTableItem {
    QString Name;
    QString Value;
};

// Upper-cases the letters a to z and leaves every other character as it is.
QString UpperAscii(const QString& text);

// "@ds.field" / "#ds.field": the dataset name (blanks and tabs left out,
// upper-cased); empty for any other text.
QString DatasetNameOfRef(const QString& text);
// The field name after the first "." (blanks, tabs and further dots left out,
// case kept); empty for a text that is no reference.
QString FieldNameOfRef(const QString& text);

// The text of a field of a dataset at its current record, as a cell with the
// given display format shows it (numbers and number-like texts formatted,
// null as empty, everything else its display text).
QString FieldCellText(const Dataset& dataset, int field, const QString& displayFormat);

// The clock of date and time expressions; tests replace it.
using Clock = std::function<QDateTime()>;
void SetReportClock(Clock clock);  // empty restores the system clock
QDateTime ReportNow();

// Whether a report has filled a date, time or variable expression in this run.
// The program's short date and time texts are fixed ("yyyy-MM-dd", "HH:mm:ss"),
// so nothing else changes when it becomes true.
bool ReportDateFormatsApplied();

// "`DATE", "`TIME", "`DATETIME" or "`name": the variable of that name (first
// match) wins over the date words; an unknown name gives "".
QString EvalBacktickCell(const QString& text, const QList<TVarTableItem>& variables);

// "`PAGENUM" -> "第 n 页", "`PAGENUM/" -> "第 n/N 页", "`PAGENUM-" -> "第 N-n 页";
// any other text comes back unchanged.
QString PageNumberText(const QString& text, int page, int pageCount);

// "`SUMPAGE(terms)" and "`SUMALL(terms)": terms are cell numbers 1..41
// joined by "+" and "-". Faulty terms show the kind's message; a zero result
// gives "".
QString EvalSumPage(const QString& format, const QString& text, const SumTable& pageSums);
QString EvalSumAll(const QString& format, const QString& text, const SumTable& totalSums);

// The text a page cell is written with: page numbers and sums evaluated,
// every other text as filled.
QString EvaluatePageCellText(const QString& text, const QString& format, int page, int pageCount,
                             const SumTable& pageSums, const SumTable& totalSums);

// The merge owners met while pages are filled: for a template cell that owns
// merged cells, the page cell that stands for it now (the last one wins, so
// every detail line gets its own merge groups).
class MergeTable {
public:
    TReportCell* PageCellOf(const TReportCell* templateCell) const;
    void Add(const TReportCell* templateCell, TReportCell* pageCell);
    // Forgets the page cells of a line before it is freed.
    void ForgetLine(const TReportLine& line);
    void Clear();
    bool IsEmpty() const { return m_pairs.isEmpty(); }

private:
    QHash<const TReportCell*, TReportCell*> m_pairs;
    QHash<const TReportCell*, const TReportCell*> m_keyOfPageCell;
};

// What filling a cell reads besides the cells themselves.
struct FillContext {
    // The registered dataset of an upper-cased name; nullptr when none.
    std::function<Dataset*(const QString& name)> FindDataset;
    const QList<TVarTableItem>* Variables = nullptr;
    MergeTable* Merges = nullptr;
};

// Fills a new page cell, already appended to its page line, from its template
// cell: look, text (blank, field, variable, date or the template text) and
// merge membership; then its required height. A reference to a dataset or
// field that does not exist raises ReportError.
void FillCell(TReportCell* pageCell, const TReportCell* templateCell, Dataset* detailDataset, bool blank,
              const FillContext& context);

}  // namespace report
