#include "platform/gridmodel.h"

namespace platform {

// Apart from the model, which links no Gui code.
int tcolorFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

}  // namespace platform
