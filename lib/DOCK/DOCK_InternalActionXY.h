#ifndef DOCK_InternalActionXY_h
#define DOCK_InternalActionXY_h

#include "DOCK_InternalAction.h"

#include <cstdint>

// An internal docking request at a pointer position (in the receiving
// dock's coordinates), with the button and modifier state of the pointer
// event that made it: bits 0 to 2 buttons 1 to 3, bit 4 Alt, bit 5 Shift,
// bit 6 Ctrl.
class DOCK_InternalActionXY : public DOCK_InternalAction
{
public:
    explicit DOCK_InternalActionXY(int subType);
    DOCK_InternalActionXY(const MSG_Address &sender, int subType, uint16_t state, int x, int y);
    DOCK_InternalActionXY(const DOCK_InternalActionXY &other);
    ~DOCK_InternalActionXY() override;

    DOCK_InternalAction *clone() const override;

    int getX() const { return myX; }
    int getY() const { return myY; }
    void setXY(int x, int y)
    {
        myX = x;
        myY = y;
    }
    uint16_t getState() const { return myState; }
    void setState(uint16_t state) { myState = state; }

    bool isButtonDown() const { return (myState & 0x7) != 0; }
    bool isLeftDown() const { return (myState & 0x1) != 0; }
    bool isMiddleDown() const { return (myState & 0x2) != 0; }
    bool isRightDown() const { return (myState & 0x4) != 0; }
    bool isModifierDown() const { return myState > 7; }
    bool isAltDown() const { return (myState & 0x10) != 0; }
    bool isShiftDown() const { return (myState & 0x20) != 0; }
    bool isCtrlDown() const { return (myState & 0x40) != 0; }

protected:
    const char *getClassName() const override;

private:
    int myX = 0;
    int myY = 0;
    uint16_t myState = 0;
};

#endif
