#pragma once
// The dialog "从报价单引入": the open lines of contract quotes dated in a range
// (optionally of one customer), grouped by quote with a subtotal per quote
// and a footer; the user ticks lines and 引入 hands them back as pairs of
// quote key and line number. The listing, the statement and the checks are
// functions without a window, so tests drive them directly.
#include "core/listing/listing.h"
#include "sales/billimport.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

namespace core {
class DateShortcutMenu;
}
namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace sales {

// The grouped listing: hidden INTERID (the group key) and ENTRYID, a check
// box, customer, date, number and contract number on a quote's first line
// only, model, specification, colour, packing, quantity, unit and the
// quantity still open; "本单小计" after each quote, "所有合计" at the end.
core::listing::Listing openQuoteLinesListing();

// Lines of quotes with a contract number dated from..to (whole days) whose
// quantity is not yet all delivered, of one customer when it is not empty.
core::listing::Statement openQuoteLinesStatement(const QDate& from, const QDate& to,
                                       const QString& customer);

// The ticked lines, in grid order.
QList<QuoteLineRef> checkedQuoteLines(const platform::GridModel& grid,
                                      const core::listing::ListingResult& listing);

// How many different customers the quotes with these keys are for.
int customersOfQuotes(const QList<QuoteLineRef>& lines);

inline const QString kImportNothingChosen = QStringLiteral("选择一个或几个产品，才可以进行引入！");
inline const QString kImportCustomersDiffer = QStringLiteral(
    "所选择的产品属于不同的客户，必须选择相同客户的产品才可以进行引入！");

class TfrmImportQuote : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 920;

    explicit TfrmImportQuote(QWidget* parent = nullptr);

    // Read by the caller after the dialog closed.
    bool Confirmed = false;
    QStringList QuoteInterIDs;
    QStringList QuoteEntryIDs;

    void sprefreshClick();
    void spImportClick();
    void spExitClick();
    // The FInterID of every ticked line, joined by ",".
    QString CheckedQuoteIds() const;

    QLabel* pResult = nullptr;
    QToolButton* sprefresh = nullptr;
    QToolButton* spImport = nullptr;
    QToolButton* spExit = nullptr;
    QComboBox* edcs = nullptr;
    QToolButton* spb = nullptr;
    QDateEdit* dtpfrom = nullptr;
    QDateEdit* dtpend = nullptr;
    platform::GridModel* gridModel = nullptr;
    platform::GridView* advgrid = nullptr;
    core::DateShortcutMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetupImportGrid();
    bool guarded(const std::function<void()>& command);

    core::listing::ListingResult m_listing;
    bool m_shown = false;
};

}  // namespace sales
