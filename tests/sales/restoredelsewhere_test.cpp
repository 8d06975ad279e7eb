// A bill typed at one seat while another seat restores a backup: the save
// says that the data was restored and the program must be started again, and
// the window keeps everything typed.
#include "sales/salebill.h"

#include "core/backup.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "platform/gridmodel.h"
#include "support/messagerecorder.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

using namespace sales;

namespace {

// A backup is taken first, the bill window gets a customer and one typed line, and then a second
// Database on the same file restores that backup, so the first window's save meets data it did not
// load. The save must fail with one error message and leave the window as it was.
TEST(RestoredElsewhere, BillSaveSaysSoAndKeepsWhatWasTyped) {
    testsupport::ScopedDeliveredDatabase database;
    testsupport::ScopedMessageRecorder recorder;
    auto& messages = testsupport::ScopedMessageRecorder::messages();
    SysParas.SaveSuccessHint = QStringLiteral("1");
    SysParas.NameModelSpecRule = QStringLiteral("1");
    QTemporaryDir out;
    const QString backup = out.filePath(QStringLiteral("b.TQS"));
    core::BackupDatabase(platform::Database::instance(), backup);

    // With WA_DeleteOnClose turned off, closing the window does not delete it, so only the
    // unique_ptr deletes it.
    auto w = std::make_unique<TfrmSaleBill>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->edcs->setEditText(QStringLiteral("华东电力"));
    w->gridModel->setCell(BcModel, 1, QStringLiteral("YJV"));
    w->gridModel->setCell(BcQty, 1, QStringLiteral("100"));
    w->gridModel->setCell(BcPrice, 1, QStringLiteral("2"));
    // The bill number is read before the save so the test can check that a failed save keeps it
    // unchanged.
    const QString number = w->edBillNo->text();

    {
        // The other seat restores.
        platform::Database otherSeat;
        // This separate connection on the fixture's file stands for the other seat. It closes when
        // its block ends, before the window saves.
        otherSeat.open(database.path());
        core::RestoreDatabase(otherSeat, backup);
    }

    // Clearing the recorder means only the message produced by the save is counted.
    messages.clear();
    EXPECT_FALSE(w->saveClick());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, "error");
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("还原"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("重新启动"))) << messages[0].text.toStdString();
    // FCurrentID stays "0", the value a bill has before it is stored, so the failed save did not
    // switch the window to editing a stored bill.
    EXPECT_EQ(w->FCurrentID, "0");
    EXPECT_EQ(w->edBillNo->text(), number);
    EXPECT_EQ(w->edcs->currentText(), QStringLiteral("华东电力"));
    EXPECT_EQ(w->gridModel->cell(BcModel, 1), "YJV");
    EXPECT_EQ(w->gridModel->cell(BcQty, 1), "100");
    w.reset();
}

}  // namespace
