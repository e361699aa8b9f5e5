#ifndef DOCK_DockingArea_h
#define DOCK_DockingArea_h

#include "DOCK_DockingBase.h"
#include "MSG_Handlers.h"
#include "UI_Value.h"

class DOCK_Action;

class DOCK_Dock;
class DOCK_DockingAreaContainer;
class DOCK_DockingAreaResizer;
class DOCK_DockingAreaShutter;

// A docking container of tool areas on one side of a dock. Its tool areas
// share its length and are parted by split bars; the resizer bar on its
// inner edge drags it larger or smaller, and the shutter button in that
// bar shuts it down to the bar and opens it again.
class DOCK_DockingArea : public DOCK_DockingBase
{
public:
    // The size of a new area, and the size it opens to when it was never
    // open at another.
    static constexpr int DEFAULT_SIZE = 140;

    DOCK_DockingArea(DOCK_Dock *dock, int side, int layer);
    ~DOCK_DockingArea() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool writeLayout(int indent, UT_CharString &out) override;
    void setSize(int width, int height) override;
    bool setGeometry(int x, int y, int width, int height) override;
    bool acceptsView(const DOCK_Child *view, int side) const override;

    bool isOpen() const { return myOpenValue.getInt() != 0; }
    // Shuts an open area, opens a shut one.
    void toggleShutter();
    int getSavedSize() const { return mySavedSize; }
    UI_Value &getOpenValue() { return myOpenValue; }
    DOCK_DockingAreaContainer *getContainer() const { return myContainer; }
    DOCK_DockingAreaResizer *getResizer() const { return myResizer; }
    DOCK_DockingAreaShutter *getShutter() const { return myShutter; }

private:
    MSG_Message *onShutter(DOCK_Action *action);
    static const MSG_Handlers<DOCK_DockingArea> theHandlers;

    // The size across the side, of the area or of a new size.
    int across(int width, int height) const { return isLeftOrRight() ? width : height; }
    void setOpenState(bool open);
    // Shuts or opens the area when a new size crosses the bar's thickness.
    void followSize(int width, int height);

    DOCK_DockingAreaContainer *myContainer;
    DOCK_DockingAreaResizer *myResizer = nullptr;
    DOCK_DockingAreaShutter *myShutter = nullptr;
    UI_Value myOpenValue;
    int mySavedSize = DEFAULT_SIZE;
};

#endif
