#include "masterdata/productlibrary.h"

#include "core/datafunctions.h"
#include "platform/database.h"

namespace masterdata {

BoundSql classProductsQuery(const QString& selectSql, int classId) {
    return {selectSql + QStringLiteral(" where fhide=0 and FClassID=? order by findex,FModelID asc"),
            {classId}};
}

QString likeContains(const QString& word) {
    QString w = word;
    w.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    w.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    w.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + w + QLatin1Char('%');
}

BoundSql productSearchQuery(const QString& selectSql, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList parts;
    QVariantList params;
    for (const QString& word : core::SplitBySpace(trimmed)) {
        parts << QStringLiteral("(FXinghao like ? escape '\\' or FGuige like ? escape '\\')");
        const QString pattern = likeContains(word);
        params << pattern << pattern;
    }
    return {selectSql + QStringLiteral(" where fhide=0 and ") + parts.join(QStringLiteral(" and ")) +
                QStringLiteral(" order by fxinghao asc,fguige asc"),
            params};
}

ClassDeleteGuard classDeleteGuard(int classId) {
    if (core::GetRecordCount(QStringLiteral("cqproductclass"), QStringLiteral("FClassID"),
                             QStringLiteral("where FParentID=?"), {classId}) > 0)
        return ClassDeleteGuard::HasSubclasses;
    if (core::GetRecordCount(QStringLiteral("cqproduct"), QStringLiteral("FModelID"),
                             QStringLiteral("where FClassID=?"), {classId}) > 0)
        return ClassDeleteGuard::HasProducts;
    return ClassDeleteGuard::Ok;
}

QString classDeleteQuestion(bool subclass, const QString& name) {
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
    return {};
}

QString productDeleteQuestion(const QString& col4, const QString& col5, const QString& col6) {
    return QStringLiteral("确实要删除电缆产品【") + col4.trimmed() + QLatin1Char(' ') + col5.trimmed() +
           QLatin1Char(' ') + col6.trimmed() + QStringLiteral("】吗？");
}

void deleteProductClass(int classId) {
    platform::Database::instance().execute(QStringLiteral("delete from cqproductclass where FClassID=?"),
                                           {classId});
}

void deleteProduct(int modelId) {
    platform::Database::instance().execute(QStringLiteral("delete from cqproduct where FModelID=?"),
                                           {modelId});
}

}  // namespace masterdata
