// Customers and contacts without windows: saving an item, the class and
// search listings, the delete and name guards.
#include "masterdatafixture.h"

#include "masterdata/classrules.h"
#include "masterdata/customerrules.h"
#include "platform/database.h"
#include "support/keysuffixes.h"

#include <QDate>
#include <QSqlQuery>

using namespace masterdata;
using masterdatatest::MasterdataTest;

namespace {

platform::Database& db() {
    return platform::Database::instance();
}

// Runs the statement with its bound parameters and collects the first column as ints in the order
// the query returns them, so the tests can compare order as well as membership.
QList<int> ids(const BoundSql& q) {
    QList<int> out;
    QSqlQuery r = db().query(q.sql, q.params);
    while (r.next())
        out << r.value(0).toInt();
    return out;
}

// Values in field order with a few columns set.
QStringList valuesWith(const ItemKind& kind, const QList<QPair<QString, QString>>& set) {
    // v starts with one empty text per field of the kind. fieldIndex places each given column's
    // text at that column's position.
    QStringList v(kind.fields.size());
    for (const auto& [column, text] : set)
        v[fieldIndex(kind, column)] = text;
    return v;
}

}  // namespace

class CustomerRulesTest : public MasterdataTest {
protected:
    // Adds a customer item in add mode with no key, so the save chooses the key and reports it
    // through id. A refused save fails the calling test through EXPECT_EQ.
    int addCustomer(int classId, const QString& name, const QString& phone = {}) {
        int id = 0;
        EXPECT_EQ(saveItem(customerItemKind(),
                           {true, 0, classId,
                            valuesWith(customerItemKind(), {{"fname", name}, {"fphone", phone}})},
                           &id),
                  ItemSaveResult::Saved);
        return id;
    }
    // The column and the table are pasted into the SQL, so this helper only receives the fixed
    // names used here.
    QString stored(const QString& table, const QString& column, int id) {
        return db().scalar(QStringLiteral("select %1 from %2 where FItemID=?").arg(column, table), {id}).toString();
    }
};

