#pragma once
// The small window "提示" shown while the pages of a report are written:
// "正在处理" and, below it, the page being written.
#include <QDialog>
#include <QElapsedTimer>

class QLabel;

namespace report {

class TREPmessform : public QDialog {
    Q_OBJECT
public:
    explicit TREPmessform(QWidget* parent = nullptr);

    // Puts the page number into the window and lets pending window events
    // run so that it repaints. Pages written within kRefreshMs of the last
    // shown one are only noted: page building must not wait for painting.
    void ShowPage(int pageNumber);

    static constexpr int kRefreshMs = 50;

    QLabel* Label1 = nullptr;   // 正在处理
    QLabel* Label2 = nullptr;   // 第 n 页

private:
    QElapsedTimer m_sinceShown;
};

// Plugs the window (and the wait cursor) into the report runtime's progress
// of the writing pass. Safe to call more than once.
void InstallProgressWindow();

}  // namespace report
