#ifndef SI_IconButton_h
#define SI_IconButton_h

#include "SI_Button.h"

// A standard button whose look shows an icon of the catalogue, alone or
// with a text label. An icon set the catalogue does not know gives a
// button without a look.
class SI_IconButton : public SI_Button
{
public:
    // The icon look of the set in the style of the look kind; the margins
    // are accepted and not used.
    SI_IconButton(const char *iconSet, UI_Value *widthValue, int type, int lookKind, int width,
                  int height, int marginX, int marginY);
    // An icon with a text label in one look.
    SI_IconButton(const char *label, const char *iconSet, UI_Value *widthValue, int placement,
                  int justification, int type, int lookKind, int width, int height);
    ~SI_IconButton() override;
};

#endif
