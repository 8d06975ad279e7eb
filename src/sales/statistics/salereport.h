#pragma once
// The statistics window (key "statistics"): five pages of read-only listings
// over the bills, quotes and payments. The window only maps its controls to a
// row of the report table (statisticsreports.h) and shows the result; the
// listings themselves are computed without widgets.
#include "core/listing/listing.h"

#include <QWidget>

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace core {
class DateShortcutMenu;
}
namespace platform {
class GridModel;
class GridView;
}

namespace sales {

class TfrmSaleReport : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 794;
    static constexpr int kPageCount = 5;

    explicit TfrmSaleReport(QWidget* parent = nullptr);
    ~TfrmSaleReport() override;

    // Handlers (also run by tests).
    void FormShow();
    void pcChange();
    void sbsearchClick();  // 生成报表
    void sbexcelClick();   // export of the active page
    void rbcs2Click();
    void rbht2Click();
    // Double-click on a listed line of pages 0, 2 and 3: its document.
    void gridDblClick(int page, int row);
    // "点击查看" on the receivables page: the statement of the row's key.
    void advgrid7ButtonClick(int col, int row);

    // The page's selected choice, -1 when none is selected.
    int selectedChoice(int page) const;
    // The rows of the page's last listing, with their kinds.
    const core::listing::ListingResult& listing(int page) const { return m_results[size_t(page)]; }

    // Controls, by their names in the window.
    QLabel* ptitle = nullptr;
    QToolButton* sbsearch = nullptr;
    QLabel* lcscaption = nullptr;
    QComboBox* edcs = nullptr;
    QToolButton* spb = nullptr;
    QDateEdit* dtpfrom = nullptr;
    QDateEdit* dtpend = nullptr;
    QToolButton* sbexcel = nullptr;
    QTabWidget* pc = nullptr;
    core::DateShortcutMenu* pm = nullptr;
    // Choices: page 1 rbcs..rbcsfp, page 2 rbhetong..rball, page 4 rbcs2, rbht2.
    std::array<QList<QRadioButton*>, kPageCount> choices;
    std::array<platform::GridModel*, kPageCount> grids{};
    std::array<platform::GridView*, kPageCount> views{};

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPage(int page);
    void setTitle();
    void loadCustomerItems();
    void replaceItems(const QStringList& items);
    void guarded(const std::function<void()>& command);
    // Puts a listing of the page's report (built with the choice) on the page.
    void showResult(int page, int choice, core::listing::ListingResult result);

    std::array<core::listing::ListingResult, kPageCount> m_results;
    bool m_shown = false;
    bool m_generating = false;
    int m_receivablesChoice = -1;  // the choice the receivables listing was built with
};

void registerStatisticsWindow();

}  // namespace sales
