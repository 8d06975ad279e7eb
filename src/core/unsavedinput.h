#pragma once
// Windows holding what the user typed and has not stored yet (the document
// windows) say so, so that a command that would close every window can ask
// before anything is lost.
class QWidget;

namespace core {

class UnsavedInput {
public:
    virtual ~UnsavedInput() = default;
    virtual bool hasUnsavedInput() const = 0;
};

// Whether any window of the main window's work area holds unsaved input.
bool AnyWindowHoldsUnsavedInput();

}  // namespace core
