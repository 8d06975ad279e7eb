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

// A date box of today with a calendar to pop up, showing days as
// yyyy-MM-dd: the document date and the first and last days of a range.
DateBox* dayBox(QWidget* parent, const char* name);

}  // namespace platform
