#ifndef UI_Range_h
#define UI_Range_h

#include "UI_SliderRange.h"

// The two-knob range control: a two-element float value (low, high) shown
// as a low knob, a bar between the knobs and a high knob on a track. A
// knob is dragged absolutely, the bar moves both knobs and keeps the width,
// and Shift drags at a tenth of the pointer's speed.
class UI_Range : public UI_SliderRange
{
public:
    UI_Range(bool vertical, LO_Look *look, int width, int height);
    ~UI_Range() override;

    // The look's natural size, each side at least 14.
    void getNaturalSize(int &width, int &height) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // Deletes the previous unshared looks. The low-knob look gives the knob
    // length and must be set before the feel is laid out.
    void setLooks(LO_Look *low, LO_Look *bar, LO_Look *high, LO_Look *lowAlternate,
                  LO_Look *barAlternate, LO_Look *highAlternate);

    // The looks in the order setLooks takes them (0 low knob to 5 high
    // alternate); null past them or where none is set.
    LO_Look *getPieceLook(int index) const
    {
        return index >= 0 && index < PIECES ? myLooks[index] : nullptr;
    }

    // The geometry as last computed: leading edges of the knobs, the knob
    // length and the first and last leading edge a knob may take.
    int getLowPosition() const { return myLowPos; }
    int getHighPosition() const { return myHighPos; }
    int getKnobLength() const { return myKnobLength; }
    int getTrackStart() const { return myTrackStart; }
    int getTrackEnd() const { return myTrackEnd; }
    bool isLowClamped() const { return myLowClamped; }
    bool isHighClamped() const { return myHighClamped; }
    // 0 before the low knob, 1 on it, 2 on the bar, 3 on the high knob, 4
    // after it.
    int zoneOf(int p) const;

private:
    enum Piece
    {
        LOW,
        BAR,
        HIGH,
        LOW_ALTERNATE,
        BAR_ALTERNATE,
        HIGH_ALTERNATE,
        PIECES
    };

    void updateGeometry() override;
    int clampToTrack(int k) const;
    // Writes the knob of the zone from a leading-edge position.
    void setKnob(int k, int reason, int zone);
    // Moves the knob (or both, on the bar) by the pointer's motion.
    void moveBy(int p, int reason, int zone, float factor);
    void track(RE_Event &event, int reason);
    void announce(int reason);
    void deleteLooks();

    LO_Look *myLooks[PIECES] = {};
    int myLowPos = 0, myHighPos = 0, myKnobLength = 0;
    int myTrackStart = 0, myTrackEnd = 0;
    int myDragOrigin = 0, myPressPos = 0, myLastPos = 0;
    int myZone = 2;
    bool myLowClamped = false, myHighClamped = false;
    bool myFine = false;
};

#endif
