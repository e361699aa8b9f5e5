#ifndef UI_ScrollInfinite_h
#define UI_ScrollInfinite_h

#include "UI_Container.h"
#include "UT_Matrix3.h"

class MSG_TimerNotify;
class UI_Action;
class UI_Event;

// A container whose children live on a plane larger than the area: two
// scroll values pan the plane (each is the plane coordinate, after
// scaling, shown at the area's left or top edge) and two scale values
// magnify it; the two scale slots may hold one value (uniform zoom). The
// middle button pans, auto-scrolling while the pointer is outside; Ctrl
// with the middle button zooms; the wheel scrolls by 20 pixels. The area
// draws its children in a double-buffered window of its own.
class UI_ScrollInfinite : public UI_Container
{
public:
    UI_ScrollInfinite(UI_Layout *layout, LO_Look *look, int width, int height);
    // Cancels both timers and stops listening to the values.
    ~UI_ScrollInfinite() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A wheel step scrolls vertically by 20.
    void wheel(RE_Event &event) override;
    // Clears a deleted value from every slot that holds it.
    void interestDeleted(UI_Object *deleted) override;
    // The layout arranges the children on the plane; the area keeps its
    // size.
    void layout() override;
    // The children lie on the scrolled plane.
    bool isPlane() const override { return true; }
    // 10 x 10, whatever the contents.
    void getNaturalSize(int &width, int &height) override;
    // Also drops the cached transform.
    void invalidatePlacement() override;
    // Both also note the scroll and scale values the children were placed
    // with.
    void place(bool useParentTransform) override;
    void placeTransformed(const UT_Matrix3 &m) override;
    // The plane's scale and offset, cached per pair of flags.
    bool buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset) override;
    // Marks the area and its parent, no further up.
    void setLayoutValidUp(bool on) override;
    void middlePress(RE_Event &event) override;
    void middleDrag(RE_Event &event) override;
    void middleRelease(RE_Event &event) override;
    // Makes the double-buffered window of the area.
    void createWindow() override;

    // Scroll to 0 and scale to 1, each announced.
    virtual void goHome(bool redraw);
    // The middle of the contents to the middle of the area.
    virtual void goCenter();
    virtual void goCentroid();
    // The contents fill the area, then goCenter.
    virtual void fit();
    virtual void zoomIn();
    virtual void zoomOut();
    // After each auto-scroll step that moved; a hook for subclasses.
    virtual void autoScrolled(int dx, int dy);
    // True while what the area draws moves with its plane alone, so that
    // a scroll may move the drawn picture instead of drawing it again (a
    // subclass that draws something fixed to the window says false).
    virtual bool canScrollByCopy() const { return true; }
    // Draws as a container does, noting the values a whole drawing showed.
    void draw(RE_Render &r) override;
    // Keeps the plane point at the middle of the area there across a change
    // of scale; the scroll value is set without being announced.
    virtual void keepCenterX(float oldScale, float newScale);
    virtual void keepCenterY(float oldScale, float newScale);
    // The children's union grown by the layout's border, or the area.
    virtual void getContentsBounds(int &xmin, int &xmax, int &ymin, int &ymax);
    // Moves each scroll value by its delta, within its range; true when
    // anything moved.
    virtual bool scrollBy(int dx, int dy);

    void setScrollX(UI_Value *value);
    void setScrollY(UI_Value *value);
    void setScaleX(UI_Value *value);
    void setScaleY(UI_Value *value);
    // One value in both scale slots.
    void setScale(UI_Value *value);
    UI_Value *getScrollX() const { return myScrollX; }
    UI_Value *getScrollY() const { return myScrollY; }
    UI_Value *getScaleX() const { return myScaleX; }
    UI_Value *getScaleY() const { return myScaleY; }
    void setZoomAboutCenter(bool on) { myZoomAboutCenter = on; }
    bool isZoomAboutCenter() const { return myZoomAboutCenter; }
    void getLastPointer(int &x, int &y) const
    {
        x = myLastX;
        y = myLastY;
    }
    bool isAutoScrolling() const { return myAutoScrolling; }
    bool hasAutoScrollTimer() const { return myAutoScrollTimer != 0; }

    // What the middle button does, for subclasses that pan with another
    // button: without a grab and without auto-scroll.
    void beginPan(RE_Event &event);
    void pan(RE_Event &event);
    void resetPointer(RE_Event &event);
    void stopAutoScroll();
    // The auto-scroll of a drag with any button, in the pointer's sense:
    // nothing while the pointer is inside the area; past an edge the plane
    // keeps sliding towards the pointer by the last motion, as a pan does.
    void dragScroll(RE_Event &event);

