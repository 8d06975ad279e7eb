#pragma once
// A statement with its bound values, as the statement builders hand it to the
// fill routines (core/gridfill.h) and to platform::Database.
#include <QString>
#include <QVariantList>

namespace core {

struct BoundSql {
    QString sql;  // empty: nothing to run
    QVariantList params;
};

}  // namespace core
