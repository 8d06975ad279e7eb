#pragma once
// The product dialog: adds a product to a class or edits one. The caller
// creates one for each use, sets AddMode, ClassId, ClassTitle and (editing)
// RecordId, shows it with exec() and refreshes its grid when Saved is true.
#include "masterdata/productrules.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace masterdata {

class TfrmAddGuige : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddGuige(QWidget* parent = nullptr);

    bool Saved = false;
    bool AddMode = true;
    QString ClassId;
    QString ClassTitle;
    QString RecordId = QStringLiteral("0");

    QLineEdit* edname = nullptr;
    QLineEdit* edXinghao = nullptr;
    QLineEdit* edGuige = nullptr;
    QLineEdit* edBianma = nullptr;
    QComboBox* edUnit = nullptr;
    QLineEdit* edWeight = nullptr;
    QLineEdit* edFactoryPrice = nullptr;
    QLineEdit* edHongbenPrice = nullptr;
    QLineEdit* edSalePrice[5] = {};

    // The values as the edits hold them.
    ProductFields fields() const;
    void setFields(const ProductFields& fields);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    QWidget* editOf(ProductField field) const;

    bool m_shown = false;
};

}  // namespace masterdata
