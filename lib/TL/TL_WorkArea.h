#ifndef TL_WorkArea_h
#define TL_WorkArea_h

#include "SI_ScrollFinite.h"

class COPUI_Environment;
class TL_State;
class TL_Timeline;
class UI_SliderInfinite;

// The clip editor's work area: the timeline canvas with the ruler (a jog
// slider drawn with frame numbers) above it, a vertical scroll bar, and a
// button that centres the current frame. It hands the canvas's scroll
// values and the view scale it makes to the state.
class TL_WorkArea : public SI_ScrollFinite
{
public:
    TL_WorkArea(COPUI_Environment *environment, TL_State *state);
    // Takes the view scale from the ruler and the state, and deletes it.
    ~TL_WorkArea() override;

    TL_Timeline *getTimeline() const;
    UI_SliderInfinite *getRuler() const;
    UI_Value *getViewScale() const { return myScale; }

private:
    UI_Value *myScale;
};

#endif
