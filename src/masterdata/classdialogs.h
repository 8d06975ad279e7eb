#pragma once
// The class dialogs: add or rename one class row. The caller creates one for
// each use, sets AddMode (and for renaming RecordId and RecordName; for
// TfrmAddModel also ParentId), shows it modally with exec() and reloads its
// tree only when Saved is true.
#include "masterdata/classrules.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace masterdata {

// One dialog for the four plain members; the kind picks table and texts.
class TfrmClassDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClassDialog(ClassKind kind, QWidget* parent = nullptr);

    bool Saved = false;
    bool AddMode = true;
    QString RecordId;
    QString RecordName;

    QLineEdit* edClass = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    ClassKind m_kind;
    bool m_shown = false;
};

class TfrmAddClass : public TfrmClassDialog {
    Q_OBJECT
public:
    explicit TfrmAddClass(QWidget* parent = nullptr)
        : TfrmClassDialog(ClassKind::ProductClass, parent) {}
};

class TfrmAddMaterialClass : public TfrmClassDialog {
    Q_OBJECT
public:
    explicit TfrmAddMaterialClass(QWidget* parent = nullptr)
        : TfrmClassDialog(ClassKind::MaterialClass, parent) {}
};

class TfrmAddLinkerClass : public TfrmClassDialog {
    Q_OBJECT
public:
    explicit TfrmAddLinkerClass(QWidget* parent = nullptr)
        : TfrmClassDialog(ClassKind::ContactClass, parent) {}
};

class TfrmAddCustomerClass : public TfrmClassDialog {
    Q_OBJECT
public:
    explicit TfrmAddCustomerClass(QWidget* parent = nullptr)
        : TfrmClassDialog(ClassKind::CustomerClass, parent) {}
};

// The second-level product class, with the choice of its top class.
class TfrmAddModel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddModel(QWidget* parent = nullptr);

    bool Saved = false;
    bool AddMode = true;
    QString RecordId;
    QString RecordName;
    QString ParentId;

    QLineEdit* edModel = nullptr;
    QTreeWidget* tvproduct = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void save();

    bool m_shown = false;
};

}  // namespace masterdata
