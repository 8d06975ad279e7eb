// Product checks, the duplicate rule, and the texts a product is stored with.
#include "masterdatafixture.h"

#include "masterdata/productrules.h"
#include "platform/database.h"

using namespace masterdata;
using masterdatatest::MasterdataTest;

namespace {
// Fills the four required texts and leaves every number field empty, which the check accepts, so
// each case below breaks only what it changes.
ProductFields valid() {
    ProductFields f;
    f.name = QStringLiteral("电力电缆");
    f.xinghao = QStringLiteral("YJV");
    f.guige = QStringLiteral("3*95+1*50");
    f.unit = QStringLiteral("米");
    return f;
}
}  // namespace

class ProductRulesTest : public MasterdataTest {};

// A plain TEST with no fixture, since checkProductFields needs no database.
TEST(ProductRulesCheck, FirstFailureInOrderWithItsText) {
    using Setter = void (*)(ProductFields&);
    // Most cases also spoil a later field, to prove that only the earliest failure is reported.
    // The order is name, model, spec, unit, weight, factory price, hongbenPrice, then sale prices
    // 1 to 5. Text of only whitespace counts as empty. Comma decimals, thousands separators,
    // "nan", a currency sign and "1e999" are all refused.
    const struct {
        Setter change;
        ProductField field;
        const char16_t* message;
    } cases[] = {
        // Required texts: the earliest empty one is reported, whatever follows.
        {[](ProductFields& f) { f.name = QStringLiteral("  "); f.unit.clear(); }, ProductField::Name, u"必须输入【名称】！"},
        {[](ProductFields& f) { f.xinghao.clear(); f.weight = QStringLiteral("x"); }, ProductField::Xinghao, u"必须输入【型号】！"},
        {[](ProductFields& f) { f.guige = QStringLiteral("\t"); }, ProductField::Guige, u"必须输入【规格】！"},
        {[](ProductFields& f) { f.unit.clear(); f.weight = QStringLiteral("x"); }, ProductField::Unit, u"必须输入【单位】！"},
        // Numbers after all required texts, in field order.
        {[](ProductFields& f) { f.weight = QStringLiteral("1,5"); f.factoryPrice = QStringLiteral("x"); }, ProductField::Weight, u"【重量】输入错误！"},
        {[](ProductFields& f) { f.factoryPrice = QStringLiteral("12,50"); }, ProductField::FactoryPrice, u"【厂价】输入错误！"},
        {[](ProductFields& f) { f.hongbenPrice = QStringLiteral("1e999"); }, ProductField::HongbenPrice, u"【红本价】输入错误！"},
        {[](ProductFields& f) { f.salePrices[0] = QStringLiteral("1,000"); }, ProductField::SalePrice1, u"【销售价1】输入错误！"},
        {[](ProductFields& f) { f.salePrices[1] = QStringLiteral("abc"); }, ProductField::SalePrice2, u"【销售价2】输入错误！"},
        {[](ProductFields& f) { f.salePrices[2] = QStringLiteral("nan"); }, ProductField::SalePrice3, u"【销售价3】输入错误！"},
        {[](ProductFields& f) { f.salePrices[3] = QStringLiteral("1.2.3"); }, ProductField::SalePrice4, u"【销售价4】输入错误！"},
        {[](ProductFields& f) { f.salePrices[4] = QStringLiteral("￥5"); }, ProductField::SalePrice5, u"【销售价5】输入错误！"},
    };
    // Each case starts from a fresh valid(), so no earlier change carries over.
    for (const auto& c : cases) {
        ProductFields f = valid();
        c.change(f);
        const auto refusal = checkProductFields(f);
        // On a miss, the streamed message names the case that passed when it should have failed.
        ASSERT_TRUE(refusal.has_value()) << QString::fromUtf16(c.message).toStdString();
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->message, QString::fromUtf16(c.message));
    }
}

// Surrounding spaces, a minus sign and an in-range exponent are accepted, so " 1.25 ", "-3" and
// "1e3" pass, while "1e999" was refused above.
TEST(ProductRulesCheck, EmptyNumbersAndPlainDecimalsPass) {
    ProductFields f = valid();
    EXPECT_FALSE(checkProductFields(f).has_value());
    f.weight = QStringLiteral(" 1.25 ");
    f.factoryPrice = QStringLiteral("-3");
    f.salePrices[4] = QStringLiteral("1e3");
    EXPECT_FALSE(checkProductFields(f).has_value());
}

