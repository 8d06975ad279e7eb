#pragma once
// Shared helpers of the report runtime tests: recorded message boxes and a
// measurer that makes every text one fixed-height line.
#include "platform/messages.h"
#include "report/textmeasure.h"

#include <QStringList>

namespace reporttest {

// Records every message box while alive.
class MessageRecorder {
public:
    MessageRecorder() {
        texts().clear();
        platform::setMessageHook(&MessageRecorder::hook);
    }
    ~MessageRecorder() { platform::setMessageHook(nullptr); }
    static QStringList& texts() {
        static QStringList t;
        return t;
    }

private:
    static bool hook(const QString&, const QString& text) {
        texts() << text;
        return true;
    }
};

// Every text is `lineHeight` high, whatever its length or font.
class FixedMeasurer : public report::TextMeasurer {
public:
    explicit FixedMeasurer(int lineHeight = 16) : m_height(lineHeight) {}
    int TextHeight(const QString&, const report::LogFont&, int, int) override { return m_height; }
    int LetterHeight(const report::LogFont&) override { return m_height; }

private:
    int m_height;
};

}  // namespace reporttest
