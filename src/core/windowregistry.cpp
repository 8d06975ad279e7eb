/*
 * Keeps a process-wide map from window key to factory. A later registration under the same key
 * replaces the earlier one.
 */
#include "core/windowregistry.h"

#include <QHash>

namespace core {

namespace {
QHash<QString, WindowFactory>& factories() {
    // A function-local static is created on first use, so registrations made during start-up never
    // run before the map exists.
    static QHash<QString, WindowFactory> map;
    return map;
}
}  // namespace

void registerWindow(const QString& key, WindowFactory factory) {
    factories().insert(key, std::move(factory));
}

WindowFactory windowFactory(const QString& key) {
    return factories().value(key);
}

}  // namespace core
