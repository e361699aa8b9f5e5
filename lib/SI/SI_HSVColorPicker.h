#ifndef SI_HSVColorPicker_h
#define SI_HSVColorPicker_h

#include "SI_PanRendered.h"

class UI_Color;

// A strip of every hue from left to right, the full colours in its lower
// half fading to black at the bottom and to white at the top. It edits no
// value: dragging from it hands the colour under the pointer to drag and
// drop, and an eye-dropper pick can sample it.
class SI_HSVColorPicker : public SI_PanRendered
{
public:
    SI_HSVColorPicker(int width, int height);
    ~SI_HSVColorPicker() override;

    // Starts dragging the colour under the pointer.
    void leftDrag(RE_Event &event) override;
    // A colour target is taken here; anything else as any feel takes it.
    UI_Feel *pickAccepts(const MSG_Address &data, RE_Event &event) override;
    // A colour target gets the RGB under the event (screen coordinates);
    // anything else is not told.
    void pickNotify(const MSG_Address &data, int phase, RE_Event &event) override;

    // Hue (not clamped), saturation and value at a position of the feel.
    void hsvAt(int x, int y, float &hue, float &saturation, float &value);
    // The same as red, green and blue.
    void rgbAt(int x, int y, float rgb[3]);

    // The one colour that every drag out of a picker carries, made when the
    // widget module starts and deleted when it stops; null in between.
    static void createDragColor();
    static void destroyDragColor();
    static UI_Color *getDragColor();
};

#endif
