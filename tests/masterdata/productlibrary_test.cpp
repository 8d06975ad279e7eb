// The library's statements: class listing, search words, delete guards.
#include "masterdatafixture.h"

#include "core/datafunctions.h"
#include "masterdata/productlibrary.h"
#include "platform/database.h"

using namespace masterdata;
using masterdatatest::MasterdataTest;

namespace {
// The select clause the query builders wrap; it reads only FModelID, so ids() can take column 0 as
// the product key.
const QString kSelect = QStringLiteral("select FModelID from cqproduct");

// Runs a built statement with its bound parameters and returns column 0 of each row in the order
// the database gives them, so comparing lists also checks the ordering.
QList<int> ids(const BoundSql& q) {
    QList<int> out;
    QSqlQuery r = platform::Database::instance().query(q.sql, q.params);
    while (r.next())
        out << r.value(0).toInt();
    return out;
}
}  // namespace

class ProductLibraryTest : public MasterdataTest {};

// Class 1 owns 9, 10, 11 and 13; 11 is hidden and 12 belongs to subclass 2, so neither may appear
// in class 1's list.
TEST_F(ProductLibraryTest, ClassListingTakesOwnVisibleProductsInOrder) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 1, QStringLiteral("YJV"));
    addProduct(10, 1, QStringLiteral("A"), QStringLiteral("1"));
    addProduct(11, 1, QStringLiteral("B"), QStringLiteral("1"), 1);  // hidden
    addProduct(12, 2, QStringLiteral("C"), QStringLiteral("1"));     // in the subclass
    addProduct(13, 1, QStringLiteral("D"), QStringLiteral("1"));
    addProduct(9, 1, QStringLiteral("E"), QStringLiteral("1"));
    auto& db = platform::Database::instance();
    // After these two updates 9 has FIndex 0 while 10 and 13 share FIndex 1, so 9 must come first.
    db.execute(QStringLiteral("update cqproduct set FIndex=1 where FModelID in (13,10)"));
    db.execute(QStringLiteral("update cqproduct set FIndex=0 where FModelID=9"));
    EXPECT_EQ(ids(classProductsQuery(kSelect, 1)), (QList<int>{9, 10, 13}));
    // The subclass lists only its own product, and none of class 1's products reach it.
    EXPECT_EQ(ids(classProductsQuery(kSelect, 2)), (QList<int>{12}));
}

TEST_F(ProductLibraryTest, SearchWordsEachInModelOrSpecOverAllClasses) {
    addProduct(1, 1, QStringLiteral("YJV22"), QStringLiteral("3*95"));
    addProduct(2, 2, QStringLiteral("VV"), QStringLiteral("yjv 3*95"));
    addProduct(3, 3, QStringLiteral("YJV"), QStringLiteral("4*10"));
    addProduct(4, 3, QStringLiteral("YJV"), QStringLiteral("3*95"), 1);  // hidden
    addProduct(5, 4, QStringLiteral("A%B"), QStringLiteral("1_2"));
    addProduct(6, 4, QStringLiteral("AxB"), QStringLiteral("1x2"));
    addProduct(7, 4, QStringLiteral("C\\D"), QStringLiteral("O'K"));
    addProduct(8, 4, QStringLiteral("YJV"), QStringLiteral("2*95"));

    // Hidden product 4 is never found. "yjv" gives 2 first, because its model VV sorts before YJV
    // and it matches through its specification. Then comes 8 before 3, since specification 2*95
    // sorts before 4*10, and then YJV22. Product 6 (AxB, 1x2) would also match "%" or "_" if they
    // acted as wildcards.
    const struct {
        const char* text;
        QList<int> expected;
    } cases[] = {
        {"yjv", {2, 8, 3, 1}},          // ordered by model, then specification; case-blind
        {"  yjv   3*95 ", {2, 1}},      // both words, each in model or specification
        {"3*95 YJV22", {1}},
        {"%", {5}},                     // wildcards are matched literally
        {"_", {5}},
        {"A%B", {5}},
        {"\\", {7}},
        {"O'K", {7}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case runs the built statement, so the matching is done by the database and not in
        // C++.
        EXPECT_EQ(ids(productSearchQuery(kSelect, QString::fromUtf8(c.text))), c.expected);
    }
    // Text made only of spaces yields no statement at all, just an empty sql string.
    EXPECT_TRUE(productSearchQuery(kSelect, QStringLiteral("   ")).sql.isEmpty());
}

TEST_F(ProductLibraryTest, DeleteGuardsCountHiddenRows) {
    addProductClass(1, 0, QStringLiteral("电力电缆"));
    addProductClass(2, 1, QStringLiteral("YJV"), 1);  // hidden subclass
    addProductClass(3, 0, QStringLiteral("控制电缆"));
    addProduct(5, 3, QStringLiteral("KVV"), QStringLiteral("4*1.5"), 1);  // hidden product
    addProductClass(4, 0, QStringLiteral("空类"));
    // Class 1's only subclass is hidden yet still blocks the delete, just as class 3's only
    // product, also hidden, does on the next line.
    EXPECT_EQ(classDeleteGuard(1), ClassDeleteGuard::HasSubclasses);
    EXPECT_EQ(classDeleteGuard(3), ClassDeleteGuard::HasProducts);
    EXPECT_EQ(classDeleteGuard(2), ClassDeleteGuard::Ok);
    EXPECT_EQ(classDeleteGuard(4), ClassDeleteGuard::Ok);

    EXPECT_EQ(classDeleteRefusal(ClassDeleteGuard::HasSubclasses, QStringLiteral("电力电缆")),
              QStringLiteral("电缆大类【电力电缆】下存在电缆分类，不能删除此电缆大类！"));
    EXPECT_EQ(classDeleteRefusal(ClassDeleteGuard::HasProducts, QStringLiteral("控制电缆")),
              QStringLiteral("电缆分类【控制电缆】下存在电缆规格，不能删除此电缆分类！"));
    // The flag picks the wording: true gives the 电缆分类 text, false the 电缆大类 text.
    EXPECT_EQ(classDeleteQuestion(true, QStringLiteral("YJV")), QStringLiteral("确实要删除电缆分类【YJV】吗？"));
    EXPECT_EQ(classDeleteQuestion(false, QStringLiteral("A")), QStringLiteral("确实要删除电缆大类【A】吗？"));
    // Each part is trimmed and the three are joined by single spaces, so " 电缆 ", "YJV" and "3*95 "
    // become "电缆 YJV 3*95".
    EXPECT_EQ(productDeleteQuestion(QStringLiteral(" 电缆 "), QStringLiteral("YJV"), QStringLiteral("3*95 ")),
              QStringLiteral("确实要删除电缆产品【电缆 YJV 3*95】吗？"));

    deleteProductClass(4);
    deleteProduct(5);
    // Deleting class 4 leaves 3 of the 4 classes, and deleting product 5 removes the only product.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproductclass")), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cqproduct")), 0);
}
