#pragma once
// Rows a grid shows without holding their texts: a cell's text is made when
// the grid asks for it (painting, sizing, sorting, export), so a long list
// costs the memory of its values, not of its strings.
#include <QString>

namespace platform {

class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    virtual int columnCount() const = 0;
    virtual QString cellText(int row, int col) const = 0;
};

}  // namespace platform
