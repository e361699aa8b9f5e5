#ifndef DOCK_DockingStrip_h
#define DOCK_DockingStrip_h

#include "DOCK_DockingBase.h"

// A docking container of bars (menu bar, tool bars, status bar) on one side
// of a dock: in rows along a top or bottom side, a bar going to a new row
// when it does not fit, or in one column along a left or right side.
class DOCK_Child;

class DOCK_DockingStrip : public DOCK_DockingBase
{
public:
    DOCK_DockingStrip(int side, int layer);
    ~DOCK_DockingStrip() override;

    bool writeLayout(int indent, UT_CharString &out) override;
    void layout() override;
    void createWindow() override;
    bool acceptsView(const DOCK_Child *view, int side) const override;

    // The most the strip may take across its side (-1 for no limit): its
    // dock keeps the rest for its work area. The rows are laid out in full
    // and shown as far as they fit.
    void setRoom(int room);
    int getRoom() const { return myRoom; }

private:
    void layoutColumn();
    void layoutRows();
    static void wrapToHeight(DOCK_Child &strip, int avail);

    int myRoom = -1;
};

#endif
