#pragma once
// The main window opens the windows of the other subsystems by key; each
// subsystem registers its factories at start-up, so the frame needs no link
// to them. Keys in use: "product", "material", "changeprice", "customer",
// "contact", "knowledge", "quote", "bill", "payment", "search", "statistics".
#include <QString>
#include <QWidget>
#include <functional>

namespace core {

using WindowFactory = std::function<QWidget*()>;

void registerWindow(const QString& key, WindowFactory factory);
// The factory for a key, or an empty function when none is registered yet.
WindowFactory windowFactory(const QString& key);

}  // namespace core
