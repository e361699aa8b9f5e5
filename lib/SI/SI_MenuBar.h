#ifndef SI_MenuBar_h
#define SI_MenuBar_h

#include "UI_MenuBar.h"

class SI_DynMenuList;
class SI_MenuButton;
class SI_MenuStrip;
class UI_MenuButton;

// The standard menu bar: a row of standard menu buttons in the bar's look,
// natural height. Each add and insert operation makes a menu button of the
// label (and icon) on a strip or on a strip made for a dynamic list.
class SI_MenuBar : public UI_MenuBar
{
public:
    // A null layout is a row with spacing 1.
    explicit SI_MenuBar(bool switchOnHover, UI_Layout *layout = nullptr);
    ~SI_MenuBar() override;

    SI_MenuButton *addMenu(const char *label, SI_MenuStrip *strip, int lookKind, int marker,
                           int width = 0);
    SI_MenuButton *addIconMenu(const char *label, const char *iconSet, SI_MenuStrip *strip,
                               int lookKind, int marker, int width = 0);
    SI_MenuButton *insertMenu(int position, const char *label, SI_MenuStrip *strip,
                              int lookKind, int marker, int width = 0);
    SI_MenuButton *insertIconMenu(int position, const char *label, const char *iconSet,
                                  SI_MenuStrip *strip, int lookKind, int marker, int width = 0);
    SI_MenuButton *addDynMenu(const char *label, SI_DynMenuList *list, int lookKind, int marker,
                              int width = 0);
    SI_MenuButton *addDynIconMenu(const char *label, const char *iconSet, SI_DynMenuList *list,
                                  int lookKind, int marker, int width = 0);
    SI_MenuButton *insertDynMenu(int position, const char *label, SI_DynMenuList *list,
                                 int lookKind, int marker, int width = 0);
    SI_MenuButton *insertDynIconMenu(int position, const char *label, const char *iconSet,
                                     SI_DynMenuList *list, int lookKind, int marker,
                                     int width = 0);

    // The child at the position when it is a menu button, else null.
    UI_MenuButton *getMenu(int index) const;

private:
    SI_MenuButton *placeButton(SI_MenuButton *button, int position);
};

#endif
