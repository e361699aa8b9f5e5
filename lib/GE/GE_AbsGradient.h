#ifndef GE_AbsGradient_h
#define GE_AbsGradient_h

#include "MSG_Handlers.h"
#include "SI_PanRendered.h"

class GE_State;
class SI_Notify;

// A view of a gradient editor's state: it listens to the state and is told
// of every change through gradientChanged; it forgets a state that goes.
class GE_AbsGradient : public SI_PanRendered
{
public:
    GE_AbsGradient(LO_Look *look, int width, int height);
    ~GE_AbsGradient() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Listens to the state (leaving the previous one), then takes it in.
    void setState(GE_State *state);
    GE_State *getState() const { return myState; }

    virtual void gradientChanged() = 0;

private:
    void onStateChanged(const SI_Notify &notify);
    void onStateDeleted(const SI_Notify &notify);
    static const MSG_Handlers<GE_AbsGradient> theHandlers;

    GE_State *myState = nullptr;
};

#endif
