#ifndef SI_ColorSwatchButton_h
#define SI_ColorSwatchButton_h

#include "UI_Button.h"
#include "UI_MenuPopper.h"

class UI_Color;
class UI_Event;
class UT_Color;

// A small square button showing the colour of a float list value (red,
// green and blue first). Dragging it with the left button carries its
// colour away, a dragged colour dropped on it is copied in, a colour pick
// on it receives its colour, and the right button pops up the pop-up colour
// selector on it while held. It draws itself; it never owns the value.
class SI_ColorSwatchButton : public UI_Button
{
public:
    SI_ColorSwatchButton(UI_Value *colorValue, int type, int size, int inset);
    ~SI_ColorSwatchButton() override;

    void interestDeleted(UI_Object *deleted) override;
    void getNaturalSize(int &width, int &height) override;
    void leftDrag(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightDrag(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    UI_Feel *pickAccepts(const MSG_Address &data, RE_Event &event) override;
    void pickNotify(const MSG_Address &data, int phase, RE_Event &event) override;
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void draw(RE_Render &r) override;
    void close() override;

    // Leaves the old value's interest list and joins the new one's; no
    // redraw.
    void setColorValue(UI_Value *value);
    UI_Value *getColorValue() const { return myColorValue; }
    int getSwatchSize() const { return mySize; }
    int getInset() const { return myInset; }
    UI_MenuPopper &getPopper() { return myPopper; }

    // The RGB colour of the first three components of a list (a single
    // component is a grey, missing ones 0).
    static UT_Color firstThree(const std::vector<float> &components);
    // The frame of bevel kind 6 in the theme's base colour and, inside it
    // less the inset, the colour (none when color is null).
    static void drawSwatch(RE_Render &r, int x, int y, int width, int height, int inset,
                           const UT_Color *color, bool enabled, bool on, bool located);

    // The drag colour every swatch drag carries.
    static bool start();
    static void stop();
    static UI_Color *getDragColor();

private:
    void colorValueChanged(UI_Event *event);

    UI_MenuPopper myPopper;
    UI_Value *myColorValue = nullptr;
    int mySize;
    int myInset;
};

#endif
