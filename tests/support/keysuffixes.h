#pragma once
// What a user may type after a customer name or a document number, and
// whether the key trim (core::TrimKey) keeps it: blanks, tabs and line breaks
// go; the full-width blank of the input methods and the no-break space stay.
#include <QString>

namespace testsupport {

struct KeySuffix {
    const char* label;
    QString suffix;
    bool kept;
};

inline const KeySuffix kKeySuffixes[] = {
    {"blank", QStringLiteral(" "), false},
    {"tab", QStringLiteral("\t"), false},
    {"line break", QStringLiteral("\r\n"), false},
    {"full-width blank", QStringLiteral("\u3000"), true},
    {"no-break space", QStringLiteral("\u00a0"), true},
};

}  // namespace testsupport
