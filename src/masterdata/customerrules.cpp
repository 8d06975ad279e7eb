/*
 * Describes the customer (picuslink) and contact (piperlink) list windows and item dialogs, and
 * reads and writes one item row. Class rows and item rows share one table: item rows have a
 * nonzero FParentID and class rows have FParentID 0. Each kind is built once inside a
 * function-local static and returned by reference, so the windows and dialogs can keep that
 * reference. The order of an ItemKind's fields sets the column order of every SELECT, INSERT and
 * UPDATE here, so loaded and saved values line up by index with kind.fields.
 */
#include "masterdata/customerrules.h"

#include "core/classtrees.h"
#include "core/datafunctions.h"
#include "platform/database.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace masterdata {

namespace {

// Settings shared by both tables. Items are the rows with a nonzero FParentID and fhide 0, grouped
// under their class by FParentID. Classes are ordered by findex and search results by key. The
// grid key and the table take the same name.
ListKind classItemKind(const QString& table, void (*loader)(QTreeWidget*)) {
    ListKind k;
    k.gridKey = k.table = table;
    k.keyColumn = QStringLiteral("FItemID");
    k.loadTree = loader;
    k.itemFilter = QStringLiteral("FParentID<>0 AND fhide=0");
    k.classColumn = QStringLiteral("FParentID");
    k.classOrder = QStringLiteral("findex asc");
    k.searchOrder = QStringLiteral("FItemID asc");
    return k;
}

// The label is decoded as UTF-8 so the Chinese literals keep their characters. The column is taken
// as Latin-1, which is enough for these ASCII column names.
ItemField field(const char* column, const char* label, int page, int side, int row,
                FieldEditor editor = FieldEditor::Line, QStringList items = {}) {
    return {QLatin1String(column), QString::fromUtf8(label), page, side, row, editor, std::move(items)};
}

}  // namespace

// Built on the first call only. The %1 in the question and refusal texts is left for the caller to
// fill with a name.
const ListKind& customerListKind() {
    static const ListKind kind = [] {
        ListKind k = classItemKind(QStringLiteral("picuslink"), &core::LoadCustomerClassTree);
        k.classKind = ClassKind::CustomerClass;
        k.sheetName = QStringLiteral("客户清单");
        // The columns that the search box's terms are looked for in; the hint tells the user to
        // separate several terms with spaces.
        k.searchColumns = {QStringLiteral("fname"), QStringLiteral("fphone"), QStringLiteral("ffax"),
                           QStringLiteral("flinkerphone")};
        ListTexts& t = k.texts;
        t.caption = QStringLiteral("客户资料");
        t.title = QStringLiteral("  管理客户资料");
        t.gridTitle = QStringLiteral("   客户名单列表");
        t.searchHint = QStringLiteral("可输入: 名称或电话. 如果有多个条件, 请使用空格分隔.");
        t.addClassHint = QStringLiteral("新增客户分类");
        t.editClassHint = QStringLiteral("编辑客户分类");
        t.deleteClassHint = QStringLiteral("删除客户分类");
        t.addItemHint = QStringLiteral("新增客户");
        t.deleteItemHint = QStringLiteral("删除客户");
        t.classDeleteQuestion = QStringLiteral("确实要删除客户分类【%1】吗？");
        t.classDeleteRefusal = QStringLiteral("客户分类【%1】下存在客户名单，不能删除此客户分类！");
        t.itemDeleteQuestion = QStringLiteral("确实要删除客户【%1】吗？");
        return k;
    }();
    return kind;
}

const ListKind& contactListKind() {
    static const ListKind kind = [] {
        ListKind k = classItemKind(QStringLiteral("piperlink"), &core::LoadContactClassTree);
        k.classKind = ClassKind::ContactClass;
        k.sheetName = QStringLiteral("联系人清单");
        k.searchColumns = {QStringLiteral("fname"), QStringLiteral("ffamilyphone"),
                           QStringLiteral("fxiaolingtong"), QStringLiteral("fmobile")};
        ListTexts& t = k.texts;
        t.caption = QStringLiteral("联系人资料");
        t.title = QStringLiteral("  管理联系人资料");
        t.gridTitle = QStringLiteral("   联系人名单列表");
        t.searchHint = QStringLiteral("可输入: 姓名或电话. 如果有多个条件, 请使用空格分隔.");
        t.addClassHint = QStringLiteral("新增联系人分类");
        t.editClassHint = QStringLiteral("编辑联系人分类");
        t.deleteClassHint = QStringLiteral("删除联系人分类");
        t.addItemHint = QStringLiteral("新增联系人");
        t.deleteItemHint = QStringLiteral("删除联系人");
        t.classDeleteQuestion = QStringLiteral("确实要删除联系人分类【%1】吗？");
        t.classDeleteRefusal = QStringLiteral("联系人分类【%1】下存在联系人名单，不能删除此联系人分类！");
        t.itemDeleteQuestion = QStringLiteral("确实要删除联系人【%1】吗？");
        return k;
    }();
    return kind;
}

