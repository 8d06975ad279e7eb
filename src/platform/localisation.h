#pragma once
// A Chinese user interface: Qt's own texts in Chinese (standard dialogs and
// buttons) and Windows face names mapped to the installed CJK font.
#include <QString>

namespace platform {

// Loads qtbase_zh_CN from Qt's translation folder and makes zh_CN the default
// locale; false when the catalogue is not installed.
bool installChineseTranslations();

// The installed CJK family ("Noto Sans CJK SC" when present), empty when none.
QString cjkFontFamily();

// Maps "宋体", "Tahoma" and the other Windows faces that templates and
// windows name to the CJK family; files keep the names.
void installFontSubstitutions();

}  // namespace platform
