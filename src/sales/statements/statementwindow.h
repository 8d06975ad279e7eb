#pragma once
// The statement-of-account windows "应收款收款明细表(按客户)" and
// "应收款收款明细表(按合同)": a key, two days, the statement (accountstatement)
// in a grid, export to a workbook. Ordinary top-level windows, freed when
// closed. An opener creates one (which fills the key list), puts the key text
// into `edcs` and the days into `dtpfrom` and `dtpend`, and shows it; showing
// builds the statement (see OpenStatementWindow).
#include "sales/statements/accountstatement.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace sales {

class StatementWindow : public QWidget {
    Q_OBJECT
public:
    StatementKind statementKind() const { return m_kind; }

    // The handlers, callable by tests and by the window's own controls.
    void sbsearchClick();  // builds the statement
    void advgridDblClick();
    void sbexcelClick();
    void SpeedButton1Click();  // closes

    // Empties the grid to its captions, one empty row and the footer.
    void SetupStatementGrid();
    platform::GridModel* grid() const { return m_grid; }
    // The statement last built (empty before the first build).
    const StatementResult& statement() const { return m_result; }

    QComboBox* edcs = nullptr;
    QLabel* lcscaption = nullptr;
    QDateEdit* dtpfrom = nullptr;
    QDateEdit* dtpend = nullptr;
    QToolButton* sbsearch = nullptr;
    QToolButton* sbexcel = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    platform::GridView* advgrid = nullptr;

protected:
    StatementWindow(StatementKind kind, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void command(const std::function<void()>& f);

    StatementKind m_kind;
    platform::GridModel* m_grid = nullptr;
    StatementResult m_result;
};

// By customer name.
class TfrmSaleReportShoukuanDetail : public StatementWindow {
    Q_OBJECT
public:
    explicit TfrmSaleReportShoukuanDetail(QWidget* parent = nullptr)
        : StatementWindow(StatementKind::Customer, parent) {}
};

// By contract number, over every customer.
class TfrmSaleReportShoukuanDetail2 : public StatementWindow {
    Q_OBJECT
public:
    explicit TfrmSaleReportShoukuanDetail2(QWidget* parent = nullptr)
        : StatementWindow(StatementKind::Contract, parent) {}
};

// A new statement window of the kind for the key and days, stay-on-top,
// shown (and so built).
StatementWindow* OpenStatementWindow(StatementKind kind, const QString& key, const QDate& from, const QDate& to);

// Registers the two windows under "statementcustomer" and "statementcontract".
void registerStatementWindows();

}  // namespace sales
