#pragma once
// No exception leaves an event handler: the application object runs every
// event through runGuarded, which shows an escaped error in one message box
// (caption "Torvik(Cable)管理", error icon) and lets the program go on.
#include <QApplication>
#include <exception>
#include <functional>

namespace platform {

// The text shown for an error that reached the guard.
QString unhandledErrorText(const std::exception_ptr& error);

// Runs f; an exception it throws is shown and `fallback` returned instead.
bool runGuarded(const std::function<bool()>& f, bool fallback = false);

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
