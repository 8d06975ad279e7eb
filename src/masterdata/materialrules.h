#pragma once
// Raw materials (the item rows of cqmaterial) and their price log: what the
// price window lists, one material's dialog fields, the in-grid price change
// with its log row, the delete guard and the log itself. GUI-free; the
// windows (materialwindow.h, materialdialog.h, changepricewindow.h) call it.
#include "masterdata/listkind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace masterdata {

const ListKind& materialListKind();

// Grid columns the price window relies on (grid settings of cqmaterial).
enum MaterialColumn { MaterialKeyColumn = 1, MaterialNameColumn = 3, MaterialPriceColumn = 4 };
// The last column the read-only rule names; later ones are read-only too.
inline constexpr int kMaterialLastColumn = 8;
inline constexpr int kReadOnlyCellTColor = 15000804;  // RGB(228,228,228)
inline const QString kPriceHint = QStringLiteral("直接输入单价，输入完毕，回车确认");

// ---- the dialog

struct MaterialFields {
    QString name;     // FName, the short name
    QString price;    // FPrice as typed
    QString unit;
    QString engName;
    QString midu;     // density, free text
    QString allName;
    QString memo;
};

enum class MaterialField { Name, Price, Unit, Class };

struct MaterialRefusal {
    MaterialField field;
    QString message;
};

struct MaterialSave {
    bool addMode = true;
    int recordId = 0;    // the material edited
    int classId = -1;    // the class chosen in the dialog's tree, -1 for none
    MaterialFields fields;  // as typed; trimmed here
};

// Checks in the dialog's order (name, price, unit, class, a short name used
// by another material of any class, compared exactly over every material
// the database finds) and writes the row: adding takes the largest key of the
// whole table plus one and the largest FIndex of the class plus one, inside
// one transaction; editing rewrites every field and the class, keeping key,
// FIndex and the hidden flag. Texts are stored trimmed and otherwise verbatim,
// the price as a number. No price log: only the price window logs.
std::optional<MaterialRefusal> saveMaterial(const MaterialSave& request, int* newId = nullptr);

// The stored fields of one material (the price as the grids show it), or
// nullopt when there is no such material.
std::optional<MaterialFields> loadMaterial(int itemId);
// The class of a material (FParentID), 0 when there is no such material.
int materialClass(int itemId);

// ---- the price window

enum class PriceChangeResult {
    Changed,    // the new price and its log row are written
    Unchanged,  // the same number as stored: nothing written
    Refused,    // empty or below 0: nothing written
    NotANumber, // nothing written
    NoMaterial, // the material is gone: nothing written
};

struct PriceChange {
    PriceChangeResult result = PriceChangeResult::Refused;
    QString oldPrice;  // the stored price as text, shown again when not changed
    double newPrice = 0;
};

// The price typed into the grid for a material: when it is a number of 0 or
// more and differs from the stored one, the price and a log row (next key,
// time "yyyy-MM-dd HH:mm:ss", user, the material's stored name, the old price
// as text, the typed text) are written in one transaction.
PriceChange changeMaterialPrice(int itemId, const QString& typed, const QString& user,
                                const QDateTime& when = QDateTime::currentDateTime());

// Deletes a material no product uses: refused (false, nothing deleted) when
// cqrelate or the consumption table cqconsume names it. One transaction.
bool deleteMaterialIfUnused(int itemId);

inline const QString kMaterialDeleteQuestion = QStringLiteral("确实要删除原材料【%1】吗？");
inline const QString kMaterialInUseMessage = QStringLiteral("原材料【%1】已经被产品调用，不能删除此原材料！");

// ---- the price log

// The log newest first: finterid, ftime, fmatname, foldprice, fnewprice,
// fuser, each trimmed.
QList<QStringList> changeLogRows();
// Empties the log.
void clearChangeLog();

}  // namespace masterdata
