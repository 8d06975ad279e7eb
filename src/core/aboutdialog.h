#pragma once
// The about box of the "关于" menu, built anew at each opening so that it shows
// the current user name.
#include <QDialog>

class QLabel;
class QPushButton;

namespace core {
// The information block beside the logo; lines end with a carriage return.
QString AboutInfoText();
}  // namespace core

class TFRMABOUT : public QDialog {
    Q_OBJECT
public:
    explicit TFRMABOUT(QWidget* parent = nullptr);

    QLabel* ilogo = nullptr;
    QLabel* linfo = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitHeight();
};
