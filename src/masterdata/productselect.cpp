#include "masterdata/productselect.h"

#include "masterdata/productwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace masterdata {

QWidget* openProductPicker(QObject* owner, const QString& title, const QString& initialSearch,
                           bool stayOnTop) {
    // Owned by the owner's top-level window (the main window for a child
    // window): it goes with that window and never keeps the program running
    // after it, yet stays open when its owner alone closes.
    QWidget* frame = nullptr;
    if (auto* w = qobject_cast<QWidget*>(owner); w && w->window() != w)
        frame = w->window();
    auto* picker = new TfrmProductSelect(frame);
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
