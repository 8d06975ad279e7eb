// The store every document kind saves through, and the one opener of stored
// documents, against a delivered database.
#include "sales/documentframe.h"
#include "sales/documentopener.h"
#include "sales/documentstore.h"
#include "sales/salequote.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QLineEdit>

using namespace sales;

namespace {

// Every helper and test in this file reaches the database through this shared instance.
platform::Database& db() {
    return platform::Database::instance();
}

// Reads the stored value of one numbering counter, matched by its FName row in pisysparameter, as
// text; the tests compare it with toInt or as a string.
QString counter(const QString& name) {
    return core::GetFieldValue(QStringLiteral("pisysparameter"), QStringLiteral("fparameter"),
                               QStringLiteral("FName=?"), {name});
}

// Writes one bill line with a fixed customer, model and quote entry 1; quoteKey goes into
// FQuoteInterID, so a nonzero value makes the line name a quote.
void insertBillLine(qlonglong key, int entry, const QString& number, qlonglong quoteKey) {
    db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,fcs,fxinghao,"
                                "FQuoteInterID,FQuoteEntryID) VALUES(?,?,?,'甲','YJV',?,1)"),
                 {key, entry, number, quoteKey});
}

TEST(DocumentStore, NewDocumentTakesNumberKeyAndCounterInsideTheTransaction) {
    testsupport::ScopedDeliveredDatabase database;
    const DocumentStore bills(billKind());
    insertBillLine(7, 1, QStringLiteral("OLD-1"), 0);
    // A quote key that a bill line still names is never handed out again.
    insertBillLine(8, 1, QStringLiteral("OLD-2"), 40);
    const QString before = counter(billKind().counterName);
    {
        // The claims must run inside this transaction; leaving the block without commit is what
        // rolls both counters back.
        platform::Transaction tx;
        const DocumentStore::Place p = bills.claim(QStringLiteral("0"), QString(), true);
        EXPECT_TRUE(p.isNew);
        EXPECT_FALSE(p.numberTaken);
        EXPECT_EQ(p.interId, "9");
        EXPECT_EQ(counter(billKind().counterName).toInt(), before.toInt() + 1);
        EXPECT_EQ(DocumentStore(quoteKind()).claim(QStringLiteral("0"), QString(), true).interId,
                  "41");
        // No commit: the counter goes back with everything else.
    }
    // Both counters are back after the rollback, and the quote counter reads "0" again, though the
    // quote claim above moved it.
    EXPECT_EQ(counter(billKind().counterName), before);
    EXPECT_EQ(counter(quoteKind().counterName), "0");
}

// Claiming a stored key deletes all of that document's rows: both lines of key 3 go, the single
// line of key 4 stays, leaving a count of 1.
TEST(DocumentStore, StoredDocumentLosesItsRowsAndKeepsKeyAndNumber) {
    testsupport::ScopedDeliveredDatabase database;
    const DocumentStore bills(billKind());
    insertBillLine(3, 1, QStringLiteral("XS0003"), 0);
    insertBillLine(3, 2, QStringLiteral("XS0003"), 0);
    insertBillLine(4, 1, QStringLiteral("XS0004"), 0);
    platform::Transaction tx;
    // The number arrives padded with blanks and comes back trimmed to "XS0003".
    const DocumentStore::Place p = bills.claim(QStringLiteral("3"), QStringLiteral(" XS0003 "), true);
    EXPECT_FALSE(p.isNew);
    EXPECT_EQ(p.interId, "3");
    EXPECT_EQ(p.billNo, "XS0003");
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*"),
                                   QStringLiteral("FInterID=3")),
              0);
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*")), 1);
    // numberUsed looks for the number on other documents: XS0004 counts as used when asked for key
    // 3 but not for its own key 4.
    EXPECT_TRUE(bills.numberUsed(QStringLiteral("XS0004"), QStringLiteral("3")));
    EXPECT_FALSE(bills.numberUsed(QStringLiteral("XS0004"), QStringLiteral("4")));
    tx.commit();
}

// A null QString passed for fmemo is written as '' rather than NULL. readRows returns one list per
// stored row, with values in the order the columns were asked.
TEST(DocumentStore, TextsAreStoredAsEmptyTextNeverNullAndReadBackAsValues) {
    testsupport::ScopedDeliveredDatabase database;
    const DocumentStore bills(billKind());
    bills.insertRow({QStringLiteral("FInterID"), QStringLiteral("FEntryID"),
                     QStringLiteral("fmemo"), QStringLiteral("fqty")},
                    {qlonglong(5), 1, QString(), 2.5});
    EXPECT_EQ(core::GetRecordCount(QStringLiteral("cqsalebill"), QStringLiteral("*"),
                                   QStringLiteral("fmemo IS NULL")),
              0);
    const QList<QVariantList> rows =
        bills.readRows(QStringLiteral("5"), {QStringLiteral("fmemo"), QStringLiteral("fqty")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), "");
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 2.5);
}

// Each call builds a separate frame even for the same key, and the padded key " 12 " is trimmed to
// "12". The message hook answers every prompt with true so nothing waits for a user.
TEST(DocumentOpener, EveryCallOpensANewEditorWithTheStoredDocument) {
    testsupport::ScopedDeliveredDatabase database;
    platform::setMessageHook([](const QString&, const QString&) { return true; });
    // The quote window is registered before OpenStoredDocument is asked for a Quote.
    registerQuoteWindow();
    db().execute(QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,fcs,fxinghao,"
                                "fguige,fdate) VALUES(12,1,'BJ0012','甲','YJV','3*95','2026-12-01')"));
    DocumentFrame* a = OpenStoredDocument(DocumentType::Quote, QStringLiteral(" 12 "));
    DocumentFrame* b = OpenStoredDocument(DocumentType::Quote, QStringLiteral("12"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->FCurrentID, "12");
    EXPECT_EQ(a->edBillNo->text(), "BJ0012");
    EXPECT_TRUE(a->windowTitle().contains(QStringLiteral("报价")));
    // The frames belong to the test, and the hook is cleared so later tests see no answer hook.
    delete a;
    delete b;
    platform::setMessageHook(nullptr);
}

}  // namespace
