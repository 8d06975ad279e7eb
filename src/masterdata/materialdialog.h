#pragma once
// The material dialog: adds a raw material to a material class or edits one.
// The caller creates one for each use, sets AddMode, ClassId, ClassTitle and
// (editing) RecordId, shows it with exec() and refills its grid when Saved.
#include "masterdata/materialrules.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace masterdata {

class TfrmAddMaterial : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddMaterial(QWidget* parent = nullptr);

    bool Saved = false;
    bool AddMode = true;
    QString RecordId;
    QString ClassId;
    QString ClassTitle;

    QLineEdit* edModel = nullptr;
    QLineEdit* edPrice = nullptr;
    QComboBox* edUnit = nullptr;
    QLineEdit* edEngName = nullptr;
    QLineEdit* edMidu = nullptr;
    QLineEdit* edAllName = nullptr;
    QPlainTextEdit* edMemo = nullptr;
    QTreeWidget* tvmaterial = nullptr;

    void FormShow();
    void btnYESClick();

    MaterialFields fields() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};

}  // namespace masterdata
