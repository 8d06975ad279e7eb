/*
 * Refills the sales tables of a database with synthetic rows that depend only on the seed and the
 * sizes. GenerateSyntheticData runs inside one transaction: it deletes the old rows, then inserts
 * classes, products, materials, consumption, customers, contacts, quotes, bills and payments in
 * that fixed order, drawing every random choice from one Rng. Later sections read vectors kept
 * from earlier ones, so quote lines point at products, bills deliver contract quote lines, and
 * payments settle bills. An UPDATE then fills the delivered quantities on quote lines, and the
 * number counters are set before the commit.
 */
#include "synthetic/syntheticdata.h"

#include "platform/database.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace synthetic {

// Starts from a default-constructed size and scales each count, rounding to nearest, then raises
// it to a floor. For example, a count of 300 at factor 0.05 gives 15, which becomes 20 for
// products but stays 15 for customers. A zero or negative factor leaves every count at its floor.
SyntheticDataSize SyntheticDataSize::scaled(double factor) {
    auto s = [factor](int n, int least) { return std::max(least, int(std::lround(n * factor))); };
    SyntheticDataSize d;
    d.productClasses = s(d.productClasses, 4);
    d.products = s(d.products, 20);
    d.materials = s(d.materials, 5);
    d.consumption = s(d.consumption, 40);
    d.customers = s(d.customers, 10);
    d.contacts = s(d.contacts, 5);
    d.quotes = s(d.quotes, 10);
    d.quoteLines = s(d.quoteLines, 30);
    d.bills = s(d.bills, 20);
    d.billLines = s(d.billLines, 60);
    d.payments = s(d.payments, 10);
    return d;
}

namespace {

// A small generator of our own so that the rows do not depend on the
// standard library's distributions (splitmix64).
class Rng {
public:
    // A given seed always yields the same sequence, so the same seed and size give the same rows.
    explicit Rng(quint64 seed) : m_state(seed) {}
    // Each call advances the state by a fixed step and mixes the result, so draws depend only on
    // the seed and how many draws came before.
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which a double holds exactly, and scales them into [0,1).
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0,1)
    // A count of zero or less gives 0 instead of dividing by zero. The result lies in [0,n).
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    // Both bounds are included: between(1, 50) can return 1 or 50.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return unit() < p; }
    // Index in [0,n) with small indexes far more likely: the first one is
    // drawn about n^(2/3) times as often as the average.
    int skewed(int n) { return std::min(n - 1, int(n * std::pow(unit(), 3.0))); }
    // N is deduced from the array, so this works only on real arrays, not pointers.
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    quint64 m_state;
};

// Rounds to two decimals: 12.3456 gives 1234.56, which rounds to 1235, giving 12.35.
double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// `total` split over `count` parts of about total/count each, exact in sum.
std::vector<int> spread(Rng& rng, int total, int count) {
    // count must be above zero. Each part starts at the quotient and the first total % count parts
    // get one more. For total 10 and count 4 this gives [3,3,2,2].
    std::vector<int> parts(size_t(count), total / count);
    for (int i = 0; i < total % count; ++i)
        ++parts[size_t(i)];
    const int base = total / count;
    // With fewer than two per part, the even split is returned unchanged, and some parts may be
    // zero.
    if (base < 2)
        return parts;
    // Shifts a random amount between neighbouring pairs, so the sum stays exact. With an odd
    // count, the last part is left as it is.
    for (int i = 0; i + 1 < count; i += 2) {
        const int d = rng.between(-(std::min(parts[size_t(i)], parts[size_t(i + 1)]) - 1), std::max(0, base - 1));
        // The clamp keeps both parts of a pair at one or more. For [3,3] the shift ends up in
        // [-2,1], so the pair becomes anything from [1,5] to [4,2].
        const int dd = std::clamp(d, 1 - parts[size_t(i)], parts[size_t(i + 1)] - 1);
        parts[size_t(i)] += dd;
        parts[size_t(i + 1)] -= dd;
    }
    return parts;
}

// One prepared insert executed once per row, all inside the caller's transaction.
class Inserter {
public:
    // Builds "INSERT INTO t(a,b) VALUES(?,?)" with one placeholder per column and prepares it
    // once. A failed prepare throws with the SQL text.
    Inserter(platform::Database& db, const QString& table, const QStringList& columns)
        : m_query(db.handle()), m_count(int(columns.size())) {
        const QString marks = QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(',');
        m_sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, columns.join(','), marks);
        if (!m_query.prepare(m_sql))
            throw platform::SqlError(m_query.lastError().text(), m_sql);
    }
    // Values bind by position, so their order must match the columns given to the constructor. The
    // size check runs only in debug builds.
    void add(const QVariantList& values) {
        Q_ASSERT(values.size() == m_count);
        for (int i = 0; i < m_count; ++i)
            m_query.bindValue(i, values.at(i));
        // A failed row throws platform::SqlError, which leaves the caller's commit unreached.
        if (!m_query.exec())
            throw platform::SqlError(m_query.lastError().text(), m_sql);
    }

