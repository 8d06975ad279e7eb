#pragma once
// Customers (picuslink) and contacts (piperlink): what their list windows
// list and search, the fields of their dialogs, and reading and writing one
// item row. GUI-free; the windows (customerwindows.h) and the dialogs
// (itemdialog.h) show what these return.
#include "masterdata/listkind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace masterdata {

const ListKind& customerListKind();
const ListKind& contactListKind();

enum class FieldEditor { Line, Combo, Memo };

// One control of an item dialog, named after its column.
struct ItemField {
    QString column;
    QString label;
    int page = 0;        // index into ItemKind::pages
    int side = 0;        // 0 left, 1 right column of the page
    int row = 0;         // place within its column, top first
    FieldEditor editor = FieldEditor::Line;
    QStringList items;   // fixed choices of a combo box (free text allowed)
};

struct ItemKind {
    QString table;
    QString caption;
    QString nameMessage;  // refusal of an empty name
    QStringList pages;
    QList<ItemField> fields;  // in the order of the insert and update statements
    bool groupsInUse = false;  // the group box offers the groups of the table
    bool memoTakesTab = false;
    bool centred = false;
};

const ItemKind& customerItemKind();
const ItemKind& contactItemKind();

// The index of a column among the kind's fields, -1 when none.
int fieldIndex(const ItemKind& kind, const QString& column);

// The stored texts of one item row in field order (NULL as empty); empty
// when the row does not exist or is a class row.
QStringList loadItem(const ItemKind& kind, int itemId);

// The class an item row belongs to (its FParentID), 0 when there is no such item.
int itemClass(const ItemKind& kind, int itemId);

struct ItemSave {
    bool addMode = true;
    int recordId = 0;     // the item edited
    int classId = 0;      // the class of a new item, or written into the edited one
    QStringList values;   // in field order, as typed; trimmed here
};

enum class ItemSaveResult { Saved, EmptyName };

// Adds the item (the database gives the key; FIndex is the largest of its
// class plus one; fadddate today as yyyy-MM-dd; fhide 0) or rewrites the
// class and every field of the edited one, keeping its key, fadddate, fhide
// and FIndex. Texts are stored trimmed and otherwise verbatim. No duplicate
// test: two items may share a name. Throws SqlError (nothing written) when
// the edited item no longer exists.
ItemSaveResult saveItem(const ItemKind& kind, const ItemSave& request, int* newId = nullptr);

// The groups of the customer table's shown rows (class rows included), each
// once, in the order the database returns them.
QStringList customerGroups();

}  // namespace masterdata
