#ifndef IV_DockStripMain_h
#define IV_DockStripMain_h

#include "IV_DockChild.h"

#include <vector>

class IV_StateSelect;
class UI_Value;

// The viewer's main control strip ("Main Viewer Controls"): the channel
// selector of buffer 0, then zoom, size, region of interest and pixel
// ratio, in one width group. Built once, on the first title-bar update.
class IV_DockStripMain : public IV_DockChild
{
public:
    IV_DockStripMain(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~IV_DockStripMain() override;

    void updateChildBar() override;

    // The selectors, left to right; none before the build.
    const std::vector<IV_StateSelect *> &getSelectors() const { return mySelectors; }

    // The creator of the strip, made by the viewer's start.
    static DOCK_ChildCreator *getCreator();
    static bool makeCreator();
    static void deleteCreator();

private:
    UI_Value *myWidthGroup;
    std::vector<IV_StateSelect *> mySelectors;
};

#endif
