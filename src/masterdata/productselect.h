#pragma once
// The product picker of the quote and bill windows.
//
// openProductPicker() creates a new picker window (a top-level product library
// window in selection mode) for each request and shows it at once. Several
// pickers may be open together, each notifying its own owner; a picker does
// not close with its owner, but belongs to the owner's top-level window (the
// main window) and goes with it.
//
// Notification: on a double-click on a product row, and on every key that
// produces a character anywhere in the picker (the search box included; Enter,
// Escape and Backspace count, arrows and function keys do not), the picker calls
// the owner's method
//
//     void productSelected(int modelId);   // FModelID of the current grid row
//
// which the owner declares as a public slot (or Q_INVOKABLE). The call is queued:
// it arrives from the event loop after the key or click has been handled, the
// picker neither waits nor learns what the owner did, and it stays open with
// its row unchanged. A row with an empty key column notifies nothing, and an
// owner destroyed before delivery receives nothing. The owner reads the product
// row itself (cqproduct where FModelID = modelId).
//
// Arguments:
//   owner          receiver of productSelected; must not be null.
//   title          caption of the title above the product grid; empty keeps
//                  the default. The owner's "选产品" button passes
//                  kPickerGridTitle.
//   initialSearch  when not empty: put into the picker's search box and
//                  searched over all classes instead of showing the first class.
//   stayOnTop      keep the picker above other windows (the owner's search box
//                  uses it together with initialSearch).
// Returns the picker; it deletes itself when closed, so hold it in a QPointer.
#include <QString>

class QObject;
class QWidget;

namespace masterdata {

inline const QString kPickerGridTitle =
    QStringLiteral("   电缆产品规格列表 (操作方法:双击电缆产品)");

QWidget* openProductPicker(QObject* owner, const QString& title, const QString& initialSearch,
                           bool stayOnTop);

}  // namespace masterdata
