#pragma once
// The report-properties dialog of the preview: margins in millimetres, rows
// per page and the paper of a template file, saved back into that file.
#include "report/papersettings.h"

#include <QDialog>

class QGridLayout;
class QLabel;
class QSpinBox;
class QPageLayout;

namespace report {

class TReportControl;

// The paper values a Qt page layout stands for (the known paper numbers, else
// a custom size in tenths of a millimetre).
PaperSetting PaperOfLayout(const QPageLayout& layout);

// The fields the preview's and the designer's property dialogs share: a spin
// box for any whole number (negative margins included), the four margin rows
// (上, 下, 左, 右 from grid row 0; returns the next free row), and the
// printer's page setup, whose paper becomes current when the user accepts.
QSpinBox* unlimitedSpin(QWidget* parent);
int addMarginRows(QGridLayout* grid, QWidget* parent, QSpinBox*& top, QSpinBox*& bottom, QSpinBox*& left,
                  QSpinBox*& right);
bool AskPaperSetting(QWidget* parent);

class TMarginForm : public QDialog {
    Q_OBJECT
public:
    explicit TMarginForm(const QString& fileName, QWidget* parent = nullptr);

    bool Accepted() const { return m_accepted; }
    QSpinBox* TopMargin = nullptr;
    QSpinBox* BottomMargin = nullptr;
    QSpinBox* LeftMargin = nullptr;
    QSpinBox* RightMargin = nullptr;
    QSpinBox* edDataLine = nullptr;

    // Loads the template into the hidden control and fills the fields; false
    // (after the message) when the file cannot be read.
    bool FormActivate();
    // "确定": page size from the printer again, margins and rows from the
    // fields, the template saved; false (after the message) when saving failed.
    bool BitBtn1Click();
    void BitBtn2Click();
    // "打印纸": the printer's page setup; the paper reaches the file with "确定".
    void sbPrintSettingClick();

private:
    QString m_fileName;
    QLabel* m_fileLabel = nullptr;
    TReportControl* ReportControl1 = nullptr;
    bool m_accepted = false;
};

// Shows the dialog for a template file; true when the user accepted.
bool ShowReportProperties(const QString& fileName, QWidget* parent = nullptr);

}  // namespace report
