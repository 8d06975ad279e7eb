/*
 * Turns any exception that escapes a guarded call or an event delivery into a message box plus a
 * fallback result, so the event loop keeps running. runGuarded and GuardedApplication::notify both
 * pass the caught exception to showUnhandled, which builds the text with unhandledErrorText.
 */
#include "platform/eventguard.h"

#include "platform/database.h"
#include "platform/messages.h"

namespace platform {

QString unhandledErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SqlError& e) {
        // A SqlError that carries a statement shows it under the message, after a blank line.
        return e.statement().isEmpty() ? e.message() : e.message() + QStringLiteral("\n\n") + e.statement();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("发生未知错误。");
    }
}

namespace {

// A replaced database fails every statement until the program restarts (a
// timer's read too): its message is shown once at a time, not stacked.
void showUnhandled(const std::exception_ptr& error) {
    // Shared by every caller and set only while showError runs for a replaced database, so another
    // replaced-database error raised during that call returns without a second box.
    static bool replacedShown = false;
    bool replaced = false;
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseReplaced&) {
        replaced = true;
    } catch (...) {
    }
    if (replaced && replacedShown)
        return;
    const QString text = unhandledErrorText(error);
    if (replaced)
        replacedShown = true;
    showError(nullptr, text);
    if (replaced)
        replacedShown = false;
}

}  // namespace

bool runGuarded(const std::function<bool()>& f, bool fallback) {
    try {
        return f();
    } catch (...) {
        showUnhandled(std::current_exception());
        return fallback;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showUnhandled(std::current_exception());
        return false;
    }
}

}  // namespace platform
