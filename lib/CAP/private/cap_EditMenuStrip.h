#ifndef cap_EditMenuStrip_h
#define cap_EditMenuStrip_h

#include "SI_MenuStrip.h"

class CAP_Dock;

// The main menu's "Edit" menu, made anew every time before it opens so
// that "Undo" and "Redo" name the next steps.
class cap_EditMenuStrip : public SI_MenuStrip
{
public:
    cap_EditMenuStrip(CAP_Dock *dock, int screen);
    ~cap_EditMenuStrip() override;

    void updateColumns() override;
    void rebuildItems();

private:
};

#endif
