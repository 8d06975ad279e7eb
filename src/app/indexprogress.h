#pragma once
// The first start on a large file that lacks the indexes builds them, which
// takes seconds on a million bill lines, and a file of an older version has
// its quote lines mended (nulltexts.h): a progress dialog shows each instead
// of a silent pause. A small file does it in a blink and shows nothing; a
// file that needs neither shows nothing.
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

    // As EnsureIndexes and EmptyNullQuoteTexts report: before each part and
    // once all are done.
    void operator()(int done, int total);
    QProgressDialog* dialog() const { return m_dialog.get(); }

private:
    bool m_large = false;
    std::unique_ptr<QProgressDialog> m_dialog;
};

}  // namespace app
