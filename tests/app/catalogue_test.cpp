// The starter catalogue of a fresh install: consistent classes, materials and
// consumption, with structure costs in yuan per metre.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "platform/database.h"
#include "support/testdb.h"

using platform::Database;

namespace {

// Gtest builds a new fixture for every test, so each test gets its own scoped delivered database,
// while conn refers to the Database singleton that both helpers query.
struct CatalogueFixture : ::testing::Test {
    testsupport::ScopedDeliveredDatabase db;
    Database& conn = Database::instance();

    // Material cost per metre as the quote computes it: price x consumption / 1000.
    double structureCost(const QString& model, const QString& specification) {
        // Each consumption row of the product is joined to its material and price times
        // consumption is summed; consumption is per kilometre, so dividing by 1000 gives cost per
        // metre. For example, a consumption of 22.225 at price 60 gives 1333.5 / 1000 = 1.3335.
        // When no row matches, the sum is NULL and converts to 0.
        return conn
            .scalar("SELECT SUM(m.FPrice*c.FConsume)/1000 FROM cqconsume c JOIN cqproduct p ON p.FModelID=c.FModelID"
                    " JOIN cqmaterial m ON m.FItemID=c.FMaterialID WHERE p.FXinghao=? AND p.FGuige=?",
                    {model, specification})
            .toDouble();
    }
    // Looks up one material by name within one product. A missing row gives a null value that
    // converts to 0, so the tolerance checks below fail.
    double consumption(const QString& model, const QString& specification, const QString& material) {
        return conn
            .scalar("SELECT c.FConsume FROM cqconsume c JOIN cqproduct p ON p.FModelID=c.FModelID"
                    " JOIN cqmaterial m ON m.FItemID=c.FMaterialID WHERE p.FXinghao=? AND p.FGuige=? AND m.FName=?",
                    {model, specification, material})
            .toDouble();
    }
};

}  // namespace

TEST_F(CatalogueFixture, ProductsLieInSecondLevelClassesAndAreUnique) {
    // At least 30 products must be delivered.
    EXPECT_GE(conn.scalar("SELECT COUNT(*) FROM cqproduct").toInt(), 30);
    // Counts products whose class is missing or top-level (parent NULL or 0). A count of zero
    // means every product sits in a class that has a parent.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM cqproduct p LEFT JOIN cqproductclass c ON c.FClassID=p.FClassID"
                          " WHERE c.FParentID IS NULL OR c.FParentID=0")
                  .toInt(),
              0);
    // Every class with a parent must point at an existing class that is itself top-level (parent
    // 0), so the class tree has exactly two levels.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM cqproductclass s LEFT JOIN cqproductclass t"
                          " ON t.FClassID=s.FParentID WHERE s.FParentID<>0 AND (t.FClassID IS NULL OR t.FParentID<>0)")
                  .toInt(),
              0);
    // Model and specification are concatenated into one key, for example BV and 1*2.5 give
    // BV1*2.5, and no key may appear twice.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM (SELECT FXinghao||FGuige k FROM cqproduct GROUP BY k HAVING COUNT(*)>1)")
                  .toInt(),
              0);
    // Names of second-level materials must not repeat, because the consumption helper finds a
    // material by its name.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM (SELECT FName FROM cqmaterial WHERE FParentID<>0"
                          " GROUP BY FName HAVING COUNT(*)>1)")
                  .toInt(),
              0);
    // Keys are unique, so "largest plus one" continues cleanly.
    for (const char* sql : {"SELECT COUNT(*)-COUNT(DISTINCT FModelID) FROM cqproduct",
                            "SELECT COUNT(*)-COUNT(DISTINCT FClassID) FROM cqproductclass",
                            "SELECT COUNT(*)-COUNT(DISTINCT FItemID) FROM cqmaterial"})
        EXPECT_EQ(conn.scalar(sql).toInt(), 0) << sql;
}

