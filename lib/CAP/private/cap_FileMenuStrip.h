#ifndef cap_FileMenuStrip_h
#define cap_FileMenuStrip_h

#include "SI_MenuStrip.h"

class CAP_Dock;

// The main menu's "File" menu, made anew every time before it opens so
// that the recent files and the state of "Revert" are current.
class cap_FileMenuStrip : public SI_MenuStrip
{
public:
    // The recent-file items are bound to recent[0] .. recent[3].
    cap_FileMenuStrip(CAP_Dock *dock, UI_Value *recent, int screen);
    ~cap_FileMenuStrip() override;

    void updateColumns() override;
    // Makes the items; what updateColumns runs first.
    void rebuildItems();

private:
    CAP_Dock *myDock;
    UI_Value *myRecent;
};

#endif