private:
    QSqlQuery m_query;
    QString m_sql;
    int m_count;
};

const QString kEmptyText = QStringLiteral("");  // not null: stored as ''
const QDate kFirstDay(2015, 1, 1);
constexpr int kDays = 3653;  // ten years, to 2024-12-31

// Day 0 is 2015-01-01 and kDays - 1 is the last day of the range.
QString dayText(int day) {
    return kFirstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

// Pads to four digits: ("BJ", 7) gives "BJ0007". Longer numbers are not cut, so 12345 gives
// "BJ12345".
QString numbered(const QString& prefix, int n) {
    const QString t = QString::number(n);
    return prefix + QString(std::max(0, 4 - int(t.size())), QLatin1Char('0')) + t;
}

struct ProductRow {
    QString code, name, model, specification;
    double price;
};

// Kept so bills can deliver this quote: its lines are quoteLines[firstLine .. firstLine + lines).
struct QuoteDoc {
    int customer;
    QString contract;
    int day;
    int firstLine;  // index into quote lines
    int lines;
};

struct QuoteLine {
    int product;
    double qty, price, personalCost;
};

const char* const kCities[] = {"上海", "北京", "广州", "深圳", "杭州", "南京", "苏州", "武汉", "成都", "重庆",
                               "西安", "天津", "青岛", "宁波", "无锡", "郑州", "长沙", "合肥", "福州", "昆明"};
const char* const kTrades[] = {"电力工程", "建筑安装", "机电设备", "电气成套", "房地产开发", "市政建设",
                               "电缆贸易", "自动化", "新能源", "矿业"};
const char* const kSuffixes[] = {"有限公司", "股份有限公司", "工程部", "经营部"};
// Names a statement built by pasting text would break on, and Latin names
// that differ only in letter case.
const char* const kOddCustomers[] = {"O'Brien Electric", "Smith & O'Neil Co.", "100% 铜业_贸易", "ACME Power Ltd",
                                     "Acme Power Ltd", "acme power ltd", "Nordic_Cable AB", "Grid 50% Partners",
                                     "D'Angelo Impianti", "MacLeod & Sons"};
const char* const kPeople[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "赵敏", "黄强", "周杰", "吴婷",
                               "O'Hara", "McKay", "de la Cruz", "Li_Ming", "Zhang Wei"};
const char* const kColors[] = {"红", "黄", "绿", "蓝", "黑", "白", "黄绿双色", ""};
const char* const kPacks[] = {"100米/卷", "200米/卷", "盘装", "木轴", "铁木轴", "散装"};

struct Family {
    const char* model;
    const char* name;
};
// Twenty-six families. Together with the cores, sections and voltages they set how many distinct
// products exist before combinations repeat.
const Family kFamilies[] = {
    {"YJV", "交联聚乙烯绝缘聚氯乙烯护套电力电缆"},
    {"YJV22", "交联聚乙烯绝缘钢带铠装电力电缆"},
    {"YJLV", "铝芯交联聚乙烯绝缘电力电缆"},
    {"VV", "聚氯乙烯绝缘聚氯乙烯护套电力电缆"},
    {"VV22", "聚氯乙烯绝缘钢带铠装电力电缆"},
    {"ZR-YJV", "阻燃交联聚乙烯绝缘电力电缆"},
    {"NH-YJV", "耐火交联聚乙烯绝缘电力电缆"},
    {"WDZ-YJY", "无卤低烟阻燃电力电缆"},
    {"KVV", "聚氯乙烯绝缘控制电缆"},
    {"KVVP", "聚氯乙烯绝缘编织屏蔽控制电缆"},
    {"RVV", "聚氯乙烯绝缘软电缆"},
    {"RVVP", "屏蔽软电缆"},
    {"BV", "聚氯乙烯绝缘电线"},
    {"BVR", "聚氯乙烯绝缘软电线"},
    {"JKLYJ", "架空绝缘电缆"},
    {"DJYVP", "计算机屏蔽电缆"},
    {"MYJV", "煤矿用交联聚乙烯绝缘电力电缆"},
    {"YC", "重型橡套软电缆"},
    {"H07RN-F", "Rubber Flexible Cable"},
    {"Rvv-Flex", "Flexible Control Cable"},
    {"NYY-J", "PVC Power Cable"},
    {"LiYCY", "Shielded Data Cable"},
    {"O'Flex", "O'Flex 拖链电缆"},
    {"ZR_KVV", "阻燃_控制电缆"},
    {"TRVV-100%", "100%纯铜拖链电缆"},
    {"YJY23", "交联聚乙烯绝缘聚乙烯护套铠装电缆"},
};
const char* const kCores[] = {"1*", "2*", "3*", "4*", "5*", "3*{s}+1*", "3*{s}+2*", "4*{s}+1*"};
const double kSections[] = {0.5, 0.75, 1, 1.5, 2.5, 4, 6, 10, 16, 25, 35, 50, 70, 95, 120, 150, 185, 240, 300, 400};
const char* const kVoltages[] = {"", "0.6/1kV ", "8.7/15kV ", "26/35kV ", "450/750V "};

QString sectionText(double s) {
    return QString::number(s);
}

// A half section for the neutral core ("3*95+1*50").
double neutralOf(double s) {
    // When no section is at most half of s (for s = 0.5), the smallest section is returned.
    double best = kSections[0];
    for (double c : kSections)
        if (c <= s / 2)
            best = c;
    return best;
}

// A core pattern with {s} takes the section and then a neutral. For core 5, section 95 and voltage
// 1 this gives "0.6/1kV 3*95+1*35", because 35 is the largest section at most 47.5.
QString specText(int core, double section, int voltage) {
    QString c = QString::fromUtf8(kCores[core]);
    QString specification;
    if (c.contains(QStringLiteral("{s}"))) {
        c.replace(QStringLiteral("{s}"), sectionText(section));
        specification = c + sectionText(neutralOf(section));
    } else {
        specification = c + sectionText(section);
    }
    return QString::fromUtf8(kVoltages[voltage]) + specification;
}

// The share of a bill a payment settles: mostly all, often part, now and
// then more than the bill (an overpayment the next bill uses up).
double settledShare(Rng& rng) {
    // Draws as follows: 55% settle the full bill, 35% settle between 0.3 and 0.9 of it, and 10%
    // pay between 1.05 and 1.3 of it.
    const double r = rng.unit();
    if (r < 0.55)
        return 1.0;
    if (r < 0.9)
        return 0.3 + rng.unit() * 0.6;
    return 1.05 + rng.unit() * 0.25;
}

// Deletes all rows of these tables inside the caller's transaction, so running the generator again
// does not add duplicates of earlier ids.
void clearTables(platform::Database& db) {
    for (const char* t : {"cqproductclass", "cqproduct", "cqmaterial", "cqconsume", "picuslink", "piperlink",
                          "cqsalequote", "cqsalebill", "cqsaleshoukuan", "cqchangeprice"})
        db.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
}

}  // namespace

