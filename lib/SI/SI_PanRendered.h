#ifndef SI_PanRendered_h
#define SI_PanRendered_h

#include "MSG_Handlers.h"
#include "UI_Feel.h"

class RE_Render;
class UI_ActionSetValue;

// The base of the pickers whose face is a computed field: the look (a
// rendered-image look as a rule) shows a view, part of a range, of a
// two-dimensional parameter space. u runs left to right and v bottom to top,
// although pixel rows run downward. The middle button pans the view; a
// "zoom_factor" set_value, increment_value or decrement_value action (any
// letter case) zooms it in whole steps. Optional margins around the field
// are filled with the look's background colour.
class SI_PanRendered : public UI_Feel
{
public:
    struct Rect
    {
        float x, y, w, h;
    };

    // The look becomes the feel's; range and view are the unit square.
    SI_PanRendered(LO_Look *look, int width, int height);
    ~SI_PanRendered() override;

    // Zooms on "zoom_factor" actions; every message then goes on to the
    // feel's own handling.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The feel's natural size plus the margins on both sides.
    void getNaturalSize(int &width, int &height) override;
    void middlePress(RE_Event &event) override;
    void middleDrag(RE_Event &event) override;
    void middleRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // Plain assignment: no clamping, no redraw, the look is not told.
    void setRange(const Rect &rect) { myRange = rect; }
    void setRange(float x, float y, float w, float h) { myRange = Rect{x, y, w, h}; }
    void setView(const Rect &rect) { myView = rect; }
    void setView(float x, float y, float w, float h) { myView = Rect{x, y, w, h}; }
    const Rect &getRange() const { return myRange; }
    const Rect &getView() const { return myView; }
    void setMargins(int x, int y)
    {
        myMarginX = x;
        myMarginY = y;
    }
    int getMarginX() const { return myMarginX; }
    int getMarginY() const { return myMarginY; }

    // Parameter space to the feel's pixels and back (origin at the feel's
    // top-left corner). Positions outside the field give values outside the
    // view; an inner side of 0 pixels gives the view's origin on that axis.
    void valueToPixel(float u, float v, int &px, int &py);
    void pixelToValue(int px, int py, float &u, float &v);

    // A proposed view brought inside the range.
    Rect clampView(const Rect &proposed) const;

    // The marker of the pickers' current colour: circle outlines of radius
    // 5 in black and 4 in white centred on (x, y) of the render.
    static void drawMarker(RE_Render &r, int x, int y);
    // Set n of the application's attribute list; null without the list.
    static class LO_Attributes *attributeSet(int n);
    // Rounded half up to hundredths (tenths).
    static float toHundredths(float v);
    static float toTenths(float v);
    // Writes count values into the vector's elements from first on, each
    // announced with the reason and the source: all of them for a press (3)
    // or a release (1), otherwise only those that moved by 0.00001 or
    // more. True when anything was written.
    static bool writeElements(class UI_Vector &vector, UI_Object *source, const float *values,
                              int first, int count, int reason);

protected:
    // The feel's placed size less the look's borders and the margins.
    void getInnerSize(int &width, int &height);
    // The event's position held inside the feel (0 to width - 1, 0 to
    // height - 1).
    void clampToFeel(const RE_Event &event, int &x, int &y);
    // The origin that drawing of the feel starts at: its placed position
    // without a window of its own, else (0, 0).
    void drawOrigin(int &x, int &y);
    // Stores the view, tells a rendered look and redraws.
    void applyView(const Rect &view);

private:
    void panTo(int x, int y);
    // A set_value runs the row of its name among the names set
    // (theValueSets), an increment_value or decrement_value among those
    // stepped (theValueSteps); both go on to the base.
    void onSetValue(const UI_ActionSetValue &action);
    void onStepValue(const UI_ActionSetValue &action);
    void onZoomSet(const UI_ActionSetValue &action);
    void onZoomStep(const UI_ActionSetValue &action);
    static const MSG_Handlers<SI_PanRendered> theValueSets;
    static const MSG_Handlers<SI_PanRendered> theValueSteps;
    // The view's size as a part of the range's: 1 shows the whole range.
    float currentZoom() const;
    // Shows the view zoomed by the factor f of the range's size, held
    // inside the range.
    void zoomTo(float f);
    static const MSG_Handlers<SI_PanRendered> theHandlers;

    Rect myRange{0.0f, 0.0f, 1.0f, 1.0f};
    Rect myView{0.0f, 0.0f, 1.0f, 1.0f};
    int myMarginX = 0;
    int myMarginY = 0;
    int myLastX = 0;
    int myLastY = 0;
};

#endif
