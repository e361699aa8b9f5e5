#ifndef DOCK_MoverButton_h
#define DOCK_MoverButton_h

#include "UI_Feel.h"

class DOCK_Child;
class DOCK_DNDDrawMove;

// The title of a view's bar: pressing and dragging it drags the whole view,
// drawn as an outline of its rectangle that follows the pointer; where it
// is dropped decides what happens to the view.
class DOCK_MoverButton : public UI_Feel
{
public:
    DOCK_MoverButton(DOCK_Child *view, LO_Look *look, int cursor);
    ~DOCK_MoverButton() override;

    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    // A window of its own, when the button has one, shows its cursor.
    void createWindow() override;

    void setCursorShown(bool shown) { myCursorShown = shown; }
    bool isCursorShown() const { return myCursorShown; }
    DOCK_Child *getView() const { return myView; }

    // The outline the movers share: the docking module's drop outline, or
    // without one a drawer of the movers' own, made on first use and freed
    // by stop.
    static DOCK_DNDDrawMove *getOutline();
    static void stop();
    // Starts dragging the view from the source feel, which takes the grab:
    // the shared outline starts over the view's rectangle and follows the
    // pointer from the grab point (the source's coordinates, as the event).
    static void beginViewDrag(UI_Feel &source, DOCK_Child &view, RE_Event &event, int grabX,
                              int grabY);

protected:
    void hideCursor();

private:
    DOCK_Child *myView;
    int myCursor;
    bool myCursorShown = false;
};

#endif
