#include "masterdata/productselect.h"

#include "masterdata/productwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace masterdata {

QWidget* openProductPicker(QObject* owner, const QString& title, const QString& initialSearch,
                           bool stayOnTop) {
    auto* picker = new TfrmProductSelect;
    picker->SelectMode = true;
    picker->OwnerHandle = owner;
    if (!title.isEmpty())
        picker->ptitle->setText(title);
    picker->InitialSearch = initialSearch;
    if (stayOnTop)
        picker->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        picker->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picker->size(),
                                                screen->availableGeometry()));
    // Shown once its opener has set it up, so the show step sees the search.
    picker->show();
    return picker;
}

}  // namespace masterdata
