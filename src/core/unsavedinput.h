#pragma once
// Windows holding what the user typed and has not stored yet (the document
// windows) say so, so that a command that would close every window can ask
// before anything is lost.
namespace core {

class UnsavedInput {
public:
    virtual ~UnsavedInput() = default;
    virtual bool hasUnsavedInput() const = 0;
};

}  // namespace core
