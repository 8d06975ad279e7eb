#pragma once
// The small dialogs of the template designer: new table, borders,
// diagonals, colours, split into columns and the report properties. They
// hold almost no logic: the designer fills them and reads them back.
#include "report/tableeditor.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace report::designer {

// OK "确定" and cancel "取消" at the bottom of a dialog.
void AddOkCancel(QDialog* dialog);

class TfrmNewTable : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewTable(QWidget* parent = nullptr);
    int Rows() const;
    int Columns() const;
    QLineEdit* Edit1 = nullptr;   // rows
    QLineEdit* Edit2 = nullptr;   // columns
};

class TBorderForm : public QDialog {
    Q_OBJECT
public:
    explicit TBorderForm(QWidget* parent = nullptr);
    void SpeedButton1Click();   // 添加全部
    void SpeedButton2Click();   // 取消全部
    void Load(const TReportCell& cell);
    CellBorders Borders() const;
    QCheckBox* LeftLine = nullptr;
    QCheckBox* TopLine = nullptr;
    QCheckBox* RightLine = nullptr;
    QCheckBox* BottomLine = nullptr;
    QSpinBox* SpinEdit1 = nullptr;   // left
    QSpinBox* SpinEdit2 = nullptr;   // top
    QSpinBox* SpinEdit3 = nullptr;   // right
    QSpinBox* SpinEdit4 = nullptr;   // bottom
};

class TDiagonalForm : public QDialog {
    Q_OBJECT
public:
    explicit TDiagonalForm(QWidget* parent = nullptr);
    // The cell's diagonal bits for the ticked boxes.
    std::int32_t Bits() const;
    QCheckBox* LeftDiagonal1 = nullptr;
    QCheckBox* LeftDiagonal2 = nullptr;
    QCheckBox* LeftDiagonal3 = nullptr;
    QCheckBox* RightDiagonal1 = nullptr;
    QCheckBox* RightDiagonal2 = nullptr;
    QCheckBox* RightDiagonal3 = nullptr;
};

class TColorForm : public QDialog {
    Q_OBJECT
public:
    explicit TColorForm(QWidget* parent = nullptr);
    void SpeedButton1Click();   // 前景色
    void SpeedButton2Click();   // 背景色
    TColor TextColor() const { return m_text; }
    TColor BackColor() const { return m_back; }
    void SetColors(TColor text, TColor back);
    QLabel* Panel1 = nullptr;

private:
    TColor m_text = kBlack;
    TColor m_back = kWhite;
};

class TVSplitForm : public QDialog {
    Q_OBJECT
public:
    explicit TVSplitForm(QWidget* parent = nullptr);
    QSpinBox* VSplitCount = nullptr;
};

class TMarginkForm : public QDialog {
    Q_OBJECT
public:
    explicit TMarginkForm(QWidget* parent = nullptr);
    // The printer's page setup; the paper chosen becomes the current paper.
    void sbPrintSettingClick();
    QSpinBox* edDataLine = nullptr;
    QSpinBox* TopMargin = nullptr;
    QSpinBox* BottomMargin = nullptr;
    QSpinBox* LeftMargin = nullptr;
    QSpinBox* RightMargin = nullptr;
};

// TColor 0x00BBGGRR of a Qt colour.
TColor FromQColor(const QColor& color);

}  // namespace report::designer
