#ifndef SI_Button_h
#define SI_Button_h

#include "UI_Button.h"

// The standard button: a toolkit button with a themed look chosen by look
// kind, the text margins of that look, and an optional width group (an int
// value, not owned) whose members all take the width of the widest.
class SI_Button : public UI_Button
{
public:
    // Without a width group. Look kind 0 is the toggle look for type 2,
    // else the button look; with a label the look is a text look of the
    // kind, without one the kind's shared look.
    SI_Button(const char *label, int type, int lookKind, int justification, int width,
              int height, int marginX, int marginY);
    // The same in the width group, which the label's width then seeds.
    SI_Button(const char *label, UI_Value *widthValue, int type, int lookKind,
              int justification, int width, int height, int marginX, int marginY);
    // A ready look (for example an icon look) in the width group.
    SI_Button(UI_Value *widthValue, int type, LO_Look *look, int width, int height);
    ~SI_Button() override;

    // The feel's natural size, widened to the width group's value or
    // raising it (announced, reason 1, from this button).
    void getNaturalSize(int &width, int &height) override;

    // Replaces the text of a text look; nothing is redrawn.
    void setText(const char *label);
    // Raises the width group to the width of the text look.
    void updateWidthValue();
    UI_Value *getWidthValue() const { return myWidthValue; }

    // A button that takes the keyboard focus in Tab's round (a dialog's
    // buttons): Tab and Shift+Tab reach it from the fields and buttons
    // beside it; while it has the focus it is drawn with a mark inside its
    // edge, Space or Return presses it, Tab moves on and Escape gives the
    // focus up.
    void setTakesFocus(bool on) { myTakesFocus = on; }
    bool takesFocus() const { return myTakesFocus; }
    UI_Feel *findNextFeel(UI_Feel *from) override;
    UI_Feel *findPreviousFeel(UI_Feel *from) override;
    bool handleKey(RE_Event *event) override;
    void focusIn() override;
    void focusOut() override;
    void draw(RE_Render &r) override;

protected:
    // The group takes the width when it is narrower, else gives its own.
    void applyWidthGroup(UI_Value *group, int &width);

private:
    void makeLook(const char *label, int type, int lookKind, int justification, int marginX,
                  int marginY);

    UI_Value *myWidthValue = nullptr;
    bool myTakesFocus = false;
};

#endif
