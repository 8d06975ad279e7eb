#pragma once
// The customer and contact dialogs: add or edit one item row. The list window
// creates one for each add or edit, sets AddMode, ClassId, ClassTitle and
// (editing) RecordId, shows it with exec() and lists its grid again whether
// or not anything was saved. One dialog on the field table of its kind
// (customerrules.h); every control is named after its column.
#include "masterdata/customerrules.h"

#include <QDialog>
#include <QList>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace masterdata {

class TfrmItemDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmItemDialog(const ItemKind& kind, QWidget* parent = nullptr);

    bool AddMode = true;
    QString RecordId;
    QString ClassId;     // the class of a new item, and the class written into an edited one
    QString ClassTitle;  // not shown

    QTabWidget* pc = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;
    QPlainTextEdit* fmemo = nullptr;

    // The control of a column (a line edit, a combo box or the memo).
    QWidget* control(const QString& column) const;
    // The texts of the controls in field order, and back.
    QStringList values() const;
    void setValues(const QStringList& values);

    void btnSaveClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();

    const ItemKind& m_kind;
    QList<QWidget*> m_controls;  // in field order
    bool m_shown = false;
};

class TfrmModCustomer : public TfrmItemDialog {
    Q_OBJECT
public:
    explicit TfrmModCustomer(QWidget* parent = nullptr) : TfrmItemDialog(customerItemKind(), parent) {}
};

class TfrmModLinker : public TfrmItemDialog {
    Q_OBJECT
public:
    explicit TfrmModLinker(QWidget* parent = nullptr) : TfrmItemDialog(contactItemKind(), parent) {}
};

}  // namespace masterdata
