#ifndef UI_Layout_h
#define UI_Layout_h

#include "LO_CompositeSource.h"

class UI_Container;

// How a container arranges its children: a container that owns a layout
// hands itself to it when it is laid out and when its natural size is
// asked. The layout keeps no pointer to the container, so one layout
// serves one container at a time. The layout managers derive from it.
class UI_Layout
{
public:
    virtual ~UI_Layout() = default;

    // Sizes the container and places its children.
    virtual void arrange(UI_Container &container) = 0;
    virtual void getNaturalSize(UI_Container &container, int &width, int &height) = 0;
    // How a composite look draws separators between the children; the
    // base draws none.
    virtual LO_CompositeSource::Arrangement getArrangement(int &border, int &spacing,
                                                           int &wrap) const
    {
        border = 0;
        spacing = 0;
        wrap = 0;
        return LO_CompositeSource::OTHER;
    }
};

#endif
