/*
 * Registers a factory for each master-data window under its key, and installs the product import
 * dialog as the handler for a class double-click. Each factory call creates a new window without a
 * parent.
 */
#include "masterdata/windows.h"

#include "core/windowregistry.h"
#include "masterdata/customerwindows.h"
#include "masterdata/changepricewindow.h"
#include "masterdata/importdialog.h"
#include "masterdata/knowledgewindow.h"
#include "masterdata/materialwindow.h"
#include "masterdata/productwindow.h"

namespace masterdata {

void registerWindows() {
    core::registerWindow(QStringLiteral("product"), [] { return new TfrmProduct; });
    core::registerWindow(QStringLiteral("customer"), [] { return new TfrmCustomer; });
    core::registerWindow(QStringLiteral("contact"), [] { return new TfrmLinker; });
    core::registerWindow(QStringLiteral("material"), [] { return new TfrmMaterial; });
    core::registerWindow(QStringLiteral("changeprice"), [] { return new TfrmChangePrice; });
    core::registerWindow(QStringLiteral("knowledge"), [] { return new TfrmKnowledge; });
    // The dialog lives on the stack and runs modally; the opener returns only after it closes.
    setProductImportOpener([](QWidget* parent, const QString& classId, const QString& classTitle) {
        TfrmImport dialog(parent);
        dialog.ClassId = classId;
        dialog.ClassTitle = classTitle;
        dialog.exec();
    });
}

}  // namespace masterdata
