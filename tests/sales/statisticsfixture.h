#pragma once
// A small database for the statistics reports whose listings were worked out
// by hand (tests/sales/golden/*.tsv): five bills in March 2024 and one in
// April, three quotes, four payments, four customers. It holds a contract
// shared by two customers, a contract written in another letter case on a
// payment, empty and missing keys, a missing personal cost, a negative
// profit, an overpaid contract, a name found only on a payment, a product in
// two units, and two products whose name, model and specification run
// together to the same text. Quantities show whole, prices with three
// decimals.
#include "support/testdb.h"

namespace testsupport {

class StatisticsFixture {
public:
    StatisticsFixture();
    QString path() const { return m_db.path(); }

private:
    ScopedDeliveredDatabase m_db;
};

}  // namespace testsupport
