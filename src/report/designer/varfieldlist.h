#pragma once
// The field and variable picker of the designer: a field of the document
// query (master or detail data), a variable name or a variable's value,
// composed into the reference a cell holds.
#include <QDialog>

class QListWidget;
class QRadioButton;
class QTabWidget;

namespace report::designer {

class TfrmVarFieldList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVarFieldList(QWidget* parent = nullptr);

    // 1 fields only, 2 variables only, 3 variable values only; anything else
    // leaves the pages as they are.
    int PickMode = 0;
    QString PickedText;

    void SetLists(const QStringList& fields, const QStringList& varNames, const QStringList& varValues);
    void FormShow();
    void btnOKClick();

    QTabWidget* Pages = nullptr;
    QWidget* T1 = nullptr;
    QWidget* T2 = nullptr;
    QWidget* T3 = nullptr;
    QListWidget* lb_ZD = nullptr;
    QListWidget* lb_BL = nullptr;
    QListWidget* lb_BLZ = nullptr;
    QRadioButton* RBZ = nullptr;
    QRadioButton* RBM = nullptr;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listDoubleClicked(QListWidget* list);
};

// The reference a pick makes: "@QX." or "#QX." and a field (mode 1, master
// or detail data), a backtick and a variable name (mode 2), or the value
// itself (mode 3); empty when nothing is picked.
QString ComposePick(int mode, bool masterData, const QString& item);

}  // namespace report::designer
