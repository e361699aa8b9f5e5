#ifndef DOCK_WorkArea_h
#define DOCK_WorkArea_h

#include "DOCK_Container.h"

// The plain work area of a dock: its views lie where they are put and may
// overlap.
class DOCK_WorkArea : public DOCK_Container
{
public:
    explicit DOCK_WorkArea(DOCK_Dock *dock);
    ~DOCK_WorkArea() override;

    bool getPath(UT_CharString &out, bool full) const override;
    // Prints a trace of the children it lays out on the terminal.
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
};

#endif
