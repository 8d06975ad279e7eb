#pragma once
// What a list window lists, as data: the grid, the table, its classes and
// its search, with the statements built from it. GUI-free apart from the tree
// loader it names; the list-window frame (listwindow.h) runs on it and the
// tests drive the statements directly.
#include "core/boundsql.h"
#include "masterdata/classrules.h"

#include <QString>
#include <QStringList>
#include <functional>

class QTreeWidget;

namespace masterdata {

using core::BoundSql;

// The window's texts. Message texts hold "%1" where the name goes.
struct ListTexts {
    QString caption;          // window title
    QString title;            // bold title bar above everything
    QString gridTitle;        // title above the grid
    QString searchHint;       // tool tip of the search box; empty: no search box
    QString addClassHint, editClassHint, deleteClassHint;
    QString addItemHint, deleteItemHint;
    QString classDeleteQuestion;  // "确实要删除客户分类【%1】吗？"
    QString classDeleteRefusal;   // "客户分类【%1】下存在客户名单，不能删除此客户分类！"
    QString itemDeleteQuestion;   // "确实要删除客户【%1】吗？"
};

struct ListKind {
    QString gridKey;    // picxGridsetting key of the grid
    QString table;      // the table listed
    QString keyColumn;  // the items' key: grid column 1 holds it
    ClassKind classKind = ClassKind::CustomerClass;  // class rows and their dialog
    std::function<void(QTreeWidget*)> loadTree;       // fills the class tree
    QString sheetName;  // sheet of the grid export

    // The statements: "<select> WHERE <itemFilter> AND <classColumn>=? ORDER BY
    // <classOrder>" lists a class, "<select> WHERE <itemFilter> AND <search
    // condition> ORDER BY <searchOrder>" searches every class.
    QString itemFilter;  // the items that are shown (class rows and hidden rows left out)
    QString classColumn;
    QString classOrder;
    QStringList searchColumns;  // empty: the window has no search
    QString searchOrder;

    ListTexts texts;
};

// "SELECT <grid columns> FROM <table>" from the grid settings of the kind.
QString listSelectSql(const ListKind& kind);

// The shown items of one class. selectSql defaults to listSelectSql(kind).
BoundSql classListQuery(const ListKind& kind, int classId, const QString& selectSql = {});

// The search over every class (core/searchcondition.h); an empty sql when
// the text holds no term. Throws core::SearchTextTooLong above the bound.
BoundSql searchListQuery(const ListKind& kind, const QString& text, const QString& selectSql = {});

// Class/item tables (FParentID 0 marks a class): deletes the class row when
// no item names it, hidden items counted too; false, and nothing deleted,
// when one does. Count and delete run in one transaction.
bool deleteClassIfEmpty(const ListKind& kind, int classId);
// Whether any item names the class, hidden ones included.
bool classHasItems(const ListKind& kind, int classId);

// Deletes one item row by its key. Nothing else is touched: documents name
// customers and products by text.
void deleteListItem(const ListKind& kind, int key);

// A message text of the kind with the name put in.
QString listMessage(const QString& text, const QString& name);

}  // namespace masterdata
