#pragma once
// A large, plausible data set for measuring the routines: products in two
// levels of classes with their material consumption, customers and contacts,
// quotes, bills (a skewed customer mix, most lines delivering contract quote
// lines, some dates with a time of day) and payments. The same seed and size
// give the same rows. Texts include single quotes, "%", "_" and Latin names
// in mixed case. As in years of real use, model and specification pairs
// repeat (more so with many products), some contracts span several quotes,
// keys left out are stored empty or NULL, and some payments exceed their bill.
#include <QtGlobal>

namespace platform {
class Database;
}

namespace synthetic {

struct SyntheticDataSize {
    int productClasses = 300;  // top classes and second-level classes
    int products = 20000;
    int materials = 500;
    int consumption = 100000;
    int customers = 50000;
    int contacts = 20000;
    int quotes = 60000;
    int quoteLines = 300000;
    int bills = 200000;
    int billLines = 1000000;
    int payments = 150000;

    // Every count times `factor` (at least a handful of each).
    static SyntheticDataSize scaled(double factor);
};

// Replaces the master data, documents and payments of an open, upgraded
// database with generated rows, in one transaction, and sets the three
// document counters to the numbers used. Delivered lists and settings stay.
void GenerateSyntheticData(platform::Database& db, quint64 seed, const SyntheticDataSize& size = {});

}  // namespace synthetic
