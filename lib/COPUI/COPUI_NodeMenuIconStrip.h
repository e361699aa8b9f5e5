#ifndef COPUI_NodeMenuIconStrip_h
#define COPUI_NodeMenuIconStrip_h

#include "UI_MenuStrip.h"

class COPUI_NodeMenuGroupList;
class PREF_Notify;
class UI_Value;

// A pop-up strip of one node menu group drawn as icon buttons, six to a
// row, rebuilt whenever the groups change. An empty group shows
// "<No <name> Nodes>"; an unknown group leaves the strip empty.
class COPUI_NodeMenuIconStrip : public UI_MenuStrip
{
public:
    COPUI_NodeMenuIconStrip(const char *groupName, int screen);
    ~COPUI_NodeMenuIconStrip() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void rebuild();

    COPUI_NodeMenuGroupList *getGroup() const { return myGroup; }
    UI_Value *getWidthValue() const { return myWidth; }

private:
    void onGroupChange(const PREF_Notify &note);
    static const MSG_Handlers<COPUI_NodeMenuIconStrip> theHandlers;

    COPUI_NodeMenuGroupList *myGroup;
    UI_Value *myWidth;
};

#endif
