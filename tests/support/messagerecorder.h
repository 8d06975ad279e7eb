#pragma once
// Records every message box (kind and text) while alive, answering each
// question with answer() (yes unless a test says otherwise); the hook is
// removed at the end. One at a time: the hook is a plain function.
#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

struct RecordedMessage {
    QString kind, text;
};

class ScopedMessageRecorder {
public:
    ScopedMessageRecorder();
    ~ScopedMessageRecorder();
    ScopedMessageRecorder(const ScopedMessageRecorder&) = delete;
    ScopedMessageRecorder& operator=(const ScopedMessageRecorder&) = delete;

    static std::vector<RecordedMessage>& messages();
    // The same messages as "kind:text".
    static QStringList& said();
    static bool& answer();
    // The texts alone, in order.
    static QStringList texts();
};

}  // namespace testsupport
