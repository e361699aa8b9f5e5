#ifndef SI_OptionMenuButton_h
#define SI_OptionMenuButton_h

#include "SI_MenuButton.h"

// A menu button that shows the label of the chosen item of its dynamic
// menu list and opens its strip at the pointer (placement 6). Over a list
// it is as wide as the widest label plus room for the marker; an index out
// of range shows no label.
class SI_OptionMenuButton : public SI_MenuButton
{
public:
    SI_OptionMenuButton(SI_DynMenuList *list, int lookKind);
    SI_OptionMenuButton(SI_MenuStrip *strip, int lookKind);
    ~SI_OptionMenuButton() override;

    // Over a list: the widest label (and the tallest) plus 14 for the
    // marker; a requested width holds unless the button stretches. Else
    // the menu button's natural size.
    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render &r) override;

    // The label shown now; null for none.
    const char *getShownLabel() const;

private:
    void setUp(int lookKind);
};

#endif
