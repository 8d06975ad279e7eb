#pragma once
// The template designer window: a report control in editing mode on a
// scrolled page, the file, table and cell commands in a menu, a popup menu
// and two tool bars, the recent-file list and the small dialogs.
#include <QDialog>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolButton;
class QWidget;

namespace report {
class TReportControl;
struct LogFont;
}

namespace report::designer {

class TBorderForm;
class TColorForm;
class TDiagonalForm;
class TfrmNewTable;
class TfrmVarFieldList;
class TMarginkForm;
class TVSplitForm;

class TCreportForm : public QDialog {
    Q_OBJECT
public:
    explicit TCreportForm(QWidget* parent = nullptr);
    ~TCreportForm() override;

    int ViewZoom = 100;
    bool TableSaved = true;
    QString PendingFile;
    QString CurrentFile;

    TReportControl* ReportControl1 = nullptr;

    // The fit rule: the largest zoom up to 100 at which the page fits a
    // window of windowSize (160 pixels of height and 171 of width are the
    // window's own), held within the zoom limits.
    static int FitZoom(const QSize& windowSize, const QSize& pageSize);

    // --- file commands ---
    void FileOpenClick();
    // Loads a file without the dialog (the recent list, the opener); false
    // after a message when the file cannot be read.
    bool FileOpen1(const QString& fileName);
    void FileCloseClick();
    // Saves to CurrentFile, or asks for a name; false when nothing was saved.
    bool N29Click();
    void FileSaveClick();
    void MarginSettingClick();
    // The shown table on one page: straight to an installed printer; when
    // the output would be a PDF file, through the print dialog, so that only
    // a file the user chose is written.
    void PrintItClick();
    // Rebuilds the recent-file submenu ("文件(&F)" opening).
    void T1Click();

    // --- table commands ---
    void NewTableClick();
    void InsertLineClick();
    void AddLineClick();
    void DeleteLineClick();
    void InsertCellClick();
    void AddCellClick();
    void DeleteCellClick();
    void CombineCellsClick();
    void VSplitCellClick();
    void SplitCellClick();

    // --- cell commands ---
    void CellBorderLineClick();
    void CellDiagonalLineClick();
    void CellFontClick();
    void CellColorClick();
    void left1Click();
    void spReadOnlyClick();
    void fontboxChange();
    void fontsizeChange();
    void CellDispFormtChange();
    void LsumChange();
    void nINSVARClick();
    void nINSFIELDClick();
    void SpeedButton10Click();   // 填图片
    void SpeedButton16Click();   // 清图片

    // --- zoom ---
    void SpeedButton8Click();    // fit
    void SpeedButton12Click();   // zoom in
    void SpeedButton15Click();   // zoom out
    void ApplyZoom();

    // The tool bars show the settings of the last selected cell.
    void ShowCellSettings();

    // The dialogs, kept while the designer is open so each keeps what was last set.
    TfrmNewTable* NewTableDialog = nullptr;
    TBorderForm* BorderForm = nullptr;
    TDiagonalForm* DiagonalForm = nullptr;
    TColorForm* ColorForm = nullptr;
    TVSplitForm* VSplitForm = nullptr;
    TMarginkForm* MarginkForm = nullptr;
    TfrmVarFieldList* VarFieldList = nullptr;

    // Tool bar controls the commands read.
    QComboBox* fontbox = nullptr;
    QComboBox* fontsize = nullptr;
    QToolButton* bold = nullptr;
    QToolButton* italic = nullptr;
    QToolButton* underline = nullptr;
    QToolButton* left1 = nullptr;
    QToolButton* center1 = nullptr;
    QToolButton* right1 = nullptr;
    QToolButton* top1 = nullptr;
    QToolButton* medium1 = nullptr;
    QToolButton* bottom1 = nullptr;
    QToolButton* spReadOnly = nullptr;
    QComboBox* CellDispFormt = nullptr;
    QComboBox* Lsum = nullptr;
    QMenu* file1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;

    // Tests: run instead of exec() for each dialog the designer shows; the
    // hook fills the dialog and returns true for OK.
    using DialogHook = std::function<bool(QDialog&)>;
    static void SetDialogHook(DialogHook hook);

public slots:
    // Closing (the frame's button, Esc, "退出") asks about unsaved changes.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbars();
    QWidget* buildCanvas();
    void ScrollBox1Resize();
    void setFile(const QString& fileName);
    bool runDialog(QDialog& dialog);
    // The save question when the table has unsaved changes; false when the
    // user cancels (or a wanted save did not happen).
    bool maybeSave();
    // Repaints what a command changed; a change clears TableSaved.
    void changed(bool didChange);
    bool requireLastSelected(bool warn);
    bool requireEverSelected();
    // 插入变量 (mode 2) and 插入字段 (mode 1): the picked name into the
    // selected cell.
    void insertPicked(int mode, const QString& caption);
    LogFont toolbarFont() const;

    QMenuBar* m_menuBar = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* m_canvas = nullptr;
    QLabel* m_status = nullptr;
    bool m_updatingToolbars = false;
    bool m_savedBeforeEdit = true;  // TableSaved when the in-place editor opened
};

}  // namespace report::designer
