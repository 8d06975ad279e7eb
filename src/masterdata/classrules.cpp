/*
 * Holds the rules for class rows shared by the dialogs: a fixed table of storage and texts per
 * ClassKind, the duplicate-name check, the save itself, and the refusal messages. Top classes are
 * the FParentID=0 rows of their table. Product subclasses are the cqproductclass rows with a
 * nonzero FParentID. Every check in saveClass runs before its transaction opens.
 */
#include "masterdata/classrules.h"

#include "core/datafunctions.h"
#include "platform/database.h"

namespace masterdata {

namespace {

// Entries are looked up by the numeric value of ClassKind. Their order (product class, product
// subclass, material, contact, customer) must therefore follow that enumeration.
const ClassKindInfo kInfos[] = {
    {QStringLiteral("cqproductclass"), QStringLiteral("FClassID"), QStringLiteral("电缆大类"),
     QStringLiteral("大类名称:"), QStringLiteral("必须输入【大类名称】！"),
     QStringLiteral("【大类名称】已经使用，请重新输入！")},
    {QStringLiteral("cqproductclass"), QStringLiteral("FClassID"), QStringLiteral("电缆分类"),
     QStringLiteral("电缆分类:"), QStringLiteral("必须输入【电缆分类】！"),
     QStringLiteral("【电缆分类】已经使用，请重新输入！")},
    {QStringLiteral("cqmaterial"), QStringLiteral("FItemID"), QStringLiteral("原材料分类"),
     QStringLiteral("分类名称:"), QStringLiteral("必须输入【分类名称】！"),
     QStringLiteral("【分类名称】已经使用，请重新输入！")},
    {QStringLiteral("piperlink"), QStringLiteral("FItemID"), QStringLiteral("联系人分类"),
     QStringLiteral("分类名称:"), QStringLiteral("必须输入【分类名称】！"),
     QStringLiteral("【分类名称】已经使用，请重新输入！")},
    {QStringLiteral("picuslink"), QStringLiteral("FItemID"), QStringLiteral("客户分类"),
     QStringLiteral("分类名称:"), QStringLiteral("必须输入【分类名称】！"),
     QStringLiteral("【分类名称】已经使用，请重新输入！")},
};

bool isSubclass(ClassKind kind) {
    return kind == ClassKind::ProductSubclass;
}

}  // namespace

const ClassKindInfo& classKindInfo(ClassKind kind) {
    return kInfos[static_cast<int>(kind)];
}

bool classNameUsed(ClassKind kind, const QString& name, const QString& excludeId) {
    const ClassKindInfo& info = classKindInfo(kind);
    // Table and key names come from the fixed table above, never from input.
    QString sql = QStringLiteral("select FName from %1 where %2 and FName = ? COLLATE NOCASE")
                      .arg(info.table,
                           isSubclass(kind) ? QStringLiteral("FParentID<>0")
                                            : QStringLiteral("FParentID=0"));
    QVariantList params{name};
    // When renaming, the record's own row is left out, so keeping its current name passes.
    if (!excludeId.isEmpty()) {
        sql += QStringLiteral(" and %1<>?").arg(info.keyColumn);
        params << excludeId.toLongLong();
    }
    QSqlQuery q = platform::Database::instance().query(sql, params);
    // SQL matches case-insensitively, but only an exact match counts. For example, "abc" against a
    // stored "ABC" is treated as unused.
    while (q.next())
        if (q.value(0).toString() == name)
            return true;
    return false;
}

ClassSaveResult saveClass(const ClassSave& request, int* newId) {
    const ClassKindInfo& info = classKindInfo(request.kind);
    const QString name = core::TrimKey(request.name);
    // The name is checked after TrimKey. It is refused if empty, then if a subclass has a negative
    // parentId, then if the name is already used. The first failure is returned.
    if (name.isEmpty())
        return ClassSaveResult::EmptyName;
    if (isSubclass(request.kind) && request.parentId < 0)
        return ClassSaveResult::NoParent;
    if (classNameUsed(request.kind, name, request.addMode ? QString() : request.recordId))
        return ClassSaveResult::NameUsed;

    platform::Database& db = platform::Database::instance();
    platform::Transaction tx(db);
    int id = 0;
    if (request.addMode) {
        const int parent = isSubclass(request.kind) ? request.parentId : 0;
        // The new key is taken with GetNextId over the key column. FIndex is taken with GetNextId
        // over the rows with the same FParentID, which is 0 for top classes.
        id = core::GetNextId(info.table, info.keyColumn, QString()).toInt();
        const int index =
            core::GetNextId(info.table, QStringLiteral("FIndex"), QStringLiteral("where FParentID=?"),
                            {parent})
                .toInt();
        db.execute(QStringLiteral("insert into %1(%2,FParentID,FName,FHide,FIndex) values(?,?,?,0,?)")
                       .arg(info.table, info.keyColumn),
                   {id, parent, name, index});
    } else {
        id = request.recordId.toInt();
        // Renaming a subclass also moves it under request.parentId.
        if (isSubclass(request.kind))
            db.execute(QStringLiteral("update cqproductclass set FName=?, FParentID=? where FClassID=?"),
                       {name, request.parentId, id});
        else
            db.execute(QStringLiteral("update %1 set FName=? where %2=?").arg(info.table, info.keyColumn),
                       {name, id});
    }
    tx.commit();
    // The id is reported only after commit, and only when the caller passes a pointer.
    if (newId)
        *newId = id;
    return ClassSaveResult::Saved;
}

QString classSaveMessage(ClassKind kind, ClassSaveResult result) {
    const ClassKindInfo& info = classKindInfo(kind);
    switch (result) {
    case ClassSaveResult::EmptyName:
        return info.emptyNameMessage;
    case ClassSaveResult::NoParent:
        return kChooseTopClassMessage;
    case ClassSaveResult::NameUsed:
        return info.usedNameMessage;
    case ClassSaveResult::Saved:
        break;
    }
    // Saved, the only remaining case, has no message, so an empty string is returned.
    return {};
}

}  // namespace masterdata
