#ifndef SI_ButtonStrip_h
#define SI_ButtonStrip_h

#include "UI_ButtonStrip.h"

class CMD_Command;
class SI_Button;
class SI_IconButton;

// A strip of standard buttons over one shared value, with the look of a
// look kind. With equal widths every button it makes joins the strip's own
// width group, so that all take the width of the widest.
class SI_ButtonStrip : public UI_ButtonStrip
{
public:
    // A null layout is a row with spacing 1.
    SI_ButtonStrip(int behavior, UI_Layout *layout, int lookKind, bool equalWidths);
    // The width group goes first, telling its listeners.
    ~SI_ButtonStrip() override;

    // A new labelled button appended with the value and the command (either
    // may be null); null when none could be made. Look kind 0 is the inset
    // toggle look for type 2, else the inset button look; one-of-many
    // labels are left-justified, the others centred.
    SI_Button *addButton(const char *label, CMD_Command *command, int type, int lookKind,
                         UI_Value *value, int width, int height);
    SI_IconButton *addIconButton(const char *iconSet, CMD_Command *command, int type,
                                 int lookKind, UI_Value *value, int width, int height);
    // The child at the index when it is a standard button, else null.
    SI_Button *getButton(int index) const;

    UI_Value *getWidthValue() const { return myWidthValue; }
    bool hasEqualWidths() const { return myEqualWidths; }

private:
    // Binds and appends a made button; false leaves it to the caller.
    bool adoptButton(SI_Button *button, CMD_Command *command, UI_Value *value);

    UI_Value *myWidthValue;
    bool myEqualWidths;
};

#endif
