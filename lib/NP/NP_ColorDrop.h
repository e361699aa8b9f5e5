#ifndef NP_ColorDrop_h
#define NP_ColorDrop_h

#include "NP_StaticList.h"

// A colour list shown member by member, with an eye dropper in its
// header: a colour picked from the screen fills the members (from the
// second for a grouped list, flag 0x10000), each through its own widget.
class NP_ColorDrop : public NP_StaticList
{
public:
    using NP_StaticList::NP_StaticList;
    ~NP_ColorDrop() override;

    void pickDone(const MSG_Address &color, int reason) override;
    void pickCancelled() override;
    // The header is always a row, so that the eye dropper has its place.
    UI_Feel *buildHeader(UI_Feel *title, bool forceRow, int labelKind) override;
    // The tree with the eye dropper put into the header's last part, before
    // its key button (nothing in the one-row layout).
    UI_Feel *buildTree(int column, NP_Base *owner) override;
    const char *getClassName() const override { return "NP_ColorDrop"; }

    UI_Feel *getEyeDropper() const { return myEyeDropper; }

private:
    UI_Feel *myEyeDropper = nullptr;
};

#endif
