#ifndef EPLE_State_h
#define EPLE_State_h

#include "COPUI_GroupState.h"

#include <vector>

class UI_Value;
class UT_CharString;

// The view state of the extra-parameter editor: the group it edits and the
// name values of all its entries, so that names can be kept unique. It
// saves nothing.
class EPLE_State : public COPUI_GroupState
{
public:
    EPLE_State();
    ~EPLE_State() override;

    // Each entry registers its name value while it lives.
    void addName(UI_Value *name);
    void removeName(UI_Value *name);

    // Makes the text an identifier, then appends or increments a number
    // while a registered name equals it; true when the text changed.
    bool makeUnique(UT_CharString &text) const;
    // The same for a registered name value, which is not its own clash;
    // sets the value's text when it changed.
    bool makeNameUnique(UI_Value *name) const;

private:
    bool taken(const UT_CharString &text, const UI_Value *self) const;
    bool uniquify(UT_CharString &text, const UI_Value *self) const;

    std::vector<UI_Value *> myNames;
};

#endif
