#pragma once
// Checking, loading and writing one product of cqproduct. GUI-free; the
// product dialog calls it. Prices and weight are kept as the texts typed.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace masterdata {

// One product as its edit boxes hold it.
struct ProductFields {
    QString name;
    QString xinghao;  // model
    QString guige;    // specification
    QString bianma;   // code
    QString unit;
    QString weight;
    QString factoryPrice;
    QString hongbenPrice;  // list price
    std::array<QString, 5> salePrices;

    ProductFields trimmed() const;
};

// The edit a refusal points at.
enum class ProductField {
    Name, Xinghao, Guige, Bianma, Unit, Weight, FactoryPrice, HongbenPrice,
    SalePrice1, SalePrice2, SalePrice3, SalePrice4, SalePrice5,
};

struct ProductRefusal {
    ProductField field;
    QString message;
};

// Required texts (name, model, specification, unit), then the numbers (weight, factory
// price, list price, sale prices 1 to 5): the first failure, in that order.
// An empty number passes; anything else must be a plain number.
std::optional<ProductRefusal> checkProductFields(const ProductFields& fields);

// Whether model + specification, joined as one text and compared without regard to
// letter case, is what another product (not excludeId, when set) carries.
bool productModelSpecUsed(const QString& xinghao, const QString& guige,
                          const QString& excludeId = {});

// What the duplicate setting ("产品重复处理方式") asks for when model + specification
// is already used: "1" refuse, "2" ask, anything else no test.
enum class DuplicateAction { None, Refuse, Ask };
DuplicateAction duplicateAction(const QString& mode, bool used);

inline const QString kDuplicateRefusedMessage = QStringLiteral(
    "【型号规格】已经使用，系统不允许有重复的型号规格存在，请重新输入！");
inline const QString kDuplicateQuestion = QStringLiteral("【型号规格】已经使用，是否继续保存？");

// Adds the product under classId (key and FIndex in the class: largest plus
// one, in one transaction); returns its FModelID. Values are trimmed.
int insertProduct(int classId, const ProductFields& fields);
// Rewrites the texts of a product; class, hidden flag and order stay.
void updateProduct(int modelId, const ProductFields& fields);
// The product's texts; nullopt when there is no such product.
std::optional<ProductFields> loadProduct(int modelId);

// The unit names of cqunit in key order.
QStringList productUnitNames();

}  // namespace masterdata
