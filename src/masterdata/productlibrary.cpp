/*
 * Builds the product library's list description once and routes the window's queries, delete
 * checks and messages through it. productListKind holds the table, key, filter, search columns and
 * texts. classProductsQuery and productSearchQuery hand that description and the caller's select
 * text to the shared classListQuery and searchListQuery builders. The product window deletes a
 * class in a fixed order: it asks first, then runs classDeleteGuard, then shows classDeleteRefusal
 * for any non-Ok result, and calls deleteProductClass only after that.
 */
#include "masterdata/productlibrary.h"

#include "core/datafunctions.h"
#include "platform/database.h"

namespace masterdata {

const ListKind& productListKind() {
    // The lambda runs only on the first call, so every caller shares one object. windowKind in the
    // window copies it before adding its tree loader, which leaves this object unchanged.
    static const ListKind kind = [] {
        ListKind k;
        // The chained assignment gives gridKey and table the same name.
        k.gridKey = k.table = QStringLiteral("cqproduct");
        k.keyColumn = QStringLiteral("FModelID");
        k.classKind = ClassKind::ProductClass;
        k.sheetName = QStringLiteral("产品列表");
        // Products whose fhide is not 0 are left out of the lists built from this kind.
        k.itemFilter = QStringLiteral("fhide=0");
        k.classColumn = QStringLiteral("FClassID");
        k.classOrder = QStringLiteral("findex,FModelID asc");
        k.searchColumns = {QStringLiteral("FXinghao"), QStringLiteral("FGuige")};
        k.searchOrder = QStringLiteral("fxinghao asc,fguige asc");
        ListTexts& t = k.texts;
        t.caption = QStringLiteral("电缆产品库");
        t.title = QStringLiteral("  管理电缆产品库");
        t.gridTitle = QStringLiteral("   电缆产品规格列表 ");
        t.searchHint = QStringLiteral("可输入: 型号或规格. 如果有多个条件, 请使用空格分隔.");
        t.addClassHint = QStringLiteral("新增电缆大类");
        t.editClassHint = QStringLiteral("编辑");
        t.deleteClassHint = QStringLiteral("删除");
        t.addItemHint = QStringLiteral("新增产品");
        t.deleteItemHint = QStringLiteral("删除产品");
        return k;
    }();
    return kind;
}

BoundSql classProductsQuery(const QString& selectSql, int classId) {
    return classListQuery(productListKind(), classId, selectSql);
}

BoundSql productSearchQuery(const QString& selectSql, const QString& text) {
    return searchListQuery(productListKind(), text, selectSql);
}

ClassDeleteGuard classDeleteGuard(int classId) {
    // Subclasses are counted before products, so a class with both yields HasSubclasses. Neither
    // count filters on fhide, so hidden rows also block the delete.
    if (core::GetRecordCount(QStringLiteral("cqproductclass"), QStringLiteral("FClassID"),
                             QStringLiteral("where FParentID=?"), {classId}) > 0)
        return ClassDeleteGuard::HasSubclasses;
    if (core::GetRecordCount(QStringLiteral("cqproduct"), QStringLiteral("FModelID"),
                             QStringLiteral("where FClassID=?"), {classId}) > 0)
        return ClassDeleteGuard::HasProducts;
    return ClassDeleteGuard::Ok;
}

QString classDeleteQuestion(bool subclass, const QString& name) {
    // The subclass flag picks one of two wordings; the name is inserted between the brackets
    // unchanged.
    return (subclass ? QStringLiteral("确实要删除电缆分类【") : QStringLiteral("确实要删除电缆大类【")) +
           name + QStringLiteral("】吗？");
}

QString classDeleteRefusal(ClassDeleteGuard guard, const QString& name) {
    switch (guard) {
    case ClassDeleteGuard::HasSubclasses:
        return QStringLiteral("电缆大类【") + name + QStringLiteral("】下存在电缆分类，不能删除此电缆大类！");
    case ClassDeleteGuard::HasProducts:
        return QStringLiteral("电缆分类【") + name + QStringLiteral("】下存在电缆规格，不能删除此电缆分类！");
    case ClassDeleteGuard::Ok:
        break;
    }
    // Ok reaches this point and yields an empty string; the window only asks for a refusal when
    // the guard is not Ok.
    return {};
}

QString productDeleteQuestion(const QString& col4, const QString& col5, const QString& col6) {
    // Each of the three cells is trimmed, and the cells are joined by single spaces.
    return QStringLiteral("确实要删除电缆产品【") + col4.trimmed() + QLatin1Char(' ') + col5.trimmed() +
           QLatin1Char(' ') + col6.trimmed() + QStringLiteral("】吗？");
}

void deleteProductClass(int classId) {
    // Only the class row is removed; subclasses and products are not touched, which is why the
    // guard must pass first.
    platform::Database::instance().execute(QStringLiteral("delete from cqproductclass where FClassID=?"),
                                           {classId});
}

void deleteProduct(int modelId) {
    platform::Database::instance().execute(QStringLiteral("delete from cqproduct where FModelID=?"),
                                           {modelId});
}

}  // namespace masterdata
