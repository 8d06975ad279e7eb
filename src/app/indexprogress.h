#pragma once
// The first start on a large file that lacks the indexes builds them, which
// takes seconds on a million bill lines: a progress dialog shows it instead
// of a silent pause. A small file builds in a blink and shows nothing; a
// file that has its indexes builds nothing and shows nothing.
#include <QString>

#include <memory>

class QProgressDialog;

namespace app {

class IndexBuildProgress {
public:
    static constexpr qint64 kLargeFileBytes = 32 * 1024 * 1024;

    explicit IndexBuildProgress(const QString& databasePath, qint64 largeFileBytes = kLargeFileBytes);
    ~IndexBuildProgress();
    IndexBuildProgress(const IndexBuildProgress&) = delete;
    IndexBuildProgress& operator=(const IndexBuildProgress&) = delete;

    // As EnsureIndexes reports: before each index and once all are built.
    void operator()(int done, int total);
    QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    bool m_large = false;
    std::unique_ptr<QProgressDialog> m_dialog;
};

}  // namespace app