void GenerateSyntheticData(platform::Database& db, quint64 seed, const SyntheticDataSize& size) {
    // The order of the draws below decides every value, so reordering or adding a draw changes all
    // the rows after it for the same seed.
    Rng rng(seed);
    // Everything down to the counter updates commits together at the end. A thrown SqlError skips
    // the commit.
    platform::Transaction t(db);
    clearTables(db);

    // ---- product classes: a tenth are top classes, the rest spread under them
    const int tops = std::max(1, size.productClasses / 10);
    std::vector<int> subclasses;
    {
        // Top classes take ids 1..tops with parent 0. Their names reuse the family names and gain
        // a number once tops exceeds the 26 families.
        Inserter ins(db, "cqproductclass", {"FClassID", "FParentID", "FName", "FHide", "FIndex"});
        for (int i = 1; i <= tops; ++i)
            ins.add({i, 0, QStringLiteral("%1类电缆").arg(QString::fromUtf8(kFamilies[(i - 1) % std::size(kFamilies)].name)) +
                               (i > int(std::size(kFamilies)) ? QString::number(i) : QString()),
                     0, i});
        std::vector<int> perTop(size_t(tops + 1), 0);
        for (int id = tops + 1; id <= size.productClasses; ++id) {
            // Subclasses are dealt round robin: with 40 classes, tops is 4, and ids 5, 6, 7, 8, 9
            // get parents 1, 2, 3, 4, 1. FIndex counts from 1 within each parent.
            const int parent = 1 + (id - tops - 1) % tops;
            const int idx = ++perTop[size_t(parent)];
            ins.add({id, parent, QStringLiteral("%1 系列%2").arg(QString::fromUtf8(kFamilies[(parent - 1) % std::size(kFamilies)].model)).arg(idx),
                     0, idx});
            subclasses.push_back(id);
        }
        // With a single class there are no subclasses, so products attach to top class 1.
        if (subclasses.empty())
            subclasses.push_back(1);
    }

    // ---- products: model x cores x section x voltage, shuffled; about one in
    // a hundred repeats another's model and specification
    std::vector<ProductRow> products;
    {
        std::vector<int> combos;
        // 26 × 8 × 20 × 5 = 20800 combinations. They are shuffled with a Fisher–Yates pass driven
        // by the seed.
        const int nCombos = int(std::size(kFamilies) * std::size(kCores) * std::size(kSections) * std::size(kVoltages));
        combos.reserve(size_t(nCombos));
        for (int i = 0; i < nCombos; ++i)
            combos.push_back(i);
        for (int i = nCombos - 1; i > 0; --i)
            std::swap(combos[size_t(i)], combos[size_t(rng.below(i + 1))]);
        Inserter ins(db, "cqproduct",
                     {"FModelID", "FClassID", "FBianma", "FName", "FXinghao", "FGuige", "FUnit", "FFactoryPrice",
                      "FHongbenPrice", "FWeight", "FSalePrice1", "FSalePrice2", "FSalePrice3", "FSalePrice4",
                      "FSalePrice5", "FHide", "FIndex"});
        std::vector<int> perClass(size_t(size.productClasses + 1), 0);
        for (int i = 0; i < size.products; ++i) {
            // Decodes a mixed-radix index into voltage, section, core and family. For 1234:
            // voltage 4, then 246 gives section 6, then 12 gives core 4 and family 1. When
            // products exceed the combinations, i % nCombos repeats them.
            int c = combos[size_t(i % nCombos)];
            const int voltage = c % int(std::size(kVoltages));
            c /= int(std::size(kVoltages));
            const int section = c % int(std::size(kSections));
            c /= int(std::size(kSections));
            const int core = c % int(std::size(kCores));
            const int family = c / int(std::size(kCores));
            ProductRow p;
            p.model = QString::fromUtf8(kFamilies[family].model);
            p.specification = specText(core, kSections[section], voltage);
            // About 1% copy an earlier product's model and specification but keep their own family
            // name, code and price.
            if (i > 0 && rng.chance(0.01)) {
                const ProductRow& other = products[size_t(rng.below(i))];
                p.model = other.model;
                p.specification = other.specification;
            }
            p.name = QString::fromUtf8(kFamilies[family].name);
            p.code = QStringLiteral("P%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            // Core index 0 counts as one core and the others as index + 1, capped at 5. Indexes 4
            // to 7 all count 5.
            const double cores = core == 0 ? 1 : std::min(5, core + 1);
            p.price = round2(0.8 + kSections[section] * cores * (0.9 + rng.unit() * 0.4) * (1 + voltage * 0.15));
            const int cls = subclasses[size_t(rng.below(int(subclasses.size())))];
            const double weight = round2(kSections[section] * cores * 8.9 * 1.25);
            // The price columns are factory price 0.85×, 1.3×, then sale prices 1×, 1.05×, 1.1×
            // and 1.15×. The fifth sale price is 1.2× half the time and otherwise a null string.
            ins.add({i + 1, cls, p.code, p.name, p.model, p.specification, QStringLiteral("米"),
                     QString::number(round2(p.price * 0.85)), QString::number(round2(p.price * 1.3)),
                     QString::number(weight), QString::number(p.price), QString::number(round2(p.price * 1.05)),
                     QString::number(round2(p.price * 1.1)), QString::number(round2(p.price * 1.15)),
                     rng.chance(0.5) ? QString::number(round2(p.price * 1.2)) : QString(), 0,
                     ++perClass[size_t(cls)]});
            products.push_back(std::move(p));
        }
    }

    // ---- materials: ten classes, then the items (short names unique)
    const char* const materialClasses[] = {"导体", "绝缘料", "护套料", "屏蔽材料", "铠装材料",
                                           "填充料", "包带", "阻燃材料", "辅料", "其他"};
    const int nMatClasses = int(std::size(materialClasses));
    {
        Inserter ins(db, "cqmaterial", {"FItemID", "FParentID", "FName", "FAllName", "FEngName", "FMidu", "FUnit",
                                        "FPrice", "FMemo", "FHide", "FIndex"});
        // Class rows use ids 1..10. Items follow from id 11 on, dealt round robin over the
        // classes.
        for (int i = 1; i <= nMatClasses; ++i)
            ins.add({i, 0, QString::fromUtf8(materialClasses[i - 1]), QString(), QString(), QString(), QString(), 0,
                     QString(), 0, i});
        const char* const engNames[] = {"Copper", "Aluminium", "XLPE", "PVC", "LSZH", "Steel tape", "Mica_tape", "PE"};
        std::vector<int> perClass(size_t(nMatClasses + 1), 0);
        for (int i = 0; i < size.materials; ++i) {
            const int parent = 1 + i % nMatClasses;
            const QString eng = QString::fromUtf8(engNames[i % std::size(engNames)]);
            // The item number makes each name unique. Every 97th item, starting at index 5, gets
            // an apostrophe name.
            const QString name = i % 97 == 5 ? QStringLiteral("O'Brien料%1").arg(i + 1)
                                             : QStringLiteral("%1-%2").arg(QString::fromUtf8(materialClasses[parent - 1])).arg(i + 1);
            ins.add({nMatClasses + 1 + i, parent, name, name + QStringLiteral("（全称）"), eng,
                     QString::number(round2(0.9 + rng.unit() * 8)), QStringLiteral("公斤"),
                     round2(2 + rng.unit() * 78), i % 50 == 7 ? QStringLiteral("含量 100% 以上_优等") : QString(), 0,
                     ++perClass[size_t(parent)]});
        }
    }

    // ---- consumption: spread over the products, each line a material
    {
        Inserter ins(db, "cqconsume", {"FModelID", "FEntryID", "FMaterialID", "FGB", "FConsume", "FWasteRate"});
        // Each product p + 1 gets perProduct[p] lines numbered from 1. Material ids fall in 11..10
        // + materials, so they point only at items, never at classes.
        const std::vector<int> perProduct = spread(rng, size.consumption, size.products);
        for (int p = 0; p < size.products; ++p)
            for (int e = 1; e <= perProduct[size_t(p)]; ++e)
                ins.add({p + 1, e, nMatClasses + 1 + rng.below(size.materials), QString(),
                         round2(5 + rng.unit() * 3000), round2(rng.unit() * 3)});
    }

    // ---- customers and contacts: classes first, then the items
    std::vector<QString> customers;
    {
        const char* const groups[] = {"重点客户", "一般客户", "潜在客户", "代理商", "工程客户",
                                      "政府项目", "出口客户", "零售", "长期合作", "暂停往来"};
        Inserter ins(db, "picuslink", {"FItemID", "FParentID", "fgroup", "fname", "faddress", "fphone", "fcity",
                                       "fprovince", "flinker", "femail", "fmemo", "fadddate", "FHide", "FIndex"});
        const int nGroups = int(std::size(groups));
        for (int i = 1; i <= nGroups; ++i)
            ins.add({i, 0, QString(), QString::fromUtf8(groups[i - 1]), QString(), QString(), QString(), QString(),
                     QString(), QString(), QString(), dayText(0), 0, i});
        std::vector<int> perGroup(size_t(nGroups + 1), 0);
        // Customer i has FItemID nGroups + 1 + i, and customers[i] holds its name for later
        // sections to copy.
        for (int i = 0; i < size.customers; ++i) {
            QString name;
            // The first ones (the busiest, as the mix is skewed) and a few
            // more further on carry the awkward names.
            const int odd = int(std::size(kOddCustomers));
            // The random picks run only in the last branch, so the odd names also change which
            // draws later rows receive.
            if (i < odd)
                name = QString::fromUtf8(kOddCustomers[i]);
            else if (i % 500 == 3)
                name = QString::fromUtf8(kOddCustomers[(i / 500) % odd]) + QStringLiteral(" %1").arg(i);
            else
                name = QStringLiteral("%1%2%3%4").arg(QString::fromUtf8(rng.pick(kCities)),
                                                      QString::fromUtf8(rng.pick(kTrades)), QString::number(i + 1),
                                                      QString::fromUtf8(rng.pick(kSuffixes)));
            const int parent = 1 + rng.below(nGroups);
            const QString city = QString::fromUtf8(rng.pick(kCities));
            ins.add({nGroups + 1 + i, parent, QString::fromUtf8(groups[parent - 1]), name,
                     city + QStringLiteral("市工业路%1号").arg(rng.between(1, 999)),
                     QStringLiteral("0%1-%2").arg(rng.between(10, 999)).arg(rng.between(1000000, 9999999)), city,
                     QString(), QString::fromUtf8(rng.pick(kPeople)), QStringLiteral("sales%1@example.com").arg(i + 1),
                     i % 300 == 0 ? QStringLiteral("账期 30% 预付_余款到货付清") : QString(), dayText(rng.below(kDays)),
                     0, ++perGroup[size_t(parent)]});
            customers.push_back(name);
        }
    }
    {
        const char* const groups[] = {"客户联系人", "供应商联系人", "同行", "朋友", "其他"};
        Inserter ins(db, "piperlink", {"FItemID", "FParentID", "fgroup", "fname", "fsex", "fcompany", "fduty",
                                       "fmobile", "femail", "fmemo", "fadddate", "FHide", "FIndex"});
        const int nGroups = int(std::size(groups));
        for (int i = 1; i <= nGroups; ++i)
            ins.add({i, 0, QString(), QString::fromUtf8(groups[i - 1]), QString(), QString(), QString(), QString(),
                     QString(), QString(), dayText(0), 0, i});
        std::vector<int> perGroup(size_t(nGroups + 1), 0);
        for (int i = 0; i < size.contacts; ++i) {
            const int parent = 1 + rng.below(nGroups);
            // fcompany copies a generated customer name, so customers must be filled before
            // contacts.
            ins.add({nGroups + 1 + i, parent, QString::fromUtf8(groups[parent - 1]),
                     QString::fromUtf8(rng.pick(kPeople)) + QString::number(i + 1), rng.chance(0.5) ? "男" : "女",
                     customers[size_t(rng.below(size.customers))], rng.chance(0.3) ? "经理" : "采购",
                     QStringLiteral("13%1").arg(rng.between(100000000, 999999999)),
                     QStringLiteral("c%1@example.com").arg(i + 1), QString(), dayText(rng.below(kDays)), 0,
                     ++perGroup[size_t(parent)]});
        }
    }

    // The quote and bill tables share these 24 leading columns. Each table appends its own columns
    // after them.
    const QStringList lineColumns{"FInterID", "FEntryID", "fbillno", "FDate", "fcs", "fcontractno", "faddress",
                                  "fchepai", "fzhidan", "fjingshou", "fyewuyuan", "fmemo", "fbianma", "Fname",
                                  "fxinghao", "fguige", "fqty", "funit", "fprice", "famount", "fcolor", "fpack",
                                  "fcompany", "fdescription"};

    // ---- quotes: two in five are contracts whose lines bills deliver
    std::vector<QuoteDoc> quotes;
    std::vector<QuoteLine> quoteLines;
    std::vector<int> contracts;  // indexes into quotes
    {
        QStringList cols = lineColumns;
        cols << "FValidDate" << "FJGCB" << "FGRCB" << "FCBMLL" << "FBJMLL" << "FRL" << "FChallenge"
             << "FMaterialPrice" << "FOutQty";
        Inserter ins(db, "cqsalequote", cols);
        const std::vector<int> perQuote = spread(rng, size.quoteLines, size.quotes);
        for (int q = 0; q < size.quotes; ++q) {
            QuoteDoc d;
            // Quotes, bills not delivering a contract, and payments on account pick customers
            // through skewed(), so low indexes, including the odd names, get most documents.
            d.customer = rng.skewed(size.customers);
            // Leaves 30 days of room, so the valid-until date d.day + 30 stays within the range.
            d.day = rng.below(kDays - 30);
            d.contract = rng.chance(0.4) ? QStringLiteral("HT%1-%2").arg(kFirstDay.addDays(d.day).year()).arg(q + 1, 5, 10, QLatin1Char('0'))
                                         : QString();
            // Some contracts run over several quotes of the same customer.
            if (!d.contract.isEmpty() && !contracts.empty() && rng.chance(0.15)) {
                // The reused quote is also pushed into contracts, so a contract can collect
                // several quotes. Its day is never earlier than the first quote's.
                const QuoteDoc& earlier = quotes[size_t(contracts[size_t(rng.below(int(contracts.size())))])];
                d.contract = earlier.contract;
                d.customer = earlier.customer;
                d.day = std::max(d.day, earlier.day);
            }
            // firstLine is taken before the lines are pushed, so it indexes this quote's first
            // line.
            d.firstLine = int(quoteLines.size());
            d.lines = perQuote[size_t(q)];
            if (!d.contract.isEmpty())
                contracts.push_back(q);
            const QString billNo = numbered(QStringLiteral("BJ"), q + 1);
            const QString date = dayText(d.day);
            const QString person = QString::fromUtf8(rng.pick(kPeople));
            for (int e = 1; e <= d.lines; ++e) {
                QuoteLine l;
                l.product = rng.below(size.products);
                const ProductRow& p = products[size_t(l.product)];
                // Quantity runs 100..5000 in steps of 100. Price lies within 0.95–1.15 of the
                // product price, structure cost is 0.7× and personal cost 0.8–0.9×.
                l.qty = rng.between(1, 50) * 100;
                l.price = round2(p.price * (0.95 + rng.unit() * 0.2));
                const double structure = round2(p.price * 0.7);
                l.personalCost = round2(p.price * (0.8 + rng.unit() * 0.1));
                // Margins follow from these values. With price 11, personal cost 8.5, structure 7
                // and quantity 200: FCBMLL = 1.5/8.5*100 = 17.65, FBJMLL = 2.5/11*100 = 22.73, FRL
                // = 2.5*200 = 500.
                const double amount = round2(l.qty * l.price);
                // Texts left out are empty, never NULL, as the program saves
                // them: the file needs no mend at its first start.
                ins.add({q + 1, e, billNo, date, customers[size_t(d.customer)], platform::textValue(d.contract),
                         kEmptyText, kEmptyText, person, person, person, kEmptyText, p.code, p.name, p.model,
                         p.specification, l.qty, QStringLiteral("米"), l.price, amount,
                         QString::fromUtf8(rng.pick(kColors)), QString::fromUtf8(rng.pick(kPacks)), kEmptyText,
                         kEmptyText, dayText(d.day + 30), structure, l.personalCost,
                         round2((l.personalCost - structure) / l.personalCost * 100),
                         round2((l.price - l.personalCost) / l.price * 100), round2((l.price - l.personalCost) * l.qty),
                         kEmptyText, kEmptyText, 0});
                quoteLines.push_back(l);
            }
            quotes.push_back(d);
        }
    }

    // ---- bills: three in five deliver a contract (their lines point to its
    // lines); the others go to a skewed customer mix with typed-in lines
    struct BillHead {
        QString no, customer, contract, invoice;
        QString date;
        double amount = 0;
    };
    std::vector<BillHead> bills;
    {
        QStringList cols = lineColumns;
        cols << "FQuoteInterID" << "FQuoteEntryID" << "finvoice" << "FGRCB";
        Inserter ins(db, "cqsalebill", cols);
        const std::vector<int> perBill = spread(rng, size.billLines, size.bills);
        for (int b = 0; b < size.bills; ++b) {
            BillHead h;
            h.no = numbered(QStringLiteral("XS"), b + 1);
            // Without any contract quote, every bill is typed in.
            const bool delivery = !contracts.empty() && rng.chance(0.6);
            // The pointer stays valid because quotes is not changed after the quote section.
            const QuoteDoc* quote = delivery ? &quotes[size_t(contracts[size_t(rng.below(int(contracts.size())))])] : nullptr;
            int day;
            if (quote) {
                h.customer = customers[size_t(quote->customer)];
                h.contract = quote->contract;
                // Delivery comes 0–89 days after the quote and is capped at the last day.
                day = std::min(kDays - 1, quote->day + rng.below(90));
            } else {
                h.customer = customers[size_t(rng.skewed(size.customers))];
                day = rng.below(kDays);
            }
            h.date = dayText(day);
            // One bill in ten stores a time as well, "yyyy-MM-dd HH:mm:ss". Payments later cut
            // this off.
            if (rng.chance(0.1))
                h.date += QStringLiteral(" %1:%2:%3")
                              .arg(rng.between(7, 20), 2, 10, QLatin1Char('0'))
                              .arg(rng.below(60), 2, 10, QLatin1Char('0'))
                              .arg(rng.below(60), 2, 10, QLatin1Char('0'));
            const bool invoiced = rng.chance(0.7);
            h.invoice = invoiced ? QStringLiteral("FP%1").arg(b + 1, 8, 10, QLatin1Char('0')) : QString();
            // Keys left out are stored empty or, as older rows have them, NULL.
            // (A null QString would be bound as NULL too.)
            const QVariant contractKey = !h.contract.isEmpty() ? QVariant(h.contract)
                                         : rng.chance(0.7)     ? QVariant(kEmptyText)
                                                               : QVariant();
            // Mirrors contractKey: an invoice number if invoiced, otherwise 70% empty text and 30%
            // NULL.
            const QVariant invoiceKey = invoiced ? QVariant(h.invoice) : rng.chance(0.7) ? QVariant(kEmptyText) : QVariant();
            const QString person = QString::fromUtf8(rng.pick(kPeople));
            for (int e = 1; e <= perBill[size_t(b)]; ++e) {
                int quoteInter = 0, quoteEntry = 0;
                int product;
                double qty, price, personal;
                if (quote) {
                    // Bill lines cycle through the quote's lines, so a bill longer than the quote
                    // delivers some quote lines twice.
                    const int line = (e - 1) % quote->lines;
                    const QuoteLine& ql = quoteLines[size_t(quote->firstLine + line)];
                    // These match the quote row's FInterID (quote index + 1) and FEntryID, which
                    // the final UPDATE joins on.
                    quoteInter = int(quote - quotes.data()) + 1;
                    quoteEntry = line + 1;
                    product = ql.product;
                    // Delivers 20–70% of the quoted quantity, rounded to hundreds and at least
                    // 100. For 2000 × 0.43 = 860, the result is 900.
                    qty = std::max(100.0, std::round(ql.qty * (0.2 + rng.unit() * 0.5) / 100) * 100);
                    price = ql.price;
                    personal = ql.personalCost;
                } else {
                    product = rng.below(size.products);
                    qty = rng.between(1, 30) * 100;
                    price = round2(products[size_t(product)].price * (0.95 + rng.unit() * 0.2));
                    personal = round2(price * 0.85);
                }
                // Only typed-in lines may get NULL links. The others store 0, and both are left
                // out of the delivered-quantity UPDATE.
                const bool nullLink = !quote && rng.chance(0.02);
                const bool noCost = rng.chance(0.02);
                const ProductRow& p = products[size_t(product)];
                const double amount = round2(qty * price);
                // The bill total is kept so payments can settle a share of it.
                h.amount += amount;
                ins.add({b + 1, e, h.no, h.date, h.customer, contractKey, QString(), invoiceKey, person, person, person,
                         e == 1 && b % 1000 == 0 ? QStringLiteral("50% 预付, O'Neil 确认_加急") : QString(), p.code,
                         p.name, p.model, p.specification, qty, QStringLiteral("米"), price, amount,
                         QString::fromUtf8(rng.pick(kColors)), QString::fromUtf8(rng.pick(kPacks)), QString(),
                         QString(), nullLink ? QVariant() : QVariant(quoteInter),
                         nullLink ? QVariant() : QVariant(quoteEntry),
                         invoiced ? QStringLiteral("出货已开票") : QStringLiteral("已出货没开票"),
                         noCost ? QVariant() : QVariant(personal)});
            }
            bills.push_back(std::move(h));
        }
    }

    // ---- payments: half settle (part of) a bill, the others are on account
    {
        Inserter ins(db, "cqsaleshoukuan", {"finterid", "fdate", "fbillno", "foutstockno", "fcs", "FInvoiceNo",
                                            "fcontractno", "fzhidan", "fjingshou", "fyewuyuan", "fmemo", "famount",
                                            "FTiChengPerent", "FTiCheng"});
        for (int i = 0; i < size.payments; ++i) {
            const QString person = QString::fromUtf8(rng.pick(kPeople));
            // Half the payments settle a random bill and copy its number, customer, invoice and
            // contract.
            if (!bills.empty() && rng.chance(0.5)) {
                const BillHead& b = bills[size_t(rng.below(int(bills.size())))];
                // left(10) drops any time part, so the date parses with the plain day format.
                const QDate billDay = QDate::fromString(b.date.left(10), QStringLiteral("yyyy-MM-dd"));
                const int day = std::min(kDays - 1, int(kFirstDay.daysTo(billDay)) + rng.below(120));
                ins.add({i + 1, dayText(day), numbered(QStringLiteral("SK"), i + 1), b.no, b.customer, b.invoice,
                         b.contract, person, person, person, QString(),
                         round2(b.amount * settledShare(rng)), 0, 0});
            } else {
                // The same key goes to both the invoice and contract columns, so both are empty or
                // both NULL.
                const QVariant noKey = rng.chance(0.5) ? QVariant(kEmptyText) : QVariant();
                ins.add({i + 1, dayText(rng.below(kDays)), numbered(QStringLiteral("SK"), i + 1), QString(),
                         customers[size_t(rng.skewed(size.customers))], noKey, noKey, person, person, person,
                         i % 700 == 0 ? QStringLiteral("预收 20%_定金") : QString(), round2(1000 + rng.unit() * 200000),
                         0, 0});
            }
        }
    }

    // Delivered quantities as the bill saves would have left them.
    db.execute(QStringLiteral(
        "UPDATE cqsalequote SET FOutQty = s.qty FROM (SELECT FQuoteInterID AS qi, FQuoteEntryID AS qe, "
        "SUM(fqty) AS qty FROM cqsalebill WHERE FQuoteInterID > 0 AND FQuoteEntryID > 0 "
        "GROUP BY FQuoteInterID, FQuoteEntryID) AS s WHERE cqsalequote.FInterID = s.qi AND cqsalequote.FEntryID = s.qe"));

    // Numbers run 1..count for XS, BJ and SK, so each counter holds the highest number used. If a
    // named row is missing, its UPDATE changes nothing.
    const struct {
        const char* name;
        int value;
    } counters[] = {{"单据编号", size.bills}, {"单据编号(报价)", size.quotes}, {"单据编号(收款)", size.payments}};
    for (const auto& c : counters)
        db.execute(QStringLiteral("UPDATE pisysparameter SET fparameter = ? WHERE fname = ?"),
                   {QString::number(c.value), QString::fromUtf8(c.name)});
    // Only here do the deletes and inserts take effect together.
    t.commit();
}

}  // namespace synthetic
