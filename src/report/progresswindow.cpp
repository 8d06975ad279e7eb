#include "report/progresswindow.h"

#include "report/reportruntime.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace report {

TREPmessform::TREPmessform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("提示"));
    setFixedSize(223, 68);
    Label1 = new QLabel(QStringLiteral("正在处理"), this);
    Label2 = new QLabel(this);
    for (QLabel* l : {Label1, Label2})
        l->setAlignment(Qt::AlignCenter);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addWidget(Label2);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void TREPmessform::ShowPage(int pageNumber) {
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < kRefreshMs)
        return;
    Label2->setText(QStringLiteral("第 %1 页").arg(pageNumber));
    // Paint and expose events only: a click elsewhere must not start another
    // command while the pages are being written.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceShown.start();
}

namespace {

// The window of the writing pass in progress; builds do not nest, but a
// rebuild may start from within a window that an earlier one opened.
QPointer<TREPmessform>& current() {
    static QPointer<TREPmessform> window;
    return window;
}

}  // namespace

void InstallProgressWindow() {
    RuntimeHooks& hooks = ReportRuntimeHooks();
    hooks.BeginProgress = [] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!current())
            current() = new TREPmessform(QApplication::activeWindow());
        current()->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.PageWritten = [](int pageNumber) {
        if (current())
            current()->ShowPage(pageNumber);
    };
    hooks.EndProgress = [] {
        delete current().data();
        current() = nullptr;
        QApplication::restoreOverrideCursor();
    };
}

}  // namespace report