TEST_F(CatalogueFixture, EveryProductHasConsumptionOfExistingMaterials) {
    // Each product needs at least one consumption row.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM cqproduct p WHERE NOT EXISTS"
                          " (SELECT 1 FROM cqconsume c WHERE c.FModelID=p.FModelID)")
                  .toInt(),
              0);
    // The LEFT JOIN leaves m.FItemID NULL when the material is missing. Each row must also use a
    // second-level material with a positive price and a positive quantity.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM cqconsume c LEFT JOIN cqmaterial m ON m.FItemID=c.FMaterialID"
                          " WHERE m.FItemID IS NULL OR m.FParentID=0 OR m.FPrice<=0 OR c.FConsume<=0")
                  .toInt(),
              0);
    // The stored weight (kg/km) is the sum of the consumption.
    QSqlQuery q = conn.query("SELECT p.FXinghao, p.FGuige, p.FWeight, SUM(c.FConsume) FROM cqproduct p"
                             " JOIN cqconsume c ON c.FModelID=p.FModelID GROUP BY p.FModelID");
    // The weight column is read as text and parsed, then compared with the summed consumption
    // within 0.2. Each failure names the model and specification.
    while (q.next())
        EXPECT_NEAR(q.value(2).toString().toDouble(), q.value(3).toDouble(), 0.2)
            << q.value(0).toString().toStdString() << q.value(1).toString().toStdString();
}

// The expected consumption is the total conductor section times density, with the section taken
// from the specification as cores times size.
TEST_F(CatalogueFixture, ConductorMassFollowsSectionAndDensity) {
    // 1 mm2 over 1 km is 1 dm3: copper 8.89 kg, aluminium 2.70 kg.
    EXPECT_NEAR(consumption("BV", "1*2.5", "电工铜"), 2.5 * 8.89, 0.05);
    // 4 mm2 of aluminium gives 4 × 2.70 = 10.8 kg/km, within 0.05.
    EXPECT_NEAR(consumption("BLV", "1*4", "电工铝"), 4 * 2.70, 0.05);
    // Core sections are summed: 3 × 95 + 50 = 335 mm2, and 335 × 8.89 = 2978.15 kg/km, allowed to
    // differ by 3 percent (about 89 kg).
    EXPECT_NEAR(consumption("YJV", "3*95+1*50", "电工铜"), (3 * 95 + 50) * 8.89, (3 * 95 + 50) * 8.89 * 0.03);
    // 7 × 1.5 = 10.5 mm2 gives 93.345 kg/km, within 0.5.
    EXPECT_NEAR(consumption("KVV", "7*1.5", "电工铜"), 7 * 1.5 * 8.89, 0.5);
}

TEST_F(CatalogueFixture, StructureCostPerMetreIsPlausible) {
    struct Case {
        const char* model;
        const char* specification;
        double low, high;  // yuan per metre
    };
    // Each case bounds the cost per metre that structureCost returns; for example, BV 1*2.5 must
    // lie between 1.2 and 2.5.
    const Case cases[] = {
        {"BV", "1*2.5", 1.2, 2.5},        {"BVR", "1*6", 3.0, 6.0},       {"RVV", "3*1.5", 2.0, 5.0},
        {"KVV", "4*1.5", 3.0, 7.0},       {"VV", "3*10+1*6", 18, 40},     {"YJV", "3*95+1*50", 180, 330},
        {"YJV22", "3*120+1*70", 240, 420}, {"BLV", "1*2.5", 0.1, 0.5},
    };
    for (const Case& c : cases) {
        const double cost = structureCost(c.model, c.specification);
        // Both bounds are inclusive, and each failure names the case.
        EXPECT_GE(cost, c.low) << c.model << ' ' << c.specification;
        EXPECT_LE(cost, c.high) << c.model << ' ' << c.specification;
    }
    // Armour adds material: the armoured cable costs more than the plain one.
    EXPECT_GT(structureCost("YJV22", "3*95+1*50"), structureCost("YJV", "3*95+1*50"));
    // The factory price covers the material cost.
    EXPECT_GT(conn.scalar("SELECT FFactoryPrice FROM cqproduct WHERE FXinghao='BV' AND FGuige='1*2.5'")
                  .toString()
                  .toDouble(),
              structureCost("BV", "1*2.5"));
}
