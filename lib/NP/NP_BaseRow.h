#ifndef NP_BaseRow_h
#define NP_BaseRow_h

#include "SI_Container.h"

// The row of a parameter widget: a container without look, laid out from
// left to right with no border, spacing or wrapping. A row that gets its
// key column (an aligned container) spans the panel, so that the key
// columns of all rows end at the panel's right edge, one above the other:
// when none of its value feels stretches, a number slider takes the extra
// width, else the aligned container does, which places its children from
// its right edge; the value part keeps its place right of the label.
class NP_BaseRow : public SI_Container
{
public:
    NP_BaseRow();
    ~NP_BaseRow() override;

    bool addChild(UI_Feel *feel) override;
};

#endif