TEST_F(CustomerRulesTest, AddStoresTrimmedTextsVerbatimWithTodayAndTheNextIndexOfItsClass) {
    addClassRow(QStringLiteral("picuslink"), 1, 0, QStringLiteral("老客户"));
    addClassRow(QStringLiteral("picuslink"), 2, 0, QStringLiteral("新客户"));
    // Item 50 and the hidden item 51 raise the largest key to 51, so the new key must be above it.
    // Item 51 holds index 4 in class 1, so the next index there is 5.
    db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,FHide,FIndex) values(50,2,'x',0,9)"));
    db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,FHide,FIndex) values(51,1,'h',1,4)"));

    // This text contains quotes, the LIKE wildcards, a backslash and an SQL fragment. It must come
    // back byte for byte, which shows the values reach the table as bound data.
    const QString hostile = QStringLiteral("O'Brien \"电缆\" 50%_\\ ');drop table picuslink;--");
    int id = 0;
    ASSERT_EQ(saveItem(customerItemKind(),
                       {true, 0, 1,
                        valuesWith(customerItemKind(),
                                   {{"fname", QStringLiteral("  ") + hostile + QStringLiteral(" ")},
                                    {"fmemo", QStringLiteral(" 第一行\n第二行 ")}})},
                       &id),
              ItemSaveResult::Saved);
    EXPECT_GT(id, 51);
    EXPECT_EQ(stored("picuslink", "fname", id), hostile);
    EXPECT_EQ(stored("picuslink", "fmemo", id), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(stored("picuslink", "fphone", id), QString());
    // An empty phone is stored as an empty text, not as NULL.
    EXPECT_FALSE(db().scalar(QStringLiteral("select fphone from picuslink where FItemID=?"), {id}).isNull());
    EXPECT_EQ(stored("picuslink", "fadddate", id), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(stored("picuslink", "FHide", id), QStringLiteral("0"));
    EXPECT_EQ(stored("picuslink", "FIndex", id), QStringLiteral("5"));  // after the hidden one of its class
    EXPECT_EQ(stored("picuslink", "FParentID", id), QStringLiteral("1"));

    // The same name again is a second customer; a name of blanks is refused.
    EXPECT_NE(addCustomer(1, hostile), id);
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where fname=?"), {hostile}), 2);
    EXPECT_EQ(saveItem(customerItemKind(), {true, 0, 1, valuesWith(customerItemKind(), {{"fname", "   "}})}),
              ItemSaveResult::EmptyName);
    // Class 1 now holds item 51 and the two saved customers. The refused blank name added no row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FParentID=1")), 3);

    // The first item of an empty class gets index 1; contacts work alike.
    int contact = 0;
    addClassRow(QStringLiteral("piperlink"), 7, 0, QStringLiteral("朋友"));
    ASSERT_EQ(saveItem(contactItemKind(),
                       {true, 0, 7, valuesWith(contactItemKind(), {{"fname", "张三"}, {"fsex", "男"}})}, &contact),
              ItemSaveResult::Saved);
    EXPECT_EQ(stored("piperlink", "FIndex", contact), QStringLiteral("1"));
    EXPECT_EQ(stored("piperlink", "fsex", contact), QStringLiteral("男"));
}

TEST_F(CustomerRulesTest, EditRewritesClassAndFieldsAndKeepsKeyDateAndIndex) {
    addClassRow(QStringLiteral("picuslink"), 1, 0, QStringLiteral("老客户"));
    addClassRow(QStringLiteral("picuslink"), 2, 0, QStringLiteral("新客户"));
    const int id = addCustomer(1, QStringLiteral("甲公司"), QStringLiteral("123"));
    // The date and index are changed after the add so that the edit can be seen to keep them and
    // not recompute them.
    db().execute(QStringLiteral("update picuslink set fadddate='2020-01-02', FIndex=7 where FItemID=?"), {id});

    QStringList values = loadItem(customerItemKind(), id);
    ASSERT_EQ(values.size(), customerItemKind().fields.size());
    EXPECT_EQ(values[fieldIndex(customerItemKind(), QStringLiteral("fphone"))], QStringLiteral("123"));
    values[fieldIndex(customerItemKind(), QStringLiteral("fname"))] = QStringLiteral(" 乙'公司 ");
    ASSERT_EQ(saveItem(customerItemKind(), {false, id, 2, values}), ItemSaveResult::Saved);
    EXPECT_EQ(stored("picuslink", "fname", id), QStringLiteral("乙'公司"));
    EXPECT_EQ(stored("picuslink", "FParentID", id), QStringLiteral("2"));
    EXPECT_EQ(stored("picuslink", "fadddate", id), QStringLiteral("2020-01-02"));
    EXPECT_EQ(stored("picuslink", "FIndex", id), QStringLiteral("7"));
    EXPECT_EQ(itemClass(customerItemKind(), id), 2);
    // Only one item row exists, so the edit rewrote the existing row and added none.
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FParentID<>0")), 1);

    // A class row is no item: not loaded, not rewritten; an item deleted
    // meanwhile is reported, not silently "saved".
    EXPECT_TRUE(loadItem(customerItemKind(), 1).isEmpty());
    // Key 1 is a class row and key 999 does not exist. Both saves throw and change nothing, and
    // row 1 keeps its name.
    EXPECT_THROW(saveItem(customerItemKind(), {false, 1, 2, values}), platform::SqlError);
    EXPECT_THROW(saveItem(customerItemKind(), {false, 999, 2, values}), platform::SqlError);
    EXPECT_EQ(stored("picuslink", "fname", 1), QStringLiteral("老客户"));
}

// A name is a key the documents look customers up by: the save trims what the
// documents trim, blanks, tabs and line breaks, and keeps the full-width
// blank of the input methods and the no-break space.
TEST_F(CustomerRulesTest, SavesTrimBlanksTabsAndLineBreaksOnlyAsTheDocumentsDo) {
    addClassRow(QStringLiteral("picuslink"), 1, 0, QStringLiteral("华东"));
    addClassRow(QStringLiteral("piperlink"), 1, 0, QStringLiteral("朋友"));
    const struct {
        const ItemKind& kind;
        const char* table;
        const char* other;  // a second text field of the dialog
    } kinds[] = {{customerItemKind(), "picuslink", "fphone"}, {contactItemKind(), "piperlink", "fmobile"}};
    for (const auto& k : kinds)
        for (const testsupport::KeySuffix& c : testsupport::kKeySuffixes) {
            SCOPED_TRACE(std::string(k.table) + " " + c.label);
            // The suffix goes at both ends of the name. Where it is not kept, both copies are
            // stripped and "张三" is stored.
            const QString name = c.suffix + QStringLiteral("张三") + c.suffix;
            const QString other = QStringLiteral("021") + c.suffix;
            int id = 0;
            ASSERT_EQ(saveItem(k.kind, {true, 0, 1, valuesWith(k.kind, {{"fname", name}, {k.other, other}})}, &id),
                      ItemSaveResult::Saved);
            const QString table = QLatin1String(k.table);
            EXPECT_EQ(stored(table, QStringLiteral("fname"), id), c.kept ? name : QStringLiteral("张三"));
            EXPECT_EQ(stored(table, QLatin1String(k.other), id), c.kept ? other : QStringLiteral("021"));
        }
}

TEST_F(CustomerRulesTest, ClassListingAndSearchLeaveOutClassAndHiddenRows) {
    addClassRow(QStringLiteral("picuslink"), 1, 0, QStringLiteral("华东 电缆"));
    addClassRow(QStringLiteral("picuslink"), 2, 0, QStringLiteral("华南"));
    const auto add = [&](int id, int parent, const char* name, const char* phone, const char* fax,
                         const char* linkerPhone, int hide = 0, int index = 0) {
        db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,fphone,ffax,flinkerphone,"
                                    "faddress,FHide,FIndex) values(?,?,?,?,?,?,'电缆路',?,?)"),
                     {id, parent, QString::fromUtf8(name), QString::fromUtf8(phone), QString::fromUtf8(fax),
                      QString::fromUtf8(linkerPhone), hide, index});
    };
    add(10, 1, "上海电缆厂", "021-1", "", "", 0, 3);
    add(11, 2, "广州线缆", "", "020-9", "", 0, 1);
    add(12, 1, "100%铜业", "", "", "138", 0, 2);
    add(13, 2, "O'Neil_Co", "", "", "", 0, 5);
    add(14, 1, "隐藏电缆", "021-2", "", "", 1, 1);
    add(15, 2, "C:\\电缆", "", "", "021", 0, 2);

    const QString select = QStringLiteral("select FItemID from picuslink");
    // Class listings leave out class rows and hidden items and follow FIndex. Class 1 gives 12
    // (index 2) then 10 (index 3), with hidden item 14 left out. Class 2 gives 11, 15, 13 for
    // indexes 1, 2, 5.
    EXPECT_EQ(ids(classListQuery(customerListKind(), 1, select)), (QList<int>{12, 10}));
    EXPECT_EQ(ids(classListQuery(customerListKind(), 2, select)), (QList<int>{11, 15, 13}));

    const struct {
        const char* text;
        QList<int> expected;
    } cases[] = {
        {"电缆", {10, 15}},        // name only: the class "华东 电缆" and the address are not searched
        {"021", {10, 15}},         // telephone or contact telephone
        {"020", {11}},             // fax
        {"电缆 021", {10, 15}},
        {"上海 138", {}},          // each term must occur
        {"%", {12}},
        {"_", {13}},
        {"'", {13}},
        {"O'Neil_Co", {13}},
        {"\\", {15}},
        {"o'neil", {13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ids(searchListQuery(customerListKind(), QString::fromUtf8(c.text), select)), c.expected);
    }
    // Search text made only of blanks gives no SQL, so the caller has nothing to run.
    EXPECT_TRUE(searchListQuery(customerListKind(), QStringLiteral("  "), select).sql.isEmpty());

    // Contacts search their name and three telephone columns.
    db().execute(QStringLiteral("insert into piperlink(FItemID,FParentID,fname,ffamilyphone,fxiaolingtong,"
                                "fmobile,fofficephone,FHide,FIndex) values(5,1,'李四','1','2','3','4',0,1)"));
    const QString contacts = QStringLiteral("select FItemID from piperlink");
    for (const char* t : {"李四", "1", "2", "3"})
        EXPECT_EQ(ids(searchListQuery(contactListKind(), QString::fromUtf8(t), contacts)), QList<int>{5}) << t;
    EXPECT_TRUE(ids(searchListQuery(contactListKind(), QStringLiteral("4"), contacts)).isEmpty());
}

