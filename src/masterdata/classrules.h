#pragma once
// Adding and renaming the class rows of the class/item tables: the two levels
// of product classes and the material, contact and customer classes. GUI-free;
// the class dialogs call it and show the refusal texts it hands back.
#include <QString>

namespace masterdata {

enum class ClassKind {
    ProductClass,     // top product class (电缆大类), cqproductclass
    ProductSubclass,  // second-level product class (电缆分类), cqproductclass
    MaterialClass,    // cqmaterial
    ContactClass,     // piperlink
    CustomerClass,    // picuslink
};

struct ClassKindInfo {
    QString table;
    QString keyColumn;
    QString caption;
    QString label;
    QString emptyNameMessage;
    QString usedNameMessage;
};

const ClassKindInfo& classKindInfo(ClassKind kind);

inline const QString kChooseTopClassMessage = QStringLiteral("必须选择【电缆大类】！");

// Whether another row of the name's scope carries exactly this name. The scope
// is the class rows (FParentID 0) of the kind's table, or for subclasses every
// product class with a parent, across all top classes. excludeId (when set)
// is the row being renamed. Every row that the database matches (case-blind)
// is compared, so a name differing only in letter case is accepted while an
// exact duplicate is refused even when case variants exist.
bool classNameUsed(ClassKind kind, const QString& name, const QString& excludeId = {});

struct ClassSave {
    ClassKind kind = ClassKind::ProductClass;
    bool addMode = true;
    QString recordId;   // row being renamed (editing)
    QString name;       // as typed; trimmed here
    int parentId = -1;  // subclasses: the chosen top class, -1 when none chosen
};

enum class ClassSaveResult { Saved, EmptyName, NoParent, NameUsed };

// Checks in the dialog's order (name, parent, uniqueness) and writes the row:
// adding takes the largest key plus one and the largest FIndex among the
// siblings plus one, inside one transaction; editing changes the name (and a
// subclass's parent) only. Names are stored as typed, quotes included.
// Returns the key written (added or renamed) through newId when saved.
ClassSaveResult saveClass(const ClassSave& request, int* newId = nullptr);

// The text shown for a refusal of saveClass (empty for Saved).
QString classSaveMessage(ClassKind kind, ClassSaveResult result);

}  // namespace masterdata
