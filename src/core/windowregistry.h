#pragma once
// The main window opens the windows of the other subsystems by key; each
// subsystem registers its factories at start-up, so the frame needs no link
// to them. Keys in use: "product", "material", "changeprice", "customer",
// "contact", "knowledge", "quote", "bill", "payment", "search", "statistics",
// "statementcustomer", "statementcontract" (the statements of account: the
// statistics window puts the key into the new window's "edcs" and the days
// into its "dtpfrom" and "dtpend", then shows it on top).
// Child windows ("product", "customer", "contact", "knowledge", "quote",
// "bill", "payment", "search", "statistics") go into the main window's
// multiple-document area (core::ShowMDIChild in core/mainwindow.h), at the
// size the window gives itself with resize() in its constructor; "material"
// becomes a stay-on-top top-level window. Modal commands: "changeprice" and
// "settings" return a QDialog that the main window runs with exec() and then
// deletes; "backup" and "restore" are commands: the factory does the work
// itself (parent: QApplication::activeWindow()) and returns nullptr.
#include <QString>
#include <QWidget>
#include <functional>

namespace core {

using WindowFactory = std::function<QWidget*()>;

void registerWindow(const QString& key, WindowFactory factory);
// The factory for a key, or an empty function when none is registered yet.
WindowFactory windowFactory(const QString& key);

}  // namespace core
