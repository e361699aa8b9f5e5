#ifndef SI_MenuButton_h
#define SI_MenuButton_h

#include "UI_MenuButton.h"

class SI_DynMenuList;
class SI_MenuStrip;

// The standard menu button: opens its strip below itself (placement 3) on
// the left button. The forms on a dynamic menu list make the strip for
// the list; the button's value is then the list, else the strip's value.
// With the marker set the button draws the menu marker and, except in the
// icon forms, makes room for it.
class SI_MenuButton : public UI_MenuButton
{
public:
    // The shared look of the kind.
    SI_MenuButton(SI_MenuStrip *strip, int lookKind, bool marker, int width = 0,
                  int height = 0);
    // A text look of the kind with the label, centred; none without one.
    SI_MenuButton(const char *label, SI_MenuStrip *strip, int lookKind, bool marker,
                  int width = 0, int height = 0);
    // The icon with the label (or the icon alone without one).
    SI_MenuButton(const char *label, const char *iconSet, SI_MenuStrip *strip, int lookKind,
                  bool marker, int width = 0, int height = 0);
    // The same three on a strip made for the list.
    SI_MenuButton(SI_DynMenuList *list, int lookKind, bool marker, int width = 0,
                  int height = 0);
    SI_MenuButton(const char *label, SI_DynMenuList *list, int lookKind, bool marker,
                  int width = 0, int height = 0);
    SI_MenuButton(const char *label, const char *iconSet, SI_DynMenuList *list, int lookKind,
                  bool marker, int width = 0, int height = 0);
    ~SI_MenuButton() override;

private:
    void attachStripValue(SI_MenuStrip *strip);
    void useSharedLook(int lookKind);
    void useTextLook(const char *label, int lookKind);
    void useIconLook(const char *label, const char *iconSet, int lookKind);
};

#endif
