#pragma once
// The payment window "销售回款单": the form of one payment, the three amounts
// still owed by its customer, contract and invoice number, the lists of
// numbers that still owe, and below it the payments of a range of days with
// their sum. Saving, loading and the receipt go through paymentstore and
// paymentlookups.
#include "sales/documentframe.h"
#include "sales/paymentstore.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace core {
class DateShortcutMenu;
}

namespace sales {

class TfrmSaleShoukuan : public DocumentFrame {
    Q_OBJECT
public:
    explicit TfrmSaleShoukuan(QWidget* parent = nullptr);

    bool SaveShoukuan();
    void LoadShoukuan();
    void PrintShoukuan(bool print, bool flag);

    // 保存: the save, then the list and the three amounts again.
    void spsavebillClick();
    // Look-ups on leaving a box (an empty box changes nothing).
    void edcsExit();
    void edcontractnoExit();
    void edInvoiceNoExit();
    // Copy the amount a panel shows into the amount box.
    void pcsDblClick();
    void phtDblClick();
    void pfpDblClick();
    // The payments of the range, with their sum in the footer.
    void sbsearchClick();
    // Header: grid settings; a payment's row: open it for editing.
    void advgridDblClickCell(int col, int row);

    PaymentDocument form() const;

    QLineEdit* edamount = nullptr;
    QLineEdit* edmemo = nullptr;
    QComboBox* edInvoiceNo = nullptr;
    QComboBox* edcontractno = nullptr;
    QComboBox* edoutstockno = nullptr;
    QComboBox* edzhidan = nullptr;
    QComboBox* edjingshou = nullptr;
    QComboBox* edyewuyuan = nullptr;
    QLabel* pcs = nullptr;
    QLabel* pht = nullptr;
    QLabel* pfp = nullptr;
    QToolButton* spkuaijie = nullptr;
    QDateEdit* dtpfrom = nullptr;
    QDateEdit* dtpto = nullptr;
    QToolButton* sbsearch = nullptr;
    platform::GridModel* gridModel = nullptr;
    platform::GridView* advgrid = nullptr;
    core::DateShortcutMenu* pm = nullptr;

protected:
    void LoadDocument() override { LoadShoukuan(); }
    bool SaveDocument() override { return SaveShoukuan(); }
    void PrintDocument(bool print, bool flag) override { PrintShoukuan(print, flag); }
    void NewDocumentFields() override;
    QStringList inputTexts() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void buildList();
    void fillLists();
    void lookupsAfterLoad();
    void copyPanel(QLabel* panel);
    // Grid columns of the key and the amount, from the list's settings rows.
    int listColumnOf(const QString& field, int fallback) const;
};

// Registers the payment window under "payment".
void registerPaymentWindow();

}  // namespace sales
