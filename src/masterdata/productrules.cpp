/*
 * Checks, stores and reloads one cqproduct row whose prices and weight stay as typed text. Each
 * function that checks or writes calls ProductFields::trimmed first, so the checks and the stored
 * values see the same text. checkProductFields walks two FieldCheck tables, required texts and
 * then optional numbers, and returns the first refusal. productModelSpecUsed and duplicateAction
 * decide whether a clash on model plus specification refuses, asks or passes. insertProduct and
 * updateProduct share valueList for their parameter order, and loadProduct reads the same columns
 * back.
 */
#include "masterdata/productrules.h"

#include "core/datafunctions.h"
#include "platform/database.h"
#include "platform/numfmt.h"

namespace masterdata {

ProductFields ProductFields::trimmed() const {
    ProductFields t;
    // Texts are keys (found again by model and specification); numbers are not.
    t.name = core::TrimKey(name);
    t.xinghao = core::TrimKey(xinghao);
    t.guige = core::TrimKey(guige);
    t.bianma = core::TrimKey(bianma);
    t.unit = core::TrimKey(unit);
    // Numbers only lose surrounding whitespace, using plain trimmed() rather than TrimKey.
    t.weight = weight.trimmed();
    t.factoryPrice = factoryPrice.trimmed();
    t.hongbenPrice = hongbenPrice.trimmed();
    for (size_t i = 0; i < salePrices.size(); ++i)
        t.salePrices[i] = salePrices[i].trimmed();
    return t;
}

namespace {
// A field to check and the message that refuses it.
struct FieldCheck {
    // The entry holds a reference into the trimmed copy f, so a table must not outlive the
    // function that builds it.
    const QString& text;
    ProductField field;
    const char16_t* message;
};
}  // namespace

std::optional<ProductRefusal> checkProductFields(const ProductFields& input) {
    const ProductFields f = input.trimmed();
    const FieldCheck required[] = {
        {f.name, ProductField::Name, u"必须输入【名称】！"},
        {f.xinghao, ProductField::Xinghao, u"必须输入【型号】！"},
        {f.guige, ProductField::Guige, u"必须输入【规格】！"},
        {f.unit, ProductField::Unit, u"必须输入【单位】！"},
    };
    // The table order decides which refusal wins: with both name and unit empty, the refusal
    // points at Name.
    for (const auto& r : required)
        if (r.text.isEmpty())
            return ProductRefusal{r.field, QString::fromUtf16(r.message)};

    const FieldCheck numbers[] = {
        {f.weight, ProductField::Weight, u"【重量】输入错误！"},
        {f.factoryPrice, ProductField::FactoryPrice, u"【厂价】输入错误！"},
        {f.hongbenPrice, ProductField::HongbenPrice, u"【红本价】输入错误！"},
        {f.salePrices[0], ProductField::SalePrice1, u"【销售价1】输入错误！"},
        {f.salePrices[1], ProductField::SalePrice2, u"【销售价2】输入错误！"},
        {f.salePrices[2], ProductField::SalePrice3, u"【销售价3】输入错误！"},
        {f.salePrices[3], ProductField::SalePrice4, u"【销售价4】输入错误！"},
        {f.salePrices[4], ProductField::SalePrice5, u"【销售价5】输入错误！"},
    };
    // An empty number passes, and only a nonempty text that ParseNumber rejects fails. With weight
    // blank and a bad factory price, the refusal points at FactoryPrice.
    for (const auto& n : numbers)
        if (!n.text.isEmpty() && !platform::ParseNumber(n.text))
            return ProductRefusal{n.field, QString::fromUtf16(n.message)};
    return std::nullopt;
}

bool productModelSpecUsed(const QString& xinghao, const QString& guige, const QString& excludeId) {
    // The two keys are joined with no separator, so model "YJV" with spec "3x4" and model "YJV3"
    // with spec "x4" both give "YJV3x4" and count as the same.
    const QString joined = core::TrimKey(xinghao) + core::TrimKey(guige);
    // A joined text carries no column collation, hence the explicit NOCASE.
    QString sql = QStringLiteral(
        "select (FXinghao||FGuige) as FMODEL from cqproduct where (FXinghao||FGuige) = ? COLLATE NOCASE");
    QVariantList params{joined};
    // An empty excludeId compares against every product. A set excludeId skips that row, so an
    // edited product does not match itself.
    if (!excludeId.isEmpty()) {
        sql += QStringLiteral(" and FModelID<>?");
        params << excludeId.toLongLong();
    }
    QSqlQuery q = platform::Database::instance().query(sql, params);
    // Each returned row is compared again in upper case, and the first match returns true.
    while (q.next())
        if (q.value(0).toString().toUpper() == joined.toUpper())
            return true;
    return false;
}

DuplicateAction duplicateAction(const QString& mode, bool used) {
    // When nothing is used, the result is None whatever the mode.
    if (!used)
        return DuplicateAction::None;
    if (mode == QLatin1String("1"))
        return DuplicateAction::Refuse;
    if (mode == QLatin1String("2"))
        return DuplicateAction::Ask;
    // Any other mode, including an empty one, means no action.
    return DuplicateAction::None;
}

namespace {
QVariantList valueList(const ProductFields& f) {
    // This order must match the insert columns after FModelID and FClassID, and the update's set
    // list before FModelID.
    return {f.bianma, f.name, f.xinghao, f.guige, f.unit, f.factoryPrice, f.hongbenPrice, f.weight,
            f.salePrices[0], f.salePrices[1], f.salePrices[2], f.salePrices[3], f.salePrices[4]};
}
}  // namespace

int insertProduct(int classId, const ProductFields& input) {
    const ProductFields f = input.trimmed();
    platform::Database& db = platform::Database::instance();
    // Reading both next ids and the insert happen inside one transaction, committed only after the
    // insert.
    platform::Transaction tx(db);
    const int id = core::GetNextId(QStringLiteral("cqproduct"), QStringLiteral("FModelID"), QString()).toInt();
    // The key is the next value over the whole table, while FIndex is the next value within the
    // class only. For a class holding indexes 1 to 3, the new row gets 4.
    const int index = core::GetNextId(QStringLiteral("cqproduct"), QStringLiteral("FIndex"),
                                      QStringLiteral("where FClassID=?"), {classId})
                          .toInt();
    QVariantList params{id, classId};
    params << valueList(f);
    params << index;
    // FHide is written as literal 0, so a new product is visible in the class list.
    db.execute(QStringLiteral(
                   "insert into cqproduct(FModelID,FClassID,FBianma,FName,FXinghao,FGuige,FUnit,"
                   "FFactoryPrice,FHongbenPrice,FWeight,FSalePrice1,FSalePrice2,FSalePrice3,"
                   "FSalePrice4,FSalePrice5,FHide,FIndex) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?)"),
               params);
    tx.commit();
    return id;
}

void updateProduct(int modelId, const ProductFields& input) {
    const ProductFields f = input.trimmed();
    QVariantList params = valueList(f);
    params << modelId;
    // FClassID, FHide and FIndex are absent from the set list, so they keep their stored values.
    platform::Database::instance().execute(
        QStringLiteral("update cqproduct set FBianma=?,FName=?,FXinghao=?,FGuige=?,FUnit=?,"
                       "FFactoryPrice=?,FHongbenPrice=?,FWeight=?,FSalePrice1=?,FSalePrice2=?,"
                       "FSalePrice3=?,FSalePrice4=?,FSalePrice5=? where FModelID=?"),
        params);
}

std::optional<ProductFields> loadProduct(int modelId) {
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("select FName,FXinghao,FGuige,FBianma,FWeight,FUnit,FFactoryPrice,"
                       "FHongbenPrice,FSalePrice1,FSalePrice2,FSalePrice3,FSalePrice4,FSalePrice5 "
                       "from cqproduct where FModelID=?"),
        {modelId});
    // When no row has this key, the result is nullopt.
    if (!q.next())
        return std::nullopt;
    // A number a delivered row stores as such is shown the way it is stored.
    auto text = [&](int i) { return core::VariantText(q.value(i)); };
    ProductFields f;
    f.name = text(0);
    f.xinghao = text(1);
    f.guige = text(2);
    f.bianma = text(3);
    f.weight = text(4);
    f.unit = text(5);
    f.factoryPrice = text(6);
    f.hongbenPrice = text(7);
    // The five sale prices are columns 8 to 12 of the select.
    for (int i = 0; i < 5; ++i)
        f.salePrices[i] = text(8 + i);
    return f;
}

QStringList productUnitNames() {
    QStringList names;
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("select FName from cqunit order by FItemID"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

}  // namespace masterdata
