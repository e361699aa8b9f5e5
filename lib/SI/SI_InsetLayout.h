#ifndef SI_InsetLayout_h
#define SI_InsetLayout_h

class LO_Look;

// How the inset buttons arrange an icon and a label inside their frame:
// arrangement 0 puts the icon left of the label, 1 above it, 2 below it;
// any other leaves the icon out. Shared by the inset button and the inset
// menu button.
class SI_InsetLayout
{
public:
    // The frame's borders around the icon and the label as arranged; a
    // label width other than 0 fixes the label part's width.
    static void naturalSize(LO_Look *frame, LO_Look *icon, LO_Look *label, int arrangement,
                            int labelWidth, int &width, int &height);
    // The icon's rectangle inside (x, y, w, h) by the arrangement; the
    // rectangle becomes what is left for the label. False (nothing
    // changed) when no icon is drawn.
    static bool placeIcon(LO_Look *icon, int arrangement, int &x, int &y, int &w, int &h,
                          int &iconX, int &iconY, int &iconW, int &iconH);
    // Deletes a look that is not shared and clears the pointer.
    static void deleteOwned(LO_Look *&look);
};

#endif
