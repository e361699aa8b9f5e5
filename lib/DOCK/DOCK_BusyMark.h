#ifndef DOCK_BusyMark_h
#define DOCK_BusyMark_h

#include "MSG_Address.h"
#include "UI_Feel.h"

// Marks a feel busy (in layout) for the life of the mark, so that the
// size changes of its children made meanwhile do not invalidate the
// layouts above it; the one who rearranges lays out once at the end. The
// feel is found again by its address at the end: a container that went
// away meanwhile (a collapsing removal) is left alone.
class DOCK_BusyMark
{
public:
    explicit DOCK_BusyMark(UI_Feel *feel)
        : myAddress(feel ? feel->getAddress() : MSG_Address()), myWas(feel && feel->isInLayout())
    {
        if (feel)
            feel->setInLayout(true);
    }
    ~DOCK_BusyMark()
    {
        if (UI_Feel *feel = myAddress.isNull() ? nullptr : UI_Feel::castFromAddress(myAddress))
            feel->setInLayout(myWas);
    }
    DOCK_BusyMark(const DOCK_BusyMark &) = delete;
    DOCK_BusyMark &operator=(const DOCK_BusyMark &) = delete;

private:
    MSG_Address myAddress;
    bool myWas;
};

#endif
