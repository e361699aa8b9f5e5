#ifndef SI_InsetLayout_h
#define SI_InsetLayout_h

class LO_Look;
class UI_Object;
class UI_Value;

// How the inset buttons arrange an icon and a label inside their frame:
// arrangement 0 puts the icon left of the label, 1 above it, 2 below it;
// any other leaves the icon out; and the width groups whose members take
// the width of the widest. Shared by the standard buttons and the inset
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
    // A width group (an int value, or null) narrower than the width is
    // raised to it, announced (reason 1) from the source.
    static void raiseWidthGroup(UI_Value *group, UI_Object *source, int width);
    // The same, or the group's width in place of a narrower one.
    static void applyWidthGroup(UI_Value *group, UI_Object *source, int &width);
    // Deletes a look that is not shared and clears the pointer.
    static void deleteOwned(LO_Look *&look);
};

#endif
