#ifndef DOCK_TiledSplit_h
#define DOCK_TiledSplit_h

#include "SI_Split.h"

// The split bar between two views of a tiled container: moving it changes
// their shares and forgets a maximize.
class DOCK_TiledSplit : public SI_Split
{
public:
    explicit DOCK_TiledSplit(bool vertical);
    ~DOCK_TiledSplit() override;

    void splitMoved(UI_Container &container) override;
};

#endif
