#ifndef UI_Slider_h
#define UI_Slider_h

#include "UI_SliderRange.h"

class UI_Event;

// A track with a knob whose place shows the value between the minimum and
// the maximum. The knob is a fraction of the track (a proportional knob,
// as in a scroll bar) or as long as its look (a fixed knob). Dragging the
// knob, clicking beside it (paging by a knob or jumping to the click) or
// dragging with Shift at a tenth of the speed changes the value.
class UI_Slider : public UI_SliderRange
{
public:
    UI_Slider(bool vertical, LO_Look *look, int width, int height);
    ~UI_Slider() override;

    void interestDeleted(UI_Object *deleted) override;
    // The look's natural size, or the knob look's when one is set; each
    // side at least 14.
    void getNaturalSize(int &width, int &height) override;
    // Stores the request; the feel is enabled only while the knob can move.
    void setEnabled(bool on) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // Whether the pointer is on the knob (never at a release); true when
    // the caller should redraw.
    virtual bool locate(RE_Event &event, int reason);
    // The press (3), drag (2) and release (1) logic; true when the caller
    // should redraw.
    virtual bool track(RE_Event &event, int reason);
    // Every value the slider is about to write passes through here.
    virtual float adjustValue(float v) { return v; }
    // The knob alone, in the alternate look while the value lies outside
    // the interval; what draw puts over the track.
    void drawKnob(RE_Render &r);

    // Deletes the previous unshared knob looks. The alternate look shows
    // while the value lies outside the interval.
    void setKnobLooks(LO_Look *look, LO_Look *alternate);
    LO_Look *getKnobLook() const { return myKnobLook; }
    LO_Look *getKnobAlternateLook() const { return myKnobAlternateLook; }
    // Clamped to [0, 1].
    void setKnobSize(float fraction);
    float getKnobSize() const { return myKnobFraction; }
    // The fraction follows the value's float; null puts it back to 1.
    void setKnobSizeValue(UI_Value *value);
    UI_Value *getKnobSizeValue() const { return myKnobSizeValue; }
    // The knob is as long as its look's natural width.
    void setFixedKnob(bool on);
    void setJumpToClick(bool on) { myJumpToClick = on; }
    void setHideKnobWhenDisabled(bool on) { myHideKnobWhenDisabled = on; }
    void setPointerOnKnob(bool on) { myPointerOnKnob = on; }
    bool isPointerOnKnob() const { return myPointerOnKnob; }
    bool isClamped() const { return myClamped; }

    bool canMove() const { return myFixedKnob || myKnobFraction < 1.0f; }
    bool isOnKnob(int p) const { return myKnobPos <= p && p <= myKnobPos + myKnobLength; }
    bool isEventOnKnob(const RE_Event &event) const { return isOnKnob(axisOf(event)); }
    int knobPositionForEvent(const RE_Event &event) const;
    float valueAtPosition(int k) const;
    int positionOfValue(float v) const;

    int getTrackStart() const { return myTrackStart; }
    int getTrackEnd() const { return myTrackEnd; }
    int getKnobLength() const { return myKnobLength; }
    int getKnobPosition() const { return myKnobPos; }

private:
    void updateGeometry() override;
    int clampToTrack(int k) const;
    void onKnobSize(UI_Event *event);
    void readKnobSize();
    // Writes the value at a knob position; true when the caller redraws.
    bool writeAt(int k, int reason);
    // Moves the value by a tenth of the pointer's motion.
    bool writeFine(int p, int reason);
    bool writeValue(float v, int reason);

    UI_Value *myKnobSizeValue = nullptr;
    LO_Look *myKnobLook = nullptr;
    LO_Look *myKnobAlternateLook = nullptr;
    float myKnobFraction = 1.0f;
    int myTrackStart = 0, myTrackEnd = 0, myKnobLength = 0, myKnobPos = 0;
    int myKnobAtPress = 0, myPointerAtPress = 0, myLastPointer = 0;
    bool myClamped = false;
    bool myPointerOnKnob = false;
    bool myFine = false;
    bool myHideKnobWhenDisabled = false;
    bool myWantsEnabled;
    bool myJumpToClick = false;
    bool myFixedKnob = false;
};

#endif
