/*
 * Keeps the recorder's state in function-local statics that every instance shares. The constructor
 * clears them and installs record as the message hook; record logs each box both as a pair and as
 * "kind:text" and returns the current answer. The destructor removes the hook.
 */
#include "support/messagerecorder.h"

#include "platform/messages.h"

namespace testsupport {

namespace {
bool record(const QString& kind, const QString& text) {
    ScopedMessageRecorder::messages().push_back({kind, text});
    ScopedMessageRecorder::said() << kind + QLatin1Char(':') + text;
    // The returned value is what a question box gets, so setting answer() to false makes every
    // later question answered no.
    return ScopedMessageRecorder::answer();
}
}  // namespace

std::vector<RecordedMessage>& ScopedMessageRecorder::messages() {
    static std::vector<RecordedMessage> m;
    return m;
}

QStringList& ScopedMessageRecorder::said() {
    static QStringList s;
    return s;
}

bool& ScopedMessageRecorder::answer() {
    static bool a = true;
    return a;
}

QStringList ScopedMessageRecorder::texts() {
    QStringList out;
    for (const RecordedMessage& m : messages())
        out << m.text;
    return out;
}

ScopedMessageRecorder::ScopedMessageRecorder() {
    messages().clear();
    said().clear();
    answer() = true;
    platform::setMessageHook(&record);
}

ScopedMessageRecorder::~ScopedMessageRecorder() {
    platform::setMessageHook(nullptr);
}

}  // namespace testsupport
