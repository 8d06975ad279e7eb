// The settings' writes and refusals: options, user name and password, and the
// initialisation commands, each one transaction.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/password.h"
#include "core/salesroutines.h"
#include "core/syssettings.h"
#include "core/sysparas.h"
#include "platform/database.h"
#include "support/testdb.h"

namespace {

// Every helper and test in this file goes through this one process-wide database object, so the
// fixture's database and the code under test read and write the same rows.
platform::Database& db() {
    return platform::Database::instance();
}

QString param(const char* name) {
    return db().scalar(QStringLiteral("SELECT fparameter FROM pisysparameter WHERE fname=?"),
                       {QString::fromUtf8(name)})
        .toString();
}

// Takes a snapshot of every parameter as "name=value" in fitemid order. The tests compare two
// snapshots to show that a refused or failed save wrote nothing. COALESCE is needed because in SQL
// a NULL fparameter would turn the whole concatenation into NULL.
QStringList allParams() {
    QStringList out;
    QSqlQuery q = db().query(QStringLiteral("SELECT fname || '=' || COALESCE(fparameter,'') FROM pisysparameter "
                                            "ORDER BY fitemid"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The table name is pasted into the SQL text because a table name cannot be a bound parameter, so
// this helper only receives the fixed table names written in these tests.
int rows(const char* table) {
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
}

// m_db is built before each test and destroyed after it, so whatever it sets up lasts for exactly
// one test.
class SysSettingsTest : public ::testing::Test {
protected:
    testsupport::ScopedDeliveredDatabase m_db;

    // Returns a complete set of options that passes validation. The default customer has blanks at
    // both ends, a single quote, double quotes and CJK text. The tests use it to check trimming,
    // and to check that quote characters are stored as typed.
    core::SysOptions sample() const {
        core::SysOptions o;
        o.priceDecimals = QStringLiteral("3");
        o.qtyDecimals = QStringLiteral("0");
        o.defaultCustomer = QStringLiteral("  O'Neil \"电缆\"  ");
        o.showCapitals = false;
        o.billColumnSource = QStringLiteral("2");
        o.duplicateProductMode = QStringLiteral("2");
        o.nameModelSpecRule = QStringLiteral("3");
        o.saveSuccessHint = QStringLiteral("0");
        o.billAutoPersonalCost = QStringLiteral("0");
        o.quoteAutoPersonalCost = QStringLiteral("0");
        return o;
    }
};

// PatternDecimals counts the zeros after the point and caps the result at 9, so "0.0000000000000"
// (13 zeros) gives 9. An empty pattern and the grouped "#,##0.00" both give 0. DecimalsPattern
// turns a count back into a pattern, for example 2 becomes "0.00".
TEST(SysSettingsPatterns, DecimalsAndPatterns) {
    const struct {
        const char* pattern;
        int decimals;
    } cases[] = {{"0", 0}, {"0.00", 2}, {"0.000", 3}, {"0.000000000", 9}, {"0.0000000000000", 9},
                 {"", 0},  {"#,##0.00", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(core::PatternDecimals(QString::fromLatin1(c.pattern)), c.decimals) << c.pattern;
    EXPECT_EQ(core::DecimalsPattern(0), "0");
    EXPECT_EQ(core::DecimalsPattern(2), "0.00");
    EXPECT_EQ(core::DecimalsPattern(9), "0.000000000");
}

// OptionsFromSysParas turns stored texts into dialog choices. The price pattern "0.000" becomes
// the decimals "3". A value it does not know shows that option's default: duplicate mode "9" shows
// "1", an empty save hint shows "1", and "yes" shows "1".
TEST(SysSettingsPatterns, UnknownChoicesShowTheirDefaults) {
    TSysParas p;
    p.PriceFormat = QStringLiteral("0.000");
    p.QtyFormat = QStringLiteral("0");
    p.BillColumnSource = QStringLiteral("2");
    p.DuplicateProductMode = QStringLiteral("9");
    p.NameModelSpecRule = QStringLiteral("3");
    p.SaveSuccessHint = QString();
    p.QuoteAutoPersonalCost = QStringLiteral("0");
    p.BillAutoPersonalCost = QStringLiteral("yes");
    p.ShowCapitals = QStringLiteral("1");
    const core::SysOptions o = core::OptionsFromSysParas(p);
    EXPECT_EQ(o.priceDecimals, "3");
    EXPECT_EQ(o.qtyDecimals, "0");
    EXPECT_TRUE(o.showCapitals);
    EXPECT_EQ(o.billColumnSource, "2");
    EXPECT_EQ(o.duplicateProductMode, "1");
    EXPECT_EQ(o.nameModelSpecRule, "3");
    EXPECT_EQ(o.saveSuccessHint, "1");
    EXPECT_EQ(o.quoteAutoPersonalCost, "0");
    EXPECT_EQ(o.billAutoPersonalCost, "1");
}

// SaveSysOptions returns an empty refusal on success, which is why ASSERT_FALSE is used. Each
// expected row is checked twice: once in pisysparameter and once in the global SysParas copy.
// Decimals are stored as patterns, so "3" is stored as "0.000". A false showCapitals is stored as
// "0", and the default customer is stored trimmed.
TEST_F(SysSettingsTest, OptionsAreWrittenTogetherAndReachSysParas) {
    ASSERT_FALSE(core::SaveSysOptions(sample()));
    const struct {
        const char* row;
        const char* value;
        // This pointer-to-member lets one loop read the TSysParas field that matches each row,
        // through SysParas.*e.field.
        QString TSysParas::*field;
    } expected[] = {
        {"单价精度", "0.000", &TSysParas::PriceFormat},
        {"数量精度", "0", &TSysParas::QtyFormat},
        {"默认客户", "O'Neil \"电缆\"", &TSysParas::DefaultCustomer},
        {"显示大写", "0", &TSysParas::ShowCapitals},
        {"销售单列取数来自", "2", &TSysParas::BillColumnSource},
        {"产品重复处理方式", "2", &TSysParas::DuplicateProductMode},
        {"名称型号规格", "3", &TSysParas::NameModelSpecRule},
        {"保存成功是否提示", "0", &TSysParas::SaveSuccessHint},
        {"送货单自动填写个人成本", "0", &TSysParas::BillAutoPersonalCost},
        {"报价单自动取个人成本价", "0", &TSysParas::QuoteAutoPersonalCost},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(param(e.row), QString::fromUtf8(e.value)) << e.row;
        EXPECT_EQ(SysParas.*e.field, QString::fromUtf8(e.value)) << e.row;
    }
}

// The default customer fills the documents' customer box, so it is trimmed
// as the documents trim a customer: the full-width blank and the no-break
// space stay.
TEST_F(SysSettingsTest, DefaultCustomerIsTrimmedAsTheDocumentsTrimACustomer) {
    // The tab and the ASCII blank are trimmed. The full-width blank U+3000 at the end and the
    // no-break space U+00A0 at the start are kept in both the row and SysParas.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("\t张三 "), QStringLiteral("张三")},
        {QStringLiteral("张三\u3000"), QStringLiteral("张三\u3000")},
        {QStringLiteral("\u00a0张三"), QStringLiteral("\u00a0张三")},
    };
    for (const auto& c : cases) {
        core::SysOptions o = sample();
        o.defaultCustomer = c.typed;
        ASSERT_FALSE(core::SaveSysOptions(o));
        EXPECT_EQ(param("默认客户"), c.stored) << c.typed.toStdString();
        EXPECT_EQ(SysParas.DefaultCustomer, c.stored) << c.typed.toStdString();
    }
}

// The cases are: empty, blank, a letter, 10 (above the cap of 9), a negative number, a full-width
// digit and a fraction. Each must name the faulty field and give a message. After all of them, the
// parameter rows and SysParas must be unchanged, which shows that validation runs before any row
// is written.
TEST_F(SysSettingsTest, BadDecimalsAreRefusedBeforeAnythingIsWritten) {
    const QStringList before = allParams();
    // This is a copy of the global taken before any save, so later changes to SysParas can be
    // detected.
    const TSysParas shown = SysParas;
    using F = core::SettingsRefusal::Field;
    const struct {
        const char* price;
        const char* qty;
        F field;
    } cases[] = {
        {"", "2", F::PriceDecimals},  {" ", "2", F::PriceDecimals}, {"a", "2", F::PriceDecimals},
        {"10", "2", F::PriceDecimals}, {"-1", "2", F::PriceDecimals}, {"２", "2", F::PriceDecimals},
        {"2", "", F::QtyDecimals},    {"2", "2.5", F::QtyDecimals},
    };
    for (const auto& c : cases) {
        core::SysOptions o = sample();
        o.priceDecimals = QString::fromUtf8(c.price);
        o.qtyDecimals = QString::fromUtf8(c.qty);
        const core::SettingsRefusal r = core::SaveSysOptions(o);
        EXPECT_EQ(r.field, c.field) << c.price << "/" << c.qty;
        EXPECT_FALSE(r.message.isEmpty());
    }
    EXPECT_EQ(allParams(), before);
    EXPECT_EQ(SysParas.DefaultCustomer, shown.DefaultCustomer);
    EXPECT_EQ(SysParas.PriceFormat, shown.PriceFormat);
}

TEST_F(SysSettingsTest, AFailingRowLeavesEveryOptionAsItWas) {
    // The trigger aborts only the update of the 显示大写 row. The other rows that the same call writes
    // must still end as they were, so all of the options are saved in one transaction.
    db().execute(QStringLiteral("CREATE TRIGGER refuse_capitals BEFORE UPDATE ON pisysparameter "
                                "WHEN NEW.fname='显示大写' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = allParams();
    const QString price = SysParas.PriceFormat;
    // A database failure does not come back as a refusal; the SqlError propagates. SysParas keeps
    // its old PriceFormat, so the in-memory copy is not changed when the save fails.
    EXPECT_THROW(core::SaveSysOptions(sample()), platform::SqlError);
    EXPECT_EQ(allParams(), before);
    EXPECT_EQ(SysParas.PriceFormat, price);
}

TEST_F(SysSettingsTest, PasswordChangeChecksThenStoresTheSaltedFormWithTheUserName) {
    // A fresh database holds the legacy digest of the empty password.
    ASSERT_TRUE(core::IsLegacyPasswordRecord(SysParas.Password));
    const QStringList before = allParams();
    using F = core::SettingsRefusal::Field;
    // Each case breaks exactly one rule: a blank user name, new entries that differ, and an old
    // password that does not match the stored empty one. Each is reported against its own field.
    const struct {
        const char* user;
        const char* old;
        const char* new1;
        const char* new2;
        F field;
    } refused[] = {
        {"  ", "", "a", "a", F::UserName},
        {"张三", "", "abc", "abd", F::NewPassword},
        {"张三", "wrong", "abc", "abc", F::OldPassword},
    };
    for (const auto& c : refused) {
        const auto r = core::ChangeUserAndPassword(QString::fromUtf8(c.user), QString::fromUtf8(c.old),
                                                   QString::fromUtf8(c.new1), QString::fromUtf8(c.new2));
        EXPECT_EQ(r.field, c.field) << c.user << c.old;
    }
    EXPECT_EQ(allParams(), before);  // the user name is kept without a successful change

    // Blanks at both ends do not count, in the old and the new entries.
    ASSERT_FALSE(core::ChangeUserAndPassword(QStringLiteral(" O'Brien "), QStringLiteral("  "),
                                             QStringLiteral(" s3cret "), QStringLiteral("s3cret  ")));
    // After the change, the row holds a salted pbkdf2-sha256 record instead of the legacy digest.
    // The trimmed "s3cret" matches it, SysParas mirrors it, and the user name is stored trimmed
    // with its quote kept.
    const QString stored = param("密码");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(core::PasswordMatches(QStringLiteral("s3cret"), stored));
    EXPECT_EQ(SysParas.Password, stored);
    EXPECT_EQ(param("用户名"), "O'Brien");
    EXPECT_EQ(SysParas.UserName, "O'Brien");
    EXPECT_TRUE(core::CheckLoginPassword(QStringLiteral("s3cret")));

    // The old password is now the new one.
    EXPECT_EQ(core::ChangeUserAndPassword(QStringLiteral("O'Brien"), QString(), QStringLiteral("x"),
                                          QStringLiteral("x"))
                  .field,
              F::OldPassword);
    // Giving two empty new entries stores the empty password, so a login with nothing typed passes
    // afterwards.
    EXPECT_FALSE(core::ChangeUserAndPassword(QStringLiteral("O'Brien"), QStringLiteral("s3cret"),
                                             QString(), QString()));
    EXPECT_TRUE(core::CheckLoginPassword(QString()));
}

// SetUp puts one row or two into every table that an init command touches. The quote line has fqty
// 100, of which 40 are delivered by bill 1/1. All three numbering counters are set to 1.
class InitCommandTest : public SysSettingsTest {
protected:
    void SetUp() override {
        db().execute(QStringLiteral("INSERT INTO cqproductclass(FClassID,FParentID,FName) VALUES(99,0,'类')"));
        db().execute(QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FName) VALUES(99,99,'产品')"));
        db().execute(QStringLiteral("INSERT INTO picuslink(FParentID,FName) VALUES(0,'客户类'),(1,'客户')"));
        db().execute(QStringLiteral("INSERT INTO piperlink(FParentID,FName) VALUES(0,'联系人类'),(1,'联系人')"));
        db().execute(QStringLiteral("INSERT INTO cqmaterial(FItemID,FParentID,FName,FPrice) VALUES(99,1,'铜',60)"));
        db().execute(QStringLiteral("INSERT INTO cqconsume(FModelID,FEntryID,FMaterialID,FConsume) VALUES(99,1,99,5)"));
        db().execute(QStringLiteral("INSERT INTO cqsalequote(FInterID,FEntryID,fbillno,fqty,FOutQty) "
                                    "VALUES(1,1,'BJ0001',100,40)"));
        db().execute(QStringLiteral("INSERT INTO cqsalebill(FInterID,FEntryID,fbillno,fqty,FQuoteInterID,"
                                    "FQuoteEntryID) VALUES(1,1,'XS0001',40,1,1)"));
        db().execute(QStringLiteral("INSERT INTO cqsaleshoukuan(finterid,fbillno,famount) VALUES(1,'SK0001',10)"));
        for (const char* c : {"单据编号", "单据编号(报价)", "单据编号(收款)"})
            db().execute(QStringLiteral("UPDATE pisysparameter SET fparameter='1' WHERE fname=?"),
                         {QString::fromUtf8(c)});
    }
    // Makes a fixed-order list of "table=rowcount" for the nine tables, so one comparison shows
    // which tables were emptied and which kept their rows.
    QStringList counts() {
        QStringList out;
        for (const char* t : {"cqproduct", "cqproductclass", "picuslink", "piperlink", "cqmaterial", "cqconsume",
                              "cqsalequote", "cqsalebill", "cqsaleshoukuan"})
            out << QString::fromLatin1(t) + QLatin1Char('=') + QString::number(rows(t));
        return out;
    }
};

TEST_F(InitCommandTest, EachCommandEmptiesItsTablesOnly) {
    using C = core::InitCommand;
    const QStringList full = counts();
    const struct {
        C command;
        std::vector<const char*> emptied;
    } cases[] = {
        {C::ClearProducts, {"cqproduct", "cqproductclass"}},  // consumption rows stay
        {C::ClearCustomers, {"picuslink"}},
        {C::ClearContacts, {"piperlink"}},
        {C::ClearMaterials, {"cqmaterial", "cqconsume"}},
        {C::ClearQuotes, {"cqsalequote"}},
        {C::ClearBills, {"cqsalebill"}},
        {C::ClearPayments, {"cqsaleshoukuan"}},
        {C::ResetNumbering, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        platform::Transaction undo(db());  // each case starts from the full tables
        core::RunInitCommand(c.command);
        // The expected list is the full snapshot with only the emptied tables' counts rewritten to
        // "=0". Every other count must stay as it was; for example, ClearProducts leaves cqconsume
        // at 1.
        QStringList expected = full;
        for (const char* t : c.emptied)
            for (QString& e : expected)
                if (e.startsWith(QString::fromLatin1(t) + QLatin1Char('=')))
                    e = QString::fromLatin1(t) + QStringLiteral("=0");
        EXPECT_EQ(counts(), expected);
    }
}

TEST_F(InitCommandTest, ClearingBillsOpensTheQuoteLinesAgain) {
    core::RunInitCommand(core::InitCommand::ClearBills);
    // Deleting bill XS0001 returns the 40 it had delivered, so the quote line's FOutQty drops from
    // 40 to 0.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FOutQty FROM cqsalequote WHERE FInterID=1")).toDouble(), 0.0);
}

// The counters go back to 0, but the next number still follows the highest number in use: XS0001
// remains, so the next bill number is XS0002. Once cqsaleshoukuan has been emptied, a reset gives
// SK0001.
TEST_F(InitCommandTest, ResetNumberingStartsAfterTheNumbersStillInUse) {
    core::RunInitCommand(core::InitCommand::ResetNumbering);
    for (const char* c : {"单据编号", "单据编号(报价)", "单据编号(收款)"})
        EXPECT_EQ(param(c), "0") << c;
    // The documents kept their numbers; new ones go on behind them.
    EXPECT_EQ(core::GetNextDocumentNo(QStringLiteral("单据编号")), "XS0002");
    EXPECT_EQ(core::GetNextDocumentNo(QStringLiteral("单据编号(报价)")), "BJ0002");
    // On emptied tables the reset starts at 1.
    core::RunInitCommand(core::InitCommand::ClearPayments);
    core::RunInitCommand(core::InitCommand::ResetNumbering);
    EXPECT_EQ(core::GetNextDocumentNo(QStringLiteral("单据编号(收款)")), "SK0001");
}

TEST_F(InitCommandTest, AFailingStatementLeavesTheTablesAsTheyWere) {
    // ClearProducts deletes from both cqproduct and cqproductclass. The trigger makes the class
    // delete fail, and the counts must then match the snapshot, so the command's deletes all
    // happen or none do.
    db().execute(QStringLiteral("CREATE TRIGGER keep_classes BEFORE DELETE ON cqproductclass "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = counts();
    EXPECT_THROW(core::RunInitCommand(core::InitCommand::ClearProducts), platform::SqlError);
    EXPECT_EQ(counts(), before);
}

}  // namespace
