#ifndef SI_HSArc_h
#define SI_HSArc_h

#include "SI_PanRendered.h"

class UI_Event;
class UI_Vector;

// A hue and saturation disk showing a sector: a hue range (start and end
// angle in degrees, counter-clockwise from the right) and a saturation
// range (inner and outer radius). Its four edges, or the whole sector, are
// dragged with the left button; the part under the pointer is found by a
// pick pass and highlighted while the pointer is over it.
class SI_HSArc : public SI_PanRendered
{
public:
    // The parts of the sector, as pick ids and bits.
    enum
    {
        START_EDGE = 1,
        END_EDGE = 2,
        INNER_ARC = 4,
        OUTER_ARC = 8,
        INSIDE = 15
    };

    SI_HSArc(int width, int height);
    // Leaves the interest lists of both ranges.
    ~SI_HSArc() override;

    // Forgets a range that is deleted.
    void interestDeleted(UI_Object *deleted) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // Two-element vectors, not owned (either may be null); any change of
    // either redraws the picker.
    void setRanges(UI_Vector *hueRange, UI_Vector *saturationRange);
    UI_Vector *getHueRange() const { return myHueRange; }
    UI_Vector *getSaturationRange() const { return mySaturationRange; }
    int getHighlight() const { return myHighlight; }
    int getDragParts() const { return myDragParts; }

    // The part for a pick id at a position: the inside counts only where
    // the position's hue and saturation lie within both ranges.
    int partAt(int pickId, int x, int y);

private:
    void onRangeChanged(UI_Event *event);
    void hover(RE_Event &event);
    void pointerHueSaturation(RE_Event &event, float &hue, float &saturation);
    void update(RE_Event &event, int reason);
    void drawEdges(RE_Render &r);

    UI_Vector *myHueRange = nullptr;
    UI_Vector *mySaturationRange = nullptr;
    float myOriginHue = 0.0f;
    float myOriginSaturation = 0.0f;
    float myPressStart = 0.0f, myPressEnd = 0.0f, myPressInner = 0.0f, myPressOuter = 0.0f;
    int myDragParts = 0;
    int myHighlight = 0;
};

#endif
