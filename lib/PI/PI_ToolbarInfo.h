#ifndef PI_ToolbarInfo_h
#define PI_ToolbarInfo_h

#include "UT_CharString.h"

class PRM_DeclList;

// One toolbar that an overlay plug-in declares while it initialises: the
// viewer turns it into a dockable tool window holding its parameters.
class PI_ToolbarInfo
{
public:
    // The texts and the declarations are copied.
    PI_ToolbarInfo(const char *name, const char *label, int placement, bool firstOption,
                   bool secondOption, const PRM_DeclList *declarations);
    virtual ~PI_ToolbarInfo();

    PI_ToolbarInfo(const PI_ToolbarInfo &) = delete;
    PI_ToolbarInfo &operator=(const PI_ToolbarInfo &) = delete;

    // The tool window's tag and label.
    const char *getName() const { return myName.buffer(); }
    const char *getLabel() const { return myLabel.buffer(); }
    // 0 to 3: where the tool window docks.
    int getPlacement() const { return myPlacement; }
    bool getFirstOption() const { return myFirstOption; }
    bool getSecondOption() const { return mySecondOption; }
    const PRM_DeclList *getDeclarations() const { return myDeclarations; }

private:
    UT_CharString myName;
    UT_CharString myLabel;
    int myPlacement;
    bool myFirstOption;
    bool mySecondOption;
    PRM_DeclList *myDeclarations;
};

#endif
