#ifndef SI_InsetMenuButton_h
#define SI_InsetMenuButton_h

#include "SI_MenuButton.h"

// A menu button drawn as an inset button: an icon and a label in a plain
// frame, arranged as on the inset button (0 icon left, 1 above, 2 below
// the label), in an optional width group. On a dynamic menu list the label
// shows the chosen item's label. It draws the menu marker and makes no
// room for it.
class SI_InsetMenuButton : public SI_MenuButton
{
public:
    // On a strip; the bevel-only frame, natural size. The last two
    // arguments are accepted and not used.
    SI_InsetMenuButton(const char *label, const char *iconSet, SI_MenuStrip *strip,
                       UI_Value *widthValue, int arrangement, int = 0, int = 0);
    // On a strip made for the list, with a fixed label width (0: natural)
    // and the requested size.
    SI_InsetMenuButton(const char *label, const char *iconSet, SI_DynMenuList *list,
                       UI_Value *widthValue, int arrangement, int labelWidth, int width = 0,
                       int height = 0);
    // Deletes the icon and label looks unless they are shared.
    ~SI_InsetMenuButton() override;

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;

    void setIconSelected(bool on);
    bool isIconSelected() const;
    // Raises the width group to the natural width.
    void updateWidthValue();

    LO_Look *getIconLook() const { return myIcon; }
    LO_Look *getLabelLook() const { return myLabel; }

private:
    void makeParts(const char *label, const char *iconSet, unsigned frameStyle);

    int myArrangement;
    UI_Value *myInsetWidthValue;
    LO_Look *myIcon = nullptr;
    LO_Look *myLabel = nullptr;
    int myLabelWidth;
};

#endif
