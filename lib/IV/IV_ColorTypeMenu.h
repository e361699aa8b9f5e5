#ifndef IV_ColorTypeMenu_h
#define IV_ColorTypeMenu_h

#include "SI_DynMenuList.h"

// The colour tools' colour-type menu: "RGB Native", "RGB Float",
// "RGB Log", "HSL", "HSV", "HWB", "YIQ", "YUV", each with its colour space
// and whether values show natively or as logs.
class IV_ColorTypeMenu : public SI_DynMenuList
{
public:
    IV_ColorTypeMenu() = default;
    ~IV_ColorTypeMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    // Out of range: RGB, not native, not log.
    static int getColorSpace(int index);
    static bool isNative(int index);
    static bool isLog(int index);
};

#endif
