#ifndef NP_SizeList_h
#define NP_SizeList_h

#include "NP_StaticList.h"

class COPUI_ResolutionsMenuList;
class UI_Event;

// A width and height pair in one row with a menu of standard resolutions;
// choosing one sets both members in one undo block.
class NP_SizeList : public NP_StaticList
{
public:
    NP_SizeList(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_SizeList() override;

    void addExtraControls(UI_Container *row, UI_Container *column) override;
    const char *getClassName() const override { return "NP_SizeList"; }

    // Sends the resolution to the members: integers as they are, values
    // relative to a range frame divided by it. Animated members away from
    // a key without auto-key are shown again instead, as are members whose
    // range frame is 0; nothing at all is sent when no member takes it.
    void applyResolution(int width, int height);
    COPUI_ResolutionsMenuList *getResolutions() const { return myResolutions; }

private:
    void resolutionChosen(UI_Event *event);

    COPUI_ResolutionsMenuList *myResolutions;
};

#endif