// The fields are listed in statement order, not screen order; page, side and row place each
// control. For example fname is page 0, left column, row 0, while fgroup heads the right column.
// groupsInUse makes the group combo offer existing groups.
const ItemKind& customerItemKind() {
    static const ItemKind kind = [] {
        ItemKind k;
        k.table = QStringLiteral("picuslink");
        k.caption = QStringLiteral("客户资料");
        k.nameMessage = QStringLiteral("请输入【客户名称】。");
        k.pages = {QStringLiteral("基本信息"), QStringLiteral("详细资料"), QStringLiteral("  注    释  ")};
        k.groupsInUse = true;
        k.fields = {
            field("fgroup", "分组:", 0, 1, 0, FieldEditor::Combo),
            field("fname", "客户名称:", 0, 0, 0),
            field("faddress", "地        址:", 0, 0, 5),
            field("fpostcode", "邮编:", 0, 1, 4),
            field("fphone", "电        话:", 0, 0, 1),
            field("ffax", "传        真:", 0, 0, 2),
            field("fcity", "城市:", 0, 1, 3),
            field("fprovince", "省份:", 0, 1, 2),
            field("fcountry", "国家:", 0, 1, 1),
            field("flinker", "联  系  人:", 0, 0, 3),
            field("flinkerphone", "联系电话:", 0, 0, 4),
            field("ffaren", "法        人:", 1, 0, 0),
            field("fyingyezhizhao", "营业执照:", 1, 0, 2),
            field("fkaihuhang", "开  户  行:", 1, 0, 1),
            field("fzhanghao", "帐号:", 1, 0, 3),
            field("fshuihao", "税号:", 1, 0, 4),
            field("femail", "邮件:", 1, 0, 6),
            field("femployees", "员工人数:", 1, 1, 0),
            field("fregamount", "注册资本:", 1, 1, 1),
            field("fannualsale", "年营业额:", 1, 1, 2),
            field("fhangye", "行业:", 1, 1, 3),
            field("ffirstdate", "初次交易日期:", 1, 1, 5),
            field("fiso", "ISO编号:", 1, 1, 4),
            field("fhttp", "网址:", 1, 0, 5),
            field("fmemo", "注释 (回车:Ctrl+Enter)", 2, 0, 0, FieldEditor::Memo),
        };
        return k;
    }();
    return kind;
}

// Only fsex has fixed combo choices; the other combos start empty. memoTakesTab and centred are
// set only for contacts.
const ItemKind& contactItemKind() {
    static const ItemKind kind = [] {
        ItemKind k;
        k.table = QStringLiteral("piperlink");
        k.caption = QStringLiteral("联系人资料");
        k.nameMessage = QStringLiteral("请输入【姓名】。");
        k.pages = {QStringLiteral("基本信息"), QStringLiteral("工作信息"), QStringLiteral("私人信息"),
                   QStringLiteral("  注    释  ")};
        k.memoTakesTab = true;
        k.centred = true;
        k.fields = {
            field("fgroup", "联系人分组:", 0, 0, 0, FieldEditor::Combo),
            field("fname", "姓名:", 0, 0, 1),
            field("fchenghu", "称呼:", 0, 0, 2, FieldEditor::Combo),
            field("fsex", "性别:", 0, 0, 3, FieldEditor::Combo, {QStringLiteral("男"), QStringLiteral("女")}),
            field("fnickname", "昵称:", 0, 0, 4),
            field("fprovince", "省份:", 0, 0, 5, FieldEditor::Combo),
            field("fcity", "城市:", 0, 0, 6, FieldEditor::Combo),
            field("faddress", "住址:", 0, 1, 0),
            field("fpostcode", "邮编:", 0, 1, 1),
            field("ffamilyphone", "住 宅  电 话:", 0, 1, 2),
            field("fxiaolingtong", "小灵通:", 0, 1, 3),
            field("fmobile", "手机:", 0, 1, 4),
            field("fblog", "博客:", 0, 1, 5),
            field("fperhttp", "网址:", 0, 1, 6),
            field("fcompany", "公司:", 1, 0, 0),
            field("fdepartment", "部门:", 1, 0, 1),
            field("fduty", "职位:", 1, 0, 2),
            field("fofficephone", "电话:", 1, 0, 3),
            field("fofficefax", "传真:", 1, 1, 0),
            field("fhttp", "网址:", 1, 1, 1),
            field("fcompanyaddress", "地址:", 1, 1, 2),
            field("fpeiou", "配偶:", 2, 0, 0),
            field("fbirthday", "生日:", 2, 0, 1),
            field("fchengyuan", "成员:", 2, 0, 2),
            field("fmemory", "纪念日:", 2, 0, 3),
            field("ffirstdate", "初次相识日:", 2, 0, 4),
            field("faihao", "爱好:", 2, 1, 0),
            field("ftechang", "特长:", 2, 1, 1),
            field("femail", "邮件:", 2, 1, 2),
            field("fqq", "ＱＱ:", 2, 1, 3),
            field("fmsn", "MSN:", 2, 1, 4),
            field("fmemo", "注释 (回车:Ctrl+Enter)", 3, 0, 0, FieldEditor::Memo),
        };
        return k;
    }();
    return kind;
}

