#ifndef WS_DockStripUnderlayColors_h
#define WS_DockStripUnderlayColors_h

#include "WS_DockChild.h"

class UI_Event;
class UI_Value;

// The "Underlay Colors" strip: the swatches of the underlay palette, the
// chosen one being the colour of the next underlay. A pick sets the view
// state's colour index; a change of the index elsewhere shows here.
class WS_DockStripUnderlayColors : public WS_DockChild
{
public:
    WS_DockStripUnderlayColors(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock);
    ~WS_DockStripUnderlayColors() override;

    // The chosen swatch's index.
    UI_Value *getValue() const { return myValue; }

protected:
    bool stateChanged(const SI_Notify &note) override;

private:
    void colorPicked(UI_Event *event);

    UI_Value *myValue;
};

#endif