// Setting "1" refuses a duplicate and "2" asks; any other setting, the empty one included, does
// nothing, and a false second argument turns both off.
TEST(ProductRulesCheck, DuplicateActionFollowsTheSetting) {
    EXPECT_EQ(duplicateAction(QStringLiteral("1"), true), DuplicateAction::Refuse);
    EXPECT_EQ(duplicateAction(QStringLiteral("2"), true), DuplicateAction::Ask);
    EXPECT_EQ(duplicateAction(QStringLiteral("3"), true), DuplicateAction::None);
    EXPECT_EQ(duplicateAction(QString(), true), DuplicateAction::None);
    EXPECT_EQ(duplicateAction(QStringLiteral("1"), false), DuplicateAction::None);
    EXPECT_EQ(duplicateAction(QStringLiteral("2"), false), DuplicateAction::None);
}

// Model and specification are joined before comparing, so "AB"+"C" finds product 1's "A"+"BC" as
// "ABC"; surrounding spaces and case are ignored, and hidden product 2 still counts.
TEST_F(ProductRulesTest, ModelSpecProbeJoinsTextsIgnoresCaseAndExcludesItself) {
    addProduct(1, 1, QStringLiteral("A"), QStringLiteral("BC"));
    addProduct(2, 1, QStringLiteral("yjv"), QStringLiteral("3*95"), 1);  // hidden still counts
    EXPECT_TRUE(productModelSpecUsed(QStringLiteral("AB"), QStringLiteral("C")));
    EXPECT_TRUE(productModelSpecUsed(QStringLiteral(" a "), QStringLiteral("bc")));
    EXPECT_TRUE(productModelSpecUsed(QStringLiteral("YJV"), QStringLiteral("3*95")));
    EXPECT_FALSE(productModelSpecUsed(QStringLiteral("A"), QStringLiteral("B")));
    // "A%" joined with nothing must not match "ABC", so % is compared literally.
    EXPECT_FALSE(productModelSpecUsed(QStringLiteral("A%"), QStringLiteral("")));
    // The third argument is a model ID to leave out: excluding 1 frees "ABC", while excluding 2
    // still finds product 1.
    EXPECT_FALSE(productModelSpecUsed(QStringLiteral("A"), QStringLiteral("BC"), QStringLiteral("1")));
    EXPECT_TRUE(productModelSpecUsed(QStringLiteral("AB"), QStringLiteral("C"), QStringLiteral("2")));
}

// Product 6 is moved to FIndex 9, so a new product in class 2 must get 9+1 = 10.
TEST_F(ProductRulesTest, InsertStoresTypedTextsWithKeyAndIndexInClass) {
    addProduct(5, 1, QStringLiteral("X"), QStringLiteral("1"));
    addProduct(6, 2, QStringLiteral("X"), QStringLiteral("2"));
    platform::Database::instance().execute(QStringLiteral("update cqproduct set FIndex=9 where FModelID=6"));
    ProductFields f = valid();
    f.name = QStringLiteral(" O'Neil 电缆 ");
    f.bianma = QStringLiteral("B-01");
    f.weight = QStringLiteral("1.50");
    f.factoryPrice = QStringLiteral("0012.300");
    f.salePrices[2] = QStringLiteral("7");
    const int id = insertProduct(2, f);
    // The new key is 7, one past the largest existing FModelID of 6.
    EXPECT_EQ(id, 7);

    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("select FClassID,FName,FBianma,FWeight,FFactoryPrice,FHongbenPrice,FSalePrice3,"
                       "FHide,FIndex,typeof(FWeight) from cqproduct where FModelID=7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // The name is stored trimmed, with its quote intact.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("O'Neil 电缆"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("B-01"));
    // Numbers are kept as the typed text: "1.50" keeps its trailing zero and "0012.300" its
    // leading zeros, and typeof confirms that the column holds text.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("1.50"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("0012.300"));
    // A price that was never filled in reads back as an empty string.
    EXPECT_EQ(q.value(5).toString(), QString());
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("7"));
    // New products start visible.
    EXPECT_EQ(q.value(7).toInt(), 0);
    EXPECT_EQ(q.value(8).toInt(), 10);
    EXPECT_EQ(q.value(9).toString(), QStringLiteral("text"));

    // loadProduct hands back the stored texts unchanged, and an unknown key gives no value.
    const auto loaded = loadProduct(7);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->weight, QStringLiteral("1.50"));
    EXPECT_EQ(loaded->factoryPrice, QStringLiteral("0012.300"));
    EXPECT_EQ(loaded->name, QStringLiteral("O'Neil 电缆"));
    EXPECT_FALSE(loadProduct(99).has_value());
}

// Product 3 is hidden in class 4 and stored with FIndex 3. Updating must rewrite model and sale
// price 1 but leave class, hide flag and index as they were.
TEST_F(ProductRulesTest, UpdateRewritesTextsButKeepsClassHideAndIndex) {
    addProduct(3, 4, QStringLiteral("VV"), QStringLiteral("1"), 1);
    ProductFields f = valid();
    f.salePrices[0] = QStringLiteral("12.5");
    updateProduct(3, f);
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("select FClassID,FHide,FIndex,FXinghao,FSalePrice1 from cqproduct where FModelID=3"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("YJV"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("12.5"));
}
