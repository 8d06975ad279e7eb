#pragma once
// Datasets that SetData lines name by path. A dataset becomes findable by
// putting a DatasetComponent for it into the Qt object tree:
// - "Form.Name": a DatasetComponent called Name anywhere inside the
//   top-level window or the application-owned object called Form (the
//   counterpart of a global form or data module);
// - "Name": a DatasetComponent called Name anywhere inside the runtime's owner.
// Names compare without regard to letter case, as component names always have.
#include <QObject>

namespace report {

class Dataset;

class DatasetComponent : public QObject {
    Q_OBJECT
public:
    // The dataset is not owned; it must outlive the component's use.
    DatasetComponent(const QString& name, Dataset& dataset, QObject* parent);
    Dataset& dataset() const { return m_dataset; }

private:
    Dataset& m_dataset;
};

// The dataset `path` names; nullptr when there is none.
Dataset* FindDatasetComponent(const QString& path, const QObject* owner);

}  // namespace report
