#pragma once
// The catalogue a fresh install starts with: cable products in two levels of
// classes, the raw materials they use with prices, and the material
// consumption per product (kg per km, prices in yuan per kg, so that
// price x consumption / 1000 is the material cost per metre).
namespace platform {
class Database;
}

namespace app {
void insertStarterCatalogue(platform::Database& db);
}
