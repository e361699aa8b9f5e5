#ifndef IV_OverlayObject_h
#define IV_OverlayObject_h

#include "MSG_Handlers.h"
#include "UI_Feel.h"
#include "UT_Color.h"

#include <cstdint>
#include <vector>

class IV_Notify;
class IV_State;
class IV_ViewInfo;
class SI_Notify;

// The base of every overlay object: a feel drawn in frame coordinates over
// a viewer's image whose handles are told apart by 32-bit pick values,
// the handle index in bits 24-31 and a sub-id of the object's choosing in
// bits 0-23. Two tables, indexed by handle index, hold the object's member
// operations: press, drag and release for the left button, enter, move
// and leave for hovering. Index 0 never has an entry of its own choosing
// in the built-in objects; an index past a table or an empty operation
// calls nothing.
//
// While the object holds the pointer grab after a press, drags and the
// release go to the pressed handle wherever the pointer is, and hovering
// waits; the release then works the hover state out afresh. The object
// listens to its viewer state and turns the state's notices into three
// hooks: a new source, a new mapping of the image to the window, and new
// contents or a new time.
class IV_OverlayObject : public UI_Feel
{
public:
    typedef void (IV_OverlayObject::*Handler)(RE_Event &event);

    explicit IV_OverlayObject(IV_State *state);
    ~IV_OverlayObject() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;
    void rightDrag(RE_Event &event) override;
    void rightRelease(RE_Event &event) override;

    // The viewer got a new source; the base redraws later.
    virtual void handleChanged();
    // The image maps to the window differently; the base redraws later.
    virtual void sizeChanged();
    // The image shown changed (contents or time); the base redraws later.
    virtual void viewChanged();
    const IV_ViewInfo &getViewer() const;
    IV_State *getState() const { return myState; }

    // Entry index of the tables, grown with empty entries as needed; any
    // operation may be null. T is the concrete object's class.
    template <class T>
    void setPressHandlers(int index, void (T::*press)(RE_Event &), void (T::*drag)(RE_Event &),
                          void (T::*release)(RE_Event &))
    {
        setHandlers(myPressTable, index, static_cast<Handler>(press), static_cast<Handler>(drag),
                    static_cast<Handler>(release));
    }
    template <class T>
    void setHoverHandlers(int index, void (T::*enter)(RE_Event &), void (T::*move)(RE_Event &),
                          void (T::*leave)(RE_Event &))
    {
        setHandlers(myHoverTable, index, static_cast<Handler>(enter), static_cast<Handler>(move),
                    static_cast<Handler>(leave));
    }

    static int handleIndex(uint32_t pick) { return int(pick >> 24); }
    static int handleIndex(const RE_Event &event) { return handleIndex(pickValue(event)); }
    static int pickSubId(const RE_Event &event) { return int(pickValue(event) & 0xffffff); }
    static uint32_t makePick(int handle, int subId)
    {
        return (uint32_t(handle) << 24) + (uint32_t(subId) & 0xffffff);
    }
    // The pick value the toolkit put in the event.
    static uint32_t pickValue(const RE_Event &event);

    // In a pick pass, the next shapes belong to this object with the value
    // of the handle and sub-id; otherwise nothing.
    void pushPickName(RE_Render &r, int handle, int subId) const;

    // A text in the box (x, y, w, h) of frame coordinates, its lower-left
    // corner at (x, y), aligned as the render's drawText aligns (0-2
    // centred, 3-5 at the bottom, 6-8 at the top of the box as seen). The
    // box goes to the render by its upper corner with a negative height,
    // which is the box in window pixels with its top first under the
    // frame transform, whether or not the render orders the corners.
    static void drawFrameText(RE_Render &r, int alignment, float x, float y, float w, float h,
                              const char *text);

    // Entries of the overlay palettes; the index wraps round the palette,
    // second takes the entry's second colour. Black without the palette.
    static UT_Color gadgetColor(int index, bool second);
    static UT_Color outlineColor(int index, bool second);

    uint32_t getHoverPick() const { return myHoverPick; }
    uint32_t getPressedPick() const { return myPressedPick; }

private:
    struct Entry
    {
        Handler first = nullptr;
        Handler second = nullptr;
        Handler third = nullptr;
    };
    enum Slot
    {
        FIRST,
        SECOND,
        THIRD
    };

    static void setHandlers(std::vector<Entry> &table, int index, Handler a, Handler b,
                            Handler c);
    // Calls the operation of the event's handle in the table, if any.
    void dispatch(const std::vector<Entry> &table, Slot slot, uint32_t pick, RE_Event &event);
    bool holdsGrab() const { return getGrabFeel() == this; }

    void onSourceChanged(const IV_Notify &msg);
    void onNewSource(const IV_Notify &msg);
    void onImagePlaceChanged(const IV_Notify &msg);
    void onCurrentTime(const IV_Notify &msg);
    void onSINotify(const SI_Notify &msg);
    static const MSG_Handlers<IV_OverlayObject> theHandlers;

    std::vector<Entry> myPressTable;
    std::vector<Entry> myHoverTable;
    IV_State *myState;
    uint32_t myHoverPick = 0;
    uint32_t myPressedPick = 0;
};

#endif
