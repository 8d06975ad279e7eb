#include "app/indexprogress.h"

#include "platform/messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace app {

IndexBuildProgress::IndexBuildProgress(const QString& databasePath, qint64 largeFileBytes)
    : m_large(QFileInfo(databasePath).size() >= largeFileBytes) {}

IndexBuildProgress::~IndexBuildProgress() = default;

void IndexBuildProgress::operator()(int done, int total) {
    if (!m_large || total <= 0)
        return;
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>();
        m_dialog->setWindowTitle(platform::kMessageCaption);
        m_dialog->setLabelText(QStringLiteral("第一次打开这个数据库，正在建立查询索引、整理数据，请稍候……"));
        m_dialog->setCancelButton(nullptr);  // half an index set helps nobody
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
    }
    // The index build and the mend of old rows follow each other, each with
    // its own count.
    if (m_dialog->maximum() != total)
        m_dialog->setRange(0, total);
    if (done < total && !m_dialog->isVisible())
        m_dialog->show();
    m_dialog->setValue(done);
    QApplication::processEvents();
    if (done >= total)
        m_dialog->hide();
}

}  // namespace app
