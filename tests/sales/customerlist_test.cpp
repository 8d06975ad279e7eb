// A customer added in the customer window reaches the document editors'
// customer boxes through their one list routine, without a restart.
#include "masterdata/customerrules.h"
#include "platform/database.h"
#include "sales/quotelists.h"
#include "sales/salequote.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QComboBox>

TEST(CustomerList, ACustomerAddedShowsInTheQuoteWindowsNextNewDocument) {
    testsupport::ScopedDeliveredDatabase database;
    auto& db = platform::Database::instance();
    db.execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,FHide,FIndex) values(900,0,'类',0,1)"));
    db.execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,FHide,FIndex) values(901,900,'隐',1,1)"));

    sales::TfrmSaleQuote w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    const QString name = QStringLiteral("新客户 O'Brien \"甲\"");
    EXPECT_EQ(w.edcs->findText(name), -1);

    masterdata::ItemSave add;
    add.classId = 900;
    add.values = QStringList(masterdata::customerItemKind().fields.size());
    add.values[masterdata::fieldIndex(masterdata::customerItemKind(), QStringLiteral("fname"))] = name;
    ASSERT_EQ(masterdata::saveItem(masterdata::customerItemKind(), add), masterdata::ItemSaveResult::Saved);

    const QStringList names = sales::CustomerNames();
    EXPECT_TRUE(names.contains(name));
    EXPECT_FALSE(names.contains(QStringLiteral("类")));  // class rows and hidden customers are no choice
    EXPECT_FALSE(names.contains(QStringLiteral("隐")));
    w.spnewbillClick();  // a new document reads the lists again
    EXPECT_GE(w.edcs->findText(name), 0);
}
