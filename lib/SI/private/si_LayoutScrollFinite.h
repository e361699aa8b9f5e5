#ifndef si_LayoutScrollFinite_h
#define si_LayoutScrollFinite_h

#include "SI_LayoutDualScroll.h"

// The dual-scroll layout of the standard scroll area, whose minimum size
// asks for the whole contents in a direction that has no bar.
class si_LayoutScrollFinite : public SI_LayoutDualScroll
{
public:
    using SI_LayoutDualScroll::SI_LayoutDualScroll;
    ~si_LayoutScrollFinite() override;

    void getNaturalSize(UI_Container &container, int &width, int &height) override;
};

#endif
