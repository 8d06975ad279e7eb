#pragma once
// Combo boxes that may hold thousands of items (customers, names used on
// earlier documents): sized by a minimum text length instead of by measuring
// every item, and with list views that take all rows as one height, so that
// filling, showing and dropping down cost the same for 50 or 50,000 items.
class QComboBox;

namespace platform {

void setLongListPolicy(QComboBox* box, int minimumChars = 10);

}  // namespace platform
