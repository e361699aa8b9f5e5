/*
 * Keeps a view attached to at most one state by registering the view's address as a listener. The
 * state's notices come in through handleMessage and the handler table; a change ends in
 * gradientChanged, a deletion only clears the pointer.
 */
#include "GE_AbsGradient.h"

#include "GE_State.h"
#include "SI_Notify.h"

typedef MSG_Handlers<GE_AbsGradient> Handlers;

const MSG_Handlers<GE_AbsGradient> GE_AbsGradient::theHandlers = {
    Handlers::on<&GE_AbsGradient::onStateChanged>(SI_Notify::getTable(),
                                                  SI_Notify::STATE_CHANGED),
    Handlers::on<&GE_AbsGradient::onStateDeleted>(SI_Notify::getTable(),
                                                  SI_Notify::STATE_DELETED),
};

GE_AbsGradient::GE_AbsGradient(LO_Look *look, int width, int height)
    : SI_PanRendered(look, width, height)
{
}

GE_AbsGradient::~GE_AbsGradient()
{
    if (myState)
        myState->removeListener(getAddress());
}

MSG_Message *
GE_AbsGradient::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_PanRendered::handleMessage(msg); });
}

void
GE_AbsGradient::setState(GE_State *state)
{
    if (myState)
        myState->removeListener(getAddress());
    myState = state;
    if (myState)
        myState->addListener(getAddress());
    // Runs for a null state too, so an override has to cope with getState() giving null.
    gradientChanged();
}

void
GE_AbsGradient::onStateChanged(const SI_Notify &)
{
    gradientChanged();
}

void
GE_AbsGradient::onStateDeleted(const SI_Notify &)
{
    // A null pointer keeps the destructor and setState from calling the deleted state later.
    myState = nullptr;
}
