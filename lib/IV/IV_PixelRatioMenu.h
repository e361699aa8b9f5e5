#ifndef IV_PixelRatioMenu_h
#define IV_PixelRatioMenu_h

#include "SI_DynMenuList.h"

// The pixel-ratio menu: "Off", "Cheap", "Accurate"; the item is the
// viewer's pixel-ratio mode.
class IV_PixelRatioMenu : public SI_DynMenuList
{
public:
    IV_PixelRatioMenu() = default;
    ~IV_PixelRatioMenu() override;

    int getNumItems() override { return 3; }
    const char *getItemLabel(int index) override;
    // Modes other than 0, 1 and 2 change nothing.
    void setMode(int mode);
    // The chosen item as a mode; anything else reads as 0.
    int getMode() const;
};

#endif
