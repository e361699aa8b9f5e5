#ifndef UI_Feel_h
#define UI_Feel_h

#include "UI_Object.h"
#include "UT_CharString.h"

#include <vector>

// An interactive rectangle of a window. So far: its parent and the hot-key
// contexts it reports.
class UI_Feel : public UI_Object
{
public:
    UI_Feel();
    ~UI_Feel() override;

    UI_Feel *getParent() const { return myParent; }
    void setParent(UI_Feel *parent) { myParent = parent; }

    // The hot-key contexts that apply to the feel, outermost first: the
    // parent's, then the feel's own (a plain feel has none of its own).
    virtual void getHotKeyContexts(std::vector<UT_CharString> &list) const;

private:
    UI_Feel *myParent = nullptr;
};

#endif
