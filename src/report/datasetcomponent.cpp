/*
 * Resolves a dataset path to a DatasetComponent by searching the Qt object tree. A bare name is
 * searched under the owner; a dotted path first finds a holder by name among top-level windows,
 * then among the application's direct children, and searches beneath it.
 */
#include "report/datasetcomponent.h"

#include <QApplication>
#include <QWidget>

namespace report {

namespace {

bool sameName(const QObject* object, const QString& name) {
    return object->objectName().compare(name, Qt::CaseInsensitive) == 0;
}

Dataset* findInside(const QObject* holder, const QString& name) {
    if (!holder || name.isEmpty())
        return nullptr;
    // findChildren searches all descendants, so the first component of that name in its order
    // wins.
    for (const DatasetComponent* c : holder->findChildren<DatasetComponent*>())
        if (sameName(c, name))
            return &c->dataset();
    return nullptr;
}

// A top-level window, else an object the application owns, of that name.
const QObject* globalHolder(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (sameName(w, name))
            return w;
    if (const QObject* application = QCoreApplication::instance())
        for (const QObject* o : application->children())
            if (sameName(o, name))
                return o;
    return nullptr;
}

}  // namespace

DatasetComponent::DatasetComponent(const QString& name, Dataset& dataset, QObject* parent)
    : QObject(parent), m_dataset(dataset) {
    setObjectName(name);
}

Dataset* FindDatasetComponent(const QString& path, const QObject* owner) {
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0)
        return findInside(owner, path);
    // Only the first dot splits: "A.B.C" looks for a component named "B.C" inside A, its name cut
    // to 255 characters.
    return findInside(globalHolder(path.left(dot)), path.mid(dot + 1).left(255));
}

}  // namespace report
