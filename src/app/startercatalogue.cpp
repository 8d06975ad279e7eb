// The starter catalogue. Material consumption is worked out from each cable's
// construction (conductor section and cores, insulation and sheath thickness
// of the usual standards, densities), so weights and structure costs hang
// together: masses in kg per km, material prices in yuan per kg.
#include "app/startercatalogue.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <cmath>

#include "platform/database.h"

namespace app {

namespace {

constexpr double kPi = 3.14159265358979;

// Material keys in cqmaterial.
enum Material {
    kCopper = 6,
    kAluminium,
    kPvcInsulation,
    kXlpe,
    kPvcSheath,
    kSteelTape,
    kBraidCopper,
    kFiller,
    kWrapTape,
};

struct MaterialRow {
    int id;
    int parent;
    const char* name;
    const char* fullName;
    const char* english;
    // Stored as text because FMidu is a text column. consumptionOf never reads these and repeats
    // the same figures as literals (8.89, 2.70, 1.45, 0.92, 1.50, 0.91, 0.50, 7.85), so a change
    // must be made in both places.
    const char* density;  // g/cm3
    double price;         // yuan per kg
    const char* memo;
};

const MaterialRow kMaterials[] = {
    {1, 0, "导体材料", "", "", "", 0, ""},
    {2, 0, "绝缘材料", "", "", "", 0, ""},
    {3, 0, "护套材料", "", "", "", 0, ""},
    {4, 0, "铠装屏蔽材料", "", "", "", 0, ""},
    {5, 0, "辅助材料", "", "", "", 0, ""},
    {kCopper, 1, "电工铜", "电工用无氧铜杆(拉丝退火)", "Copper", "8.89", 72.5, "导体用"},
    {kAluminium, 1, "电工铝", "电工用铝杆", "Aluminium", "2.70", 20.6, "导体用"},
    {kPvcInsulation, 2, "PVC绝缘料", "聚氯乙烯绝缘料(70℃)", "PVC", "1.45", 9.2, ""},
    {kXlpe, 2, "XLPE绝缘料", "硅烷交联聚乙烯绝缘料", "XLPE", "0.92", 13.5, "0.6/1kV电力电缆用"},
    {kPvcSheath, 3, "PVC护套料", "聚氯乙烯护套料(ST2)", "PVC", "1.50", 8.6, "内衬层、外护套用"},
    {kSteelTape, 4, "镀锌钢带", "镀锌钢带(铠装用)", "Steel tape", "7.85", 6.8, ""},
    {kBraidCopper, 4, "屏蔽铜丝", "软圆铜丝(编织屏蔽用)", "Copper wire", "8.89", 75.0, ""},
    {kFiller, 5, "PP填充绳", "聚丙烯网状填充绳", "PP filler", "0.91", 8.0, ""},
    {kWrapTape, 5, "无纺布包带", "无纺布绕包带", "Non-woven tape", "0.50", 15.0, ""},
};

// Reads kMaterials, not the database, so prices edited in cqmaterial do not move starter costs; an
// unknown key prices at 0.
double priceOf(int material) {
    for (const MaterialRow& m : kMaterials)
        if (m.id == material)
            return m.price;
    return 0;
}

enum Conductor { Solid, Stranded, Flexible };
enum Insulation { PvcWire, PvcPower, PvcControl, Xlpe };

// Each entry of sections, written as "count*section" groups joined by '+', becomes one cqproduct
// row with its own consumption lines.
struct Model {
    const char* model;
    const char* name;
    int classId;
    bool aluminium;
    Conductor conductor;
    Insulation insulation;
    bool sheath;
    bool flat;
    bool filled;  // filler and wrapping tape under the sheath
    bool armour;  // inner sheath and two steel tapes
    bool braid;   // copper wire braid screen
    const char* standard;
    QVector<const char*> sections;
};

// FModelID counts from 1 in the order of this array and of each sections list. Reordering or
// inserting entries therefore renumbers every later product and its CP code, and classId must name
// a leaf of kClasses.
const Model kModels[] = {
    {"BV", "铜芯聚氯乙烯绝缘电线", 4, false, Solid, PvcWire, false, false, false, false, false,
     "GB/T 5023-2008", {"1*1.5", "1*2.5", "1*4", "1*6", "1*10", "1*16"}},
    {"BVR", "铜芯聚氯乙烯绝缘软电线", 4, false, Flexible, PvcWire, false, false, false, false, false,
     "GB/T 5023-2008", {"1*1.5", "1*2.5", "1*4", "1*6", "1*10"}},
    {"BLV", "铝芯聚氯乙烯绝缘电线", 4, true, Solid, PvcWire, false, false, false, false, false,
     "GB/T 5023-2008", {"1*2.5", "1*4", "1*6"}},
    {"RVV", "铜芯聚氯乙烯绝缘聚氯乙烯护套软电缆", 5, false, Flexible, PvcWire, true, false, false, false,
     false, "GB/T 5023-2008", {"2*0.75", "2*1.0", "3*1.5", "3*2.5", "4*1.5"}},
    {"BVVB", "铜芯聚氯乙烯绝缘聚氯乙烯护套平型电缆", 5, false, Solid, PvcWire, true, true, false, false,
     false, "GB/T 5023-2008", {"2*1.5", "2*2.5", "3*2.5"}},
    {"YJV", "铜芯交联聚乙烯绝缘聚氯乙烯护套电力电缆", 6, false, Stranded, Xlpe, true, false, true, false,
     false, "GB/T 12706-2020", {"3*25+1*16", "3*35+1*16", "3*50+1*25", "3*70+1*35", "3*95+1*50"}},
    {"YJV22", "铜芯交联聚乙烯绝缘钢带铠装聚氯乙烯护套电力电缆", 6, false, Stranded, Xlpe, true, false, true,
     true, false, "GB/T 12706-2020", {"3*70+1*35", "3*95+1*50", "3*120+1*70"}},
    {"VV", "铜芯聚氯乙烯绝缘聚氯乙烯护套电力电缆", 7, false, Stranded, PvcPower, true, false, true, false,
     false, "GB/T 12706-2020", {"3*6+1*4", "3*10+1*6", "3*16+1*10"}},
    {"KVV", "铜芯聚氯乙烯绝缘聚氯乙烯护套控制电缆", 8, false, Solid, PvcControl, true, false, true, false,
     false, "GB/T 9330-2020", {"4*1.5", "7*1.5", "10*1.5", "4*2.5", "7*2.5"}},
    {"KVVP", "铜芯聚氯乙烯绝缘编织屏蔽聚氯乙烯护套控制电缆", 9, false, Solid, PvcControl, true, false, true,
     false, true, "GB/T 9330-2020", {"4*1.5", "7*1.5", "10*1.5"}},
};

struct ClassRow {
    int id;
    int parent;
    const char* name;
};
const ClassRow kClasses[] = {
    {1, 0, "电线"},         {2, 0, "电力电缆"},         {3, 0, "控制电缆"},
    {4, 1, "布电线"},       {5, 1, "软电线及护套线"},   {6, 2, "交联电力电缆"},
    {7, 2, "聚氯乙烯电力电缆"}, {8, 3, "普通控制电缆"}, {9, 3, "屏蔽控制电缆"},
};

struct CoreGroup {
    int count;
    double section;  // mm2
};

// "3*25+1*16" gives {3, 25} and {1, 16}; a part without '*' or with an unreadable number yields 0
// for that value.
QVector<CoreGroup> parseSections(const QString& specification) {
    QVector<CoreGroup> out;
    for (const QString& part : specification.split(QLatin1Char('+'))) {
        const QStringList nx = part.split(QLatin1Char('*'));
        out.append({nx.value(0).toInt(), nx.value(1).toDouble()});
    }
    return out;
}

// Starts from the diameter of a solid round wire of that area and widens it for stranding: 2.5 mm²
// gives about 1.78 mm solid, 2.07 mm stranded and 2.16 mm flexible.
double conductorDiameter(double section, Conductor c) {
    const double solid = std::sqrt(4 * section / kPi);
    switch (c) {
    case Solid:
        return section > 10 ? solid * 1.16 : solid;  // large sizes are stranded anyway
    case Stranded:
        return solid * 1.16;
    case Flexible:
        return solid * 1.21;
    }
    return solid;
}

double insulationThickness(double section, Insulation ins) {
    switch (ins) {
    case PvcWire:
        return section <= 1.0 ? 0.6 : section <= 1.5 ? 0.7 : section <= 6 ? 0.8 : section <= 16 ? 1.0 : 1.2;
    case PvcControl:
        return section <= 1.5 ? 0.6 : 0.7;
    case PvcPower:
        return section <= 16 ? 1.0 : section <= 35 ? 1.2 : section <= 50 ? 1.4 : 1.6;
    case Xlpe:
        return section <= 16 ? 0.7 : section <= 35 ? 0.9 : section <= 50 ? 1.0 : section <= 95 ? 1.1 : 1.2;
    }
    return 1.0;
}

// Diameter over n laid-up round cores of diameter 1.
double layFactor(int n) {
    // Index 0 gives 0 for no cores; beyond 10 cores the square-root rule applies. A 3*25+1*16
    // cable counts 4 cores and uses 2.414.
    static const double k[] = {0, 1, 2, 2.155, 2.414, 2.701, 3.0, 3.0, 3.305, 3.613, 3.924};
    return n <= 10 ? k[n] : 1.155 * std::sqrt(double(n));
}

// kg per km of a tube of wall t over diameter d (mm, g/cm3).
double tubeMass(double d, double t, double density) {
    // The annulus area π/4·((d+2t)² − d²) reduces to π·t·(d+t) mm². One mm² over one km at 1 g/cm³
    // weighs one kg, so area times density is already kg per km.
    return kPi * t * (d + t) * density;
}

struct Consumption {
    int material;
    double kgPerKm;
};

QVector<Consumption> consumptionOf(const Model& m, const QString& specification) {
    double conductor = 0, insulation = 0, filler = 0, tape = 0, inner = 0, steel = 0, braid = 0, sheath = 0;
    const QVector<CoreGroup> groups = parseSections(specification);
    int cores = 0;
    double coreDiameter = 0;  // largest insulated core
    double coreArea = 0;      // sum of insulated core cross-sections
    // Worked for BV 1*2.5: conductor 1×2.5×8.89×1.0 ≈ 22.2 kg/km, insulation 0.8 mm over 1.78 mm
    // at 1.45 ≈ 9.4 kg/km, and an insulated core about 3.38 mm across.
    for (const CoreGroup& g : groups) {
        const double metalDensity = m.aluminium ? 2.70 : 8.89;
        const double layUp = m.conductor == Solid && g.section <= 10 ? 1.0 : 1.02;
        conductor += g.count * g.section * metalDensity * layUp;
        const double dc = conductorDiameter(g.section, m.conductor);
        const double ti = insulationThickness(g.section, m.insulation);
        const double density = m.insulation == Xlpe ? 0.92 : 1.45;
        insulation += g.count * tubeMass(dc, ti, density);
        const double di = dc + 2 * ti;
        coreDiameter = std::max(coreDiameter, di);
        coreArea += g.count * kPi * di * di / 4;
        cores += g.count;
    }
    double d = coreDiameter;  // diameter (or, flat, width and height) reached so far
    if (m.sheath) {
        if (m.flat) {
            // Flat cables get no filler, armour or braid. The sheath is two straight walls as long
            // as the width less one core, plus one full ring, at density 1.50.
            const double width = cores * coreDiameter;
            const double t = coreDiameter <= 4 ? 0.8 : 1.0;
            // Stadium-shaped sheath around cores laid side by side.
            sheath = (2 * (width - coreDiameter) * t + kPi * t * (coreDiameter + t)) * 1.50;
        } else {
            d = coreDiameter * layFactor(cores);
            if (m.filled) {
                // Filler takes half of the gap between the lay-up circle and the cores at density
                // 0.91. The wrap is a 0.2 mm tape with 25% overlap at 0.50, adding 0.4 mm.
                filler = std::max(0.0, kPi * d * d / 4 - coreArea) * 0.5 * 0.91;
                tape = kPi * d * 0.2 * 1.25 * 0.50;
                d += 0.4;
            }
            if (m.armour) {
                // Inner sheath and then tape thickness follow the diameter reached so far. The two
                // tapes count at a 0.8 factor, and each side grows by two tape thicknesses, hence
                // 4·ts.
                const double ti = d <= 25 ? 1.0 : d <= 35 ? 1.2 : 1.4;
                inner = tubeMass(d, ti, 1.50);
                d += 2 * ti;
                const double ts = d <= 30 ? 0.2 : d <= 70 ? 0.5 : 0.8;
                steel = 2 * kPi * (d + 2 * ts) * ts * 0.8 * 7.85;
                d += 4 * ts;
            }
            if (m.braid) {
                braid = kPi * d * 0.12 * 8.89;
                d += 0.6;
            }
            // PvcWire sheaths follow diameter bands. The others take 0.035·d + 1.0 rounded to 0.1
            // mm, with a floor of 1.2 mm (control) or 1.4 mm, so d = 20 mm gives 1.7 mm.
            double ts;
            if (m.insulation == PvcWire)
                ts = d <= 6 ? 0.8 : d <= 10 ? 1.0 : 1.2;
            else
                ts = std::max(m.insulation == PvcControl ? 1.2 : 1.4, std::round((0.035 * d + 1.0) * 10) / 10);
            sheath = tubeMass(d, ts, 1.50);
        }
    }

    // Conductor and insulation are always listed, even at 0; the rest only when used, in the order
    // filler, tape, braid, steel, PVC. Inner and outer sheath merge into one kPvcSheath entry.
    // This order becomes FEntryID, and each mass is rounded to 0.01 kg/km before weight and cost
    // are summed.
    QVector<Consumption> out;
    out.append({m.aluminium ? kAluminium : kCopper, conductor});
    out.append({m.insulation == Xlpe ? kXlpe : kPvcInsulation, insulation});
    if (filler > 0)
        out.append({kFiller, filler});
    if (tape > 0)
        out.append({kWrapTape, tape});
    if (braid > 0)
        out.append({kBraidCopper, braid});
    const double pvcSheath = inner + sheath;
    if (steel > 0)
        out.append({kSteelTape, steel});
    if (pvcSheath > 0)
        out.append({kPvcSheath, pvcSheath});
    for (Consumption& c : out)
        c.kgPerKm = std::round(c.kgPerKm * 100) / 100;
    return out;
}

QString money(double v) {
    return QString::number(std::round(v * 100) / 100, 'f', 2);
}

}  // namespace

// Inserts materials, then classes, then one product with its consumption lines per specification,
// without opening a transaction. Each QHash counter starts at 0, so ++ yields FIndex 1, 2, …
// within its parent or class.
void insertStarterCatalogue(platform::Database& db) {
    QHash<int, int> order;  // FIndex: order among the rows of one parent
    for (const MaterialRow& m : kMaterials) {
        db.execute(QStringLiteral("INSERT INTO cqmaterial(FItemID,FParentID,FName,FAllName,FEngName,FMidu,FUnit,"
                                  "FPrice,FMemo,FHide,FIndex) VALUES(?,?,?,?,?,?,?,?,?,0,?)"),
                   {m.id, m.parent, QString::fromUtf8(m.name), QString::fromUtf8(m.fullName),
                    QString::fromUtf8(m.english), QString::fromUtf8(m.density),
                    m.parent == 0 ? QString() : QStringLiteral("kg"), m.price, QString::fromUtf8(m.memo),
                    ++order[m.parent]});
    }
    QHash<int, int> classOrder;
    for (const ClassRow& c : kClasses)
        db.execute(QStringLiteral("INSERT INTO cqproductclass(FClassID,FParentID,FName,FHide,FIndex) "
                                  "VALUES(?,?,?,0,?)"),
                   {c.id, c.parent, QString::fromUtf8(c.name), ++classOrder[c.parent]});

    int modelId = 1;
    QHash<int, int> indexInClass;
    for (const Model& m : kModels) {
        for (const char* s : m.sections) {
            const QString specification = QString::fromUtf8(s);
            const QVector<Consumption> use = consumptionOf(m, specification);
            // Cost is yuan per metre, that is kg/km × yuan/kg ÷ 1000. For BV 1*2.5 it comes to
            // about 22.2×72.5/1000 + 9.4×9.2/1000 ≈ 1.70, so the factory price is about 1.90.
            double weight = 0, cost = 0;
            for (const Consumption& c : use) {
                weight += c.kgPerKm;
                cost += priceOf(c.material) * c.kgPerKm / 1000;
            }
            // The other prices are fixed markups on the factory price: FHongbenPrice ×1.25,
            // FSalePrice1 to 3 ×1.20, ×1.15 and ×1.10, with prices 4 and 5 bound as null strings.
            // FBianma is CP plus the four-digit model id, e.g. CP0001.
            const double factory = cost * 1.12;
            db.execute(
                QStringLiteral("INSERT INTO cqproduct(FModelID,FClassID,FBianma,FName,FXinghao,FGuige,FUnit,"
                               "FFactoryPrice,FHongbenPrice,FWeight,FSalePrice1,FSalePrice2,FSalePrice3,"
                               "FSalePrice4,FSalePrice5,FHide,FIndex) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?)"),
                {modelId, m.classId, QStringLiteral("CP%1").arg(modelId, 4, 10, QLatin1Char('0')),
                 QString::fromUtf8(m.name), QString::fromUtf8(m.model), specification, QStringLiteral("米"),
                 money(factory), money(factory * 1.25), QString::number(std::round(weight * 10) / 10, 'f', 1),
                 money(factory * 1.20), money(factory * 1.15), money(factory * 1.10), QString(), QString(),
                 ++indexInClass[m.classId]});
            // FEntryID restarts at 1 for each product, and FGB is the model's standard.
            int entry = 1;
            for (const Consumption& c : use)
                db.execute(QStringLiteral("INSERT INTO cqconsume(FModelID,FEntryID,FMaterialID,FGB,FConsume,"
                                          "FWasteRate) VALUES(?,?,?,?,?,0)"),
                           {modelId, entry++, c.material, QString::fromUtf8(m.standard), c.kgPerKm});
            ++modelId;
        }
    }
}

}  // namespace app
