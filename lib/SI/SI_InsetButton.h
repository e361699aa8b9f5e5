#ifndef SI_InsetButton_h
#define SI_InsetButton_h

#include "SI_Button.h"

// A button that shows an icon and a label side by side or stacked inside a
// plain frame. Arrangement 0 puts the icon left of the label, 1 above it,
// 2 below it; any other leaves the icon out. A label width other than 0
// fixes the width of the label part.
class SI_InsetButton : public SI_Button
{
public:
    // The look kind and the justification are accepted and not used, as are
    // the margins.
    SI_InsetButton(const char *label, const char *iconSet, UI_Value *widthValue,
                   int arrangement, int labelWidth, int type, int lookKind, int justification,
                   int width, int height, int marginX, int marginY);
    ~SI_InsetButton() override;

    // The frame's borders around the icon and the label as arranged, in the
    // button's own width group.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;

    // The icon's own selected flag, shown whatever the button's state.
    void setIconSelected(bool on);
    bool isIconSelected() const;
    // Raises the width group to the natural width.
    void updateWidthValue();

    LO_Look *getIconLook() const { return myIcon; }
    LO_Look *getLabelLook() const { return myLabel; }
    int getArrangement() const { return myArrangement; }

private:
    int myArrangement;
    UI_Value *myInsetWidthValue;
    LO_Look *myIcon = nullptr;
    LO_Look *myLabel = nullptr;
    int myLabelWidth;
};

#endif
