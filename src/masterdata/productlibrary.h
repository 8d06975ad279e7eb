#pragma once
// The statements of the product library window: the products of a class, the
// search by words, and the class and product deletes with their guards.
// GUI-free; the window fills its grid from what these return.
#include "masterdata/listkind.h"

#include <QString>

namespace masterdata {

// What the product library lists (its tree loader is set by the window).
const ListKind& productListKind();

// selectSql is "select <columns> from cqproduct" (core::GridSelectSql of the
// grid settings); these add the condition and order.

// The visible products of one class, in the class's own order. A top class
// lists only the products filed directly under it.
BoundSql classProductsQuery(const QString& selectSql, int classId);

// The search over all classes: every word of the trimmed text (split at
// blanks) must occur in the model or the specification text; ordered by model, then by that text.
// The words are matched literally ('%', '_' and '\' included). An empty text
// gives an empty sql (no search).
BoundSql productSearchQuery(const QString& selectSql, const QString& text);

// Why a class cannot be deleted: any subclass or any product under it, hidden
// rows counted too.
enum class ClassDeleteGuard { Ok, HasSubclasses, HasProducts };
ClassDeleteGuard classDeleteGuard(int classId);

QString classDeleteQuestion(bool subclass, const QString& name);
QString classDeleteRefusal(ClassDeleteGuard guard, const QString& name);
QString productDeleteQuestion(const QString& col4, const QString& col5, const QString& col6);

void deleteProductClass(int classId);
void deleteProduct(int modelId);

}  // namespace masterdata
