#ifndef DOCK_InternalActionXYEdge_h
#define DOCK_InternalActionXYEdge_h

#include "DOCK_InternalActionXY.h"

// begin_resize: a pointer position and the edge code of the view's border
// that was pressed (256 plus 1 left, 2 right, 4 bottom, 8 top).
class DOCK_InternalActionXYEdge : public DOCK_InternalActionXY
{
public:
    explicit DOCK_InternalActionXYEdge(int subType);
    DOCK_InternalActionXYEdge(const MSG_Address &sender, int subType, uint16_t state, int x,
                              int y, int edge);
    DOCK_InternalActionXYEdge(const DOCK_InternalActionXYEdge &other);
    ~DOCK_InternalActionXYEdge() override;

    DOCK_InternalAction *clone() const override;

    int getEdge() const { return myEdge; }
    void setEdge(int edge) { myEdge = edge; }

protected:
    const char *getClassName() const override;

private:
    int myEdge = 0;
};

#endif
