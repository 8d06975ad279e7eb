#pragma once
// The product import dialog: a sheet of an ".xls" workbook loaded into a
// read-only grid, tidied, trimmed by hand and imported as products of one
// class. The rules live in productimport.h; the dialog maps its controls to them.
#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace platform {
class GridModel;
class GridView;
}  // namespace platform

namespace masterdata {

class TfrmImport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImport(QWidget* parent = nullptr);

    QString ClassId;
    QString ClassTitle;

    QLabel* pMODEL = nullptr;
    QToolButton* sbselectexcel = nullptr;
    QLineEdit* edexcelname = nullptr;
    QComboBox* cbsheetname = nullptr;
    QPushButton* btnImportToAdvGrid = nullptr;
    QPushButton* btnImportToDataBase = nullptr;
    QToolButton* sbdeleterow = nullptr;
    QToolButton* sbdeletecol = nullptr;
    platform::GridView* advgrid = nullptr;
    QStatusBar* SB = nullptr;
    QProgressBar* PB = nullptr;
    platform::GridModel* grid() const { return m_grid; }

    void FormShow();
    void sbselectexcelClick();
    void btnImportToAdvGridClick();
    void sbdeleterowClick();
    void sbdeletecolClick();
    void btnImportToDataBaseClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showProgress(int minimum, int maximum, int position);
    void stepProgress(int position);

    platform::GridModel* m_grid = nullptr;
    QElapsedTimer m_clock;
};

// Test seam: how the workbook is chosen (default: the open dialog with the
// filter "EXCEL文件|*.XLS"); an empty answer is a cancel. Empty restores the dialog.
using ImportFileAsker = std::function<QString(QWidget* parent)>;
void setImportFileAsker(ImportFileAsker asker);

}  // namespace masterdata
