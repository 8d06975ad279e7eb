#include "masterdata/productselect.h"

#include <QWidget>

namespace masterdata {

QWidget* openProductPicker(QObject* owner, const QString& title, const QString& initialSearch,
                           bool stayOnTop) {
    return nullptr;
}

}  // namespace masterdata
