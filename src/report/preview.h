#pragma once
// The modal preview window over the built pages of a report: paging, zoom
// and fit, page setup with a rebuild, printing, and the template designer on
// the shown template with a rebuild afterwards.
#include <QDialog>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class TReportControl;
class TReportRunTime;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TPreviewForm(TReportRunTime& runtime, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    void SetPreviewMode(bool on);
    void SetPageCount(int count);
    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }
    int WindowZoom() const { return m_zoom; }
    QString PageText() const;
    TReportControl* ReportControl() const { return ReportControl1; }

    // Commands of the tool bar.
    void NextPageBtnClick();
    void PrevPageBtnClick();
    void But1Click();   // first page
    void But2Click();   // last page
    void ZoomIn();
    void ZoomOut();
    void Zoom100();
    void ReportControl1MouseUp();
    void ZoomToFit();
    void PageSetupClick();
    void PrintBtnClick();
    // Widths dragged on the shown page go into the template's matching
    // lines and the pages are built again.
    void ColumnWidthFeedback();
    // The designer on the template; the pages are built again afterwards.
    void EditVltkClick();
    void RebuildCurrentPage();

    // The fit rule: the largest zoom up to 100 at which a page of pageSize
    // fits a window of windowSize (110 pixels of height and 170 of width are
    // the window's own); held within the zoom limits.
    static int FitZoom(const QSize& windowSize, const QSize& pageSize);

    QToolButton* PrintBtn = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // page setup
    QToolButton* SpeedButton2 = nullptr;  // abort printing
    QToolButton* SpeedButton6 = nullptr;  // 100 %
    QToolButton* SpeedButton3 = nullptr;  // fit
    QToolButton* SpeedButton4 = nullptr;  // zoom in
    QToolButton* SpeedButton5 = nullptr;  // zoom out
    QToolButton* PrevPageBtn = nullptr;
    QToolButton* NextPageBtn = nullptr;
    QToolButton* But1 = nullptr;
    QToolButton* But2 = nullptr;
    QToolButton* EditVltk = nullptr;
    QToolButton* CloseBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage();
    void applyZoom(long long zoom);
    void placeControl();
    void updatePageButtons();
    void updateStatus();

    TReportRunTime& m_rt;
    TReportControl* ReportControl1 = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_canvas = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    int m_pageCount = 1;
    int m_currentPage = 1;
    int m_zoom = 100;
    bool m_busy = false;  // a rebuild or print job is running
};

// Plugs the preview window, the print job, the printer check and the
// progress window into the report runtime. Safe to call more than once.
void InstallReportWindows();

// Tests: called with the preview window once its event loop runs (instead of
// waiting for the user); the window closes afterwards.
void SetPreviewTestHook(std::function<void(TPreviewForm&)> hook);

}  // namespace report
