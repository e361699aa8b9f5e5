#ifndef IV_WipeMenu_h
#define IV_WipeMenu_h

#include "SI_MenuStrip.h"

// The wipe-type menu: one command item per wipe type, each running the
// viewer's "Set Wipe Mode ..." command, with the type's wipe icon.
class IV_WipeMenu : public SI_MenuStrip
{
public:
    IV_WipeMenu();
    ~IV_WipeMenu() override;

    enum
    {
        NUM_TYPES = 9
    };
    // The icon set of a wipe type: "Wipe/Horizontal" for 0 up to
    // "Wipe/None" for 8, and "Wipe/None" for anything else.
    static const char *getIconSet(int type);
    static const char *getItemLabel(int type);
    static const char *getCommandName(int type);
};

#endif
