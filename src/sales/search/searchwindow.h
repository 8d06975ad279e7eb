#pragma once
// The document search window "查找历史单据": quotes, bills or payments of a
// range of days whose customer name contains a text, one row per document.
// A double-click opens the document in a new editor, the delete button
// deletes it (with what must follow), the export writes the list to a
// workbook. The list is made by documentsearch; the window maps its controls.
#include "sales/documentkind.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QToolButton;

namespace core {
class DateShortcutMenu;
namespace listing {
struct ListingResult;
}
}  // namespace core
namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace sales {

class Tfrmsalebillmanagement : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 794;

    explicit Tfrmsalebillmanagement(QWidget* parent = nullptr);

    // The handlers, callable by tests and by the window's own controls.
    void FormShow();
    void sbsearchClick();
    void advgridDblClick();
    void sbdeleteClick();
    void sbexcelClick();

    // The kind the radio buttons choose.
    DocumentType selectedKind() const;
    // The trimmed key (FInterID) of the current row, empty when none.
    QString currentKey() const;
    platform::GridModel* grid() const { return m_grid; }

    QLabel* pResult = nullptr;
    QComboBox* edcs = nullptr;
    QDateEdit* dtpfrom = nullptr;
    QDateEdit* dtpto = nullptr;
    QToolButton* spkuaijie = nullptr;
    QRadioButton* rbquote = nullptr;
    QRadioButton* rboutstock = nullptr;
    QRadioButton* rbshoukuan = nullptr;
    QToolButton* sbsearch = nullptr;
    QToolButton* sbdelete = nullptr;
    QToolButton* sbexcel = nullptr;
    platform::GridView* advgrid = nullptr;
    core::DateShortcutMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override { return {1000, 560}; }

private:
    void command(const std::function<void()>& f);
    void kindChosen();
    // Grid column of the key and the two cells that name a document.
    int keyColumn() const;
    // Fills the grid and sizes its columns.
    void showListing(const core::listing::ListingResult& r);

    platform::GridModel* m_grid = nullptr;
    // The kind the grid shows (its layout), which the radio buttons may have left.
    DocumentType m_listed = DocumentType::Bill;
    QStringList m_paymentFields;
    bool m_shown = false;
    bool m_hiddenByMinimize = false;
};

// Registers the search window under "search".
void registerSearchWindow();

}  // namespace sales
