#ifndef IV_ROIMenu_h
#define IV_ROIMenu_h

#include "SI_DynMenuList.h"

// The region-of-interest menu: "Off" (0), "Active" (1), "Edit" (2).
class IV_ROIMenu : public SI_DynMenuList
{
public:
    IV_ROIMenu() = default;
    ~IV_ROIMenu() override;

    int getNumItems() override { return 3; }
    const char *getItemLabel(int index) override;
    // Other modes change nothing; a new choice is announced.
    void setMode(int mode);
    int getMode() const;
    // The mode the state's two flags show.
    static int modeFor(bool use, bool edit) { return !use ? 0 : edit ? 2 : 1; }
};

#endif
