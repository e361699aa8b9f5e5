#ifndef COPUI_NodeMenuIconButton_h
#define COPUI_NodeMenuIconButton_h

#include "SI_Button.h"

class CMD_Command;

// One item of an icon strip: the node type's (or custom group's) icon over
// its label, as wide as the widest button of its strip. A button without a
// label has no icon and is disabled.
class COPUI_NodeMenuIconButton : public SI_Button
{
public:
    COPUI_NodeMenuIconButton(const char *label, UI_Value *widthValue, CMD_Command *command,
                             bool custom);
    ~COPUI_NodeMenuIconButton() override;

    // The larger of the label's and the icon's widths (the icon with a
    // pixel around it), the two heights added, then the strip's width.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;

    bool hasIcon() const { return myHasIcon; }
    LO_Look *getIconLook() const { return myIconLook; }

private:
    UI_Value *myStripWidth;
    bool myHasIcon = false;
    LO_Look *myIconLook = nullptr;
};

#endif
