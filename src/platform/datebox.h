#pragma once
// The date box of the windows: one click on the year, month or day selects
// that part, so the digits typed next replace it. A plain QDateEdit only
// puts the cursor there, and refuses the digits until the part is selected
// with a double click.
#include <QDateEdit>

namespace platform {

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    explicit DateBox(const QDate& date, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
