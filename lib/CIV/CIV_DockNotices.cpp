// CIV_Dock: the viewer, project and environment notices it follows, one member each.

#include "CIV_Dock.h"

#include "CIV_FrameMessage.h"
#include "CIV_Notify.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "IV_Notify.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "SI_Notify.h"
#include "UI_Value.h"
#include "UT_CharString.h"

PJ_Project *
CIV_Dock::environmentProject() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

void
CIV_Dock::onFollowSelectionChanged(const CIV_Notify &)
{
    if (getCivState())
        followSelection();
}

void
CIV_Dock::onNodeOverlaysChanged(const CIV_Notify &)
{
    CIV_State *state = getCivState();
    if (!state)
        return;
    myNodeOverlays->setInt(state->getNodeOverlays() ? 1 : 0);
    myNodeOverlays->changed(this, 0);
    updateOverlays();
}

void
CIV_Dock::onSourceChanged(const IV_Notify &)
{
    if (CIV_State *state = getCivState())
        state->clearInfoCache();
}

void
CIV_Dock::onNewSource(const IV_Notify &)
{
    CIV_State *state = getCivState();
    if (!state)
        return;
    state->sendNotify(state->getAddress(), SI_Notify::STATE_CHANGED);
    state->clearInfoCache();
}

void
CIV_Dock::onCurrentTime(const IV_Notify &)
{
    CIV_State *state = getCivState();
    if (!state)
        return;
    followViewerTime(*state);
    UT_CharString text;
    state->getInfoText(state->getCurrentTime(), text);
    // A message that belongs to the frame before goes with it.
    CIV_FrameMessage::frameChanged(state->getCurrentTime());
}

void
CIV_Dock::onPlayModeChanged(const IV_Notify &)
{
    if (CIV_State *state = getCivState())
        followViewerTime(*state);
}

void
CIV_Dock::followViewerTime(CIV_State &state)
{
    // While playing the viewer runs its own time.
    PJ_Project *project = environmentProject();
    if (project && state.getPlayMode() == IV_State::PLAY_STOPPED)
        project->setCurrentSample(state.getCurrentTime());
}

void
CIV_Dock::onSelectionChanged(const PJ_Notify &)
{
    if (getCivState() && environmentProject())
        followSelection();
}

void
CIV_Dock::onCurrentSampleChanged(const PJ_Notify &)
{
    CIV_State *state = getCivState();
    PJ_Project *project = environmentProject();
    if (state && project && state->getPlayMode() == IV_State::PLAY_STOPPED)
        state->setCurrentTime(project->getCurrentSample());
}

void
CIV_Dock::onUserTimeChanged(const PJ_Notify &)
{
    CIV_State *state = getCivState();
    if (PJ_Project *project = environmentProject(); state && project)
        state->setUserTime(project->getUserTime());
}

void
CIV_Dock::onDefaultFullsizeChanged(const PJ_Notify &)
{
    CIV_State *state = getCivState();
    if (state && environmentProject())
        state->sendNotify(state->getAddress(), SI_Notify::STATE_CHANGED);
}

void
CIV_Dock::onEnvironmentChange(const COPUI_Notify &)
{
    // A new or opened project brings its own time: the viewer takes it, so
    // that the new project's nodes are shown at its frame and not at the
    // one the project before it stood on. No later notice would bring it:
    // setting the new project to the frame it already has changes nothing.
    CIV_State *state = getCivState();
    if (PJ_Project *project = environmentProject(); state && project)
    {
        state->setUserTime(project->getUserTime());
        state->setCurrentTime(project->getCurrentSample());
    }
    followSelection();
}

void
CIV_Dock::onEnvironmentClose(const COPUI_Notify &)
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
}
