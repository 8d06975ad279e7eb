#include "platform/eventguard.h"

#include "platform/database.h"
#include "platform/messages.h"

namespace platform {

QString unhandledErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SqlError& e) {
        return e.statement().isEmpty() ? e.message() : e.message() + QStringLiteral("\n\n") + e.statement();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("发生未知错误。");
    }
}

bool runGuarded(const std::function<bool()>& f, bool fallback) {
    try {
        return f();
    } catch (...) {
        showError(nullptr, unhandledErrorText(std::current_exception()));
        return fallback;
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showError(nullptr, unhandledErrorText(std::current_exception()));
        return false;
    }
}

}  // namespace platform
