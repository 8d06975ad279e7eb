#pragma once
// A delivered database emptied of product, material, contact and customer
// rows, with the message boxes recorded and questions answered from a queue.
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace masterdatatest {

struct MessageLog {
    QStringList shown;         // "kind:text" in order
    QList<bool> answers;       // answers for questions, first first
};
MessageLog& messages();

class MasterdataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plain inserts for the fixtures.
    void addProductClass(int id, int parent, const QString& name, int hide = 0, int index = 0);
    void addProduct(int id, int classId, const QString& xinghao, const QString& guige,
                    int hide = 0, const QString& name = QStringLiteral("电缆"));
    void addClassRow(const QString& table, int id, int parent, const QString& name, int hide = 0);
    int count(const QString& sql, const QVariantList& params = {}) const;

    std::unique_ptr<testsupport::ScopedDeliveredDatabase> m_db;
};

}  // namespace masterdatatest