// A linear scan over the fields, so the first field with that column wins.
int fieldIndex(const ItemKind& kind, const QString& column) {
    for (int i = 0; i < kind.fields.size(); ++i)
        if (kind.fields[i].column == column)
            return i;
    return -1;
}

namespace {
// Shared by loadItem and saveItem so that the column lists of both match the value positions.
QStringList columnNames(const ItemKind& kind) {
    QStringList names;
    for (const ItemField& f : kind.fields)
        names << f.column;
    return names;
}
}  // namespace

// FParentID<>0 keeps class rows out, so a class key yields an empty list. Value i is read for
// field i because the SELECT names the columns in field order. Only the first row is read.
QStringList loadItem(const ItemKind& kind, int itemId) {
    // Table and columns are the kind's own fixed names.
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE FItemID=? AND FParentID<>0")
            .arg(columnNames(kind).join(QLatin1Char(',')), kind.table),
        {itemId});
    QStringList values;
    if (!q.next())
        return values;
    for (int i = 0; i < kind.fields.size(); ++i)
        values << core::VariantText(q.value(i));
    return values;
}

// Yields 0 when no item row matches, which editItem uses to fall back to the tree's class.
int itemClass(const ItemKind& kind, int itemId) {
    return platform::Database::instance()
        .scalar(QStringLiteral("SELECT FParentID FROM %1 WHERE FItemID=? AND FParentID<>0").arg(kind.table),
                {itemId})
        .toInt();
}

// Builds one value per field, writes inside a single transaction, and commits only at the end. Any
// throw before commit skips the commit.
ItemSaveResult saveItem(const ItemKind& kind, const ItemSave& request, int* newId) {
    const int nameAt = fieldIndex(kind, QStringLiteral("fname"));
    QVariantList values;
    for (int i = 0; i < kind.fields.size(); ++i) {
        // Fields without a typed value get empty text. A name made only of spaces trims to empty
        // and is refused below.
        const QString text = i < request.values.size() ? core::TrimKey(request.values[i]) : QString();
        values << (text.isEmpty() ? QStringLiteral("") : text);  // an empty text, never NULL
    }
    if (values[nameAt].toString().isEmpty())
        return ItemSaveResult::EmptyName;

    const QStringList columns = columnNames(kind);
    platform::Database& db = platform::Database::instance();
    platform::Transaction tx(db);
    if (request.addMode) {
        // The next FIndex within the new item's class.
        const int index = core::GetNextId(kind.table, QStringLiteral("FIndex"), QStringLiteral("where FParentID=?"),
                                          {request.classId})
                              .toInt();
        QVariantList params{request.classId};
        // Parameter order follows the INSERT column list: class, the fields, then fadddate, FHide
        // 0 and FIndex.
        params << values;
        params << QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) << 0 << index;
        // One mark per parameter. For a customer, 1 class + 25 fields + 3 extras = 29 parameters,
        // so 28 "?," plus a final "?".
        const QString marks = QStringLiteral("?,").repeated(int(params.size()) - 1) + QLatin1Char('?');
        db.execute(QStringLiteral("INSERT INTO %1(FParentID,%2,fadddate,FHide,FIndex) VALUES(%3)")
                       .arg(kind.table, columns.join(QLatin1Char(',')), marks),
                   params);
        if (newId)
            *newId = db.scalar(QStringLiteral("SELECT MAX(FItemID) FROM %1").arg(kind.table)).toInt();
    } else {
        // FParentID comes first, so the parameters run: class, the field values, then recordId for
        // the WHERE.
        QStringList sets{QStringLiteral("FParentID=?")};
        for (const QString& c : columns)
            sets << c + QStringLiteral("=?");
        QVariantList params{request.classId};
        params << values << request.recordId;
        const int changed = db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE FItemID=? AND FParentID<>0")
                                           .arg(kind.table, sets.join(QLatin1Char(','))),
                                       params);
        // Zero changed rows means the item is gone or has become a class row; throwing here skips
        // the commit.
        if (changed == 0)
            throw platform::SqlError(QStringLiteral("该记录已经不存在，未能保存。"));
        if (newId)
            *newId = request.recordId;
    }
    tx.commit();
    return ItemSaveResult::Saved;
}

// DISTINCT can still return both NULL and '', which VariantText shows as the same empty text, so
// the set keeps one of them. There is no FParentID filter, so class rows' groups are included.
QStringList customerGroups() {
    QStringList groups;
    QSet<QString> seen;
    QSqlQuery q = platform::Database::instance().query(
        QStringLiteral("SELECT DISTINCT fgroup FROM picuslink WHERE fhide=0"));
    while (q.next()) {
        const QString g = core::VariantText(q.value(0));
        if (!seen.contains(g)) {  // NULL and '' both show as one empty entry
            seen.insert(g);
            groups << g;
        }
    }
    return groups;
}

}  // namespace masterdata
