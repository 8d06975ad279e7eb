#pragma once
// What a run that was killed leaves behind (half-made copies, temporary
// folders) carries the number of the process that made it; a later run
// removes the user's own ones whose process no longer runs.
#include <QDir>
#include <QRegularExpression>
#include <QString>

namespace platform {

// Removes the entries of `folder` (of the kinds in `filter`, hidden ones
// included) whose names match `name` and that belong to this user and are no
// links: capture 1 names the process that made it, and the entry goes once
// that process no longer runs; an entry named without one (capture 1 empty)
// goes once it is a day old. Nothing else is touched; a failure is left for
// the next time.
void RemoveAbandoned(const QString& folder, const QRegularExpression& name, QDir::Filters filter);

}  // namespace platform