private:
    void onIncrementValue(const UI_Action &action);
    void onDecrementValue(const UI_Action &action);
    void onGoHome(const UI_Action &action);
    void onGoCenter(const UI_Action &action);
    void onGoCentroid(const UI_Action &action);
    void onFit(const UI_Action &action);
    bool onValueChange(const UI_Event &event);
    bool onTimer(const MSG_TimerNotify &notice);
    static const MSG_Handlers<UI_ScrollInfinite> theHandlers;

    // Puts value into slot, leaving the old one unless another slot holds
    // it.
    void replaceValue(UI_Value *&slot, UI_Value *value);
    bool holds(const UI_Value *value) const;
    // The four values as they are now, 0 or 1 for an empty slot.
    void currentValues(float values[4]) const;
    void notePlaced();
    // True while the children's placement is valid and was made with the
    // values as they are now: a value change announced after the scroll
    // that placed them needs no second placement.
    bool placedAtCurrentValues() const;
    // After a scroll from the values before at the scale of 1: moves the
    // children's placements by the scroll instead of placing them again
    // (one pass of additions over thousands of canvas items); false when
    // that does not apply and the placement has to be made afresh.
    bool offsetChildren(const float before[4]);
    // A scroll the user makes (the middle-button pan, the wheel): what the
    // area showed is moved within its window and only the uncovered strips
    // are drawn, where that shows what a whole drawing would.
    bool scrollByHand(int dx, int dy);
    // After offsetChildren: moves the complete back buffer's picture by the
    // scroll from the values before and asks for the uncovered strips
    // alone; false when it cannot, and the whole area is to be drawn.
    bool copyScrolled(const float before[4]);
    // Steps the scale by delta within its range.
    void zoomBy(float delta);
    // Sets and announces a scale, keeping the centre when asked; true when
    // it changed.
    bool setScaleTo(UI_Value *scale, float target, bool horizontal, UI_Object *source,
                    int reason);
    void zoomDrag(RE_Event &event, int reason);
    // Stores the motion; true when the pointer is inside the area.
    bool checkAutoScroll(RE_Event &event, bool panSense);
    void autoScrollStep();
    void startTimer(int &id, float seconds);
    void cancelTimer(int &id);
    void showCursor(int cursor, bool push);

    UI_Value *myScrollX = nullptr;
    UI_Value *myScrollY = nullptr;
    UI_Value *myScaleX = nullptr;
    UI_Value *myScaleY = nullptr;
    UT_Matrix3 myTransform;
    bool myTransformValid = false;
    bool myTransformAncestors = false;
    bool myTransformOffset = false;
    float myPlacedValues[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool myPlacedValuesKnown = false;
    // The values the last scrollBy left, which it drew for.
    float myScrolledValues[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool myScrolledValuesKnown = false;
    // The values the whole picture in the window's back buffer shows
    // (outside what is still to be drawn): a scroll moves it only from
    // those.
    float myPictureValues[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool myPictureKnown = false;
    int myLastX = 0, myLastY = 0;
    int myDeltaX = 0, myDeltaY = 0;
    int myZoomStartX = 0, myZoomStartY = 0;
    float myStartScaleX = 1.0f, myStartScaleY = 1.0f;
    bool myAutoScrolling = false;
    bool myZoomDrag = false;
    bool myZoomAboutCenter = true;
    bool myCursorPushed = false;
    bool myScrollByCopy = false;
    int myAutoScrollTimer = 0;
    int myCursorTimer = 0;
};

#endif
