#ifndef CIV_DockChild_h
#define CIV_DockChild_h

#include "IV_DockChild.h"

class CIV_State;

// The base of the compositing viewer's strips: a viewer view whose state
// is the compositing viewer's (null in another viewer).
class CIV_DockChild : public IV_DockChild
{
public:
    CIV_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                  UI_Feel *contents);
    ~CIV_DockChild() override;

    CIV_State *getCivState() const;
};

#endif
