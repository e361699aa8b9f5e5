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
    // dock keeps the rest for its work area. Rows along a top or bottom
    // side that do not all fit are shown whole, as many as fit, and the
    // wheel over the strip scrolls them a row at a time.
    void setRoom(int room);
    int getRoom() const { return myRoom; }
    // The first row shown, and the rows laid out (those of the views'
    // contents counted one by one).
    int getFirstRow() const { return myFirstRow; }
    int getRowCount() const { return myRowCount; }
    // Shows the rows from first on, as far as the room allows.
    void scrollToRow(int first);

    void wheel(RE_Event &event) override;

private:
    void layoutColumn();
    void layoutRows();
    static void wrapToHeight(DOCK_Child &strip, int avail);

    int myRoom = -1;
    int myFirstRow = 0;
    int myRowCount = 0;
    int myLastFirstRow = 0;
};

#endif