TEST_F(CustomerRulesTest, GuardsCountHiddenRows) {
    addClassRow(QStringLiteral("picuslink"), 1, 0, QStringLiteral("只有隐藏客户"));
    addClassRow(QStringLiteral("picuslink"), 2, 0, QStringLiteral("空类"));
    addClassRow(QStringLiteral("picuslink"), 3, 0, QStringLiteral("隐藏类"), 1);
    db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,FHide,FIndex) values(9,1,'x',1,1)"));

    // Class 1 holds only the hidden item 9 and still refuses deletion. Class 2 is empty and is
    // deleted, which leaves classes 1 and 3 and item 9, three rows in all.
    EXPECT_FALSE(deleteClassIfEmpty(customerListKind(), 1));
    EXPECT_TRUE(deleteClassIfEmpty(customerListKind(), 2));
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink")), 3);
    // An item key is not a class: nothing deleted through the class command.
    db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,FHide,FIndex) values(20,3,'y',0,1)"));
    // Key 20 is an item, not a class. The call returns true but the row remains.
    EXPECT_TRUE(deleteClassIfEmpty(customerListKind(), 20));
    EXPECT_EQ(count(QStringLiteral("select count(*) from picuslink where FItemID=20")), 1);

    // A hidden class's name is still taken.
    EXPECT_TRUE(classNameUsed(ClassKind::CustomerClass, QStringLiteral("隐藏类")));
    EXPECT_FALSE(classNameUsed(ClassKind::ContactClass, QStringLiteral("隐藏类")));

    // With its hidden item gone, class 1 is empty and can be deleted.
    deleteListItem(customerListKind(), 9);
    EXPECT_TRUE(deleteClassIfEmpty(customerListKind(), 1));
}

TEST_F(CustomerRulesTest, GroupsInUseOnceEachFromShownRows) {
    for (const auto& [id, parent, group, hide] :
         {std::tuple{1, 0, "A组", 0}, {2, 1, "B组", 0}, {3, 1, "A组", 0}, {4, 1, "隐藏组", 1}, {5, 1, "", 0}})
        db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,fgroup,FHide) values(?,?,'n',?,?)"),
                     {id, parent, QString::fromUtf8(group), hide});
    db().execute(QStringLiteral("insert into picuslink(FItemID,FParentID,fname,FHide) values(6,1,'n',0)"));
    // The three groups come from the shown items 2, 3 and 5. A组 appears once even though both row
    // 1 and row 3 carry it. Row 5 contributes the empty text. The hidden row's group and row 6's
    // unset group add no further entry.
    const QStringList groups = customerGroups();
    EXPECT_EQ(groups.size(), 3);
    for (const char* g : {"A组", "B组", ""})
        EXPECT_TRUE(groups.contains(QString::fromUtf8(g))) << g;
}
