/*
 * Turns a left-button drag into a new current frame. The press hands the line's position over to
 * the look, each drag moves only that position, and the release writes the project once. The grab
 * links the three: drag and release do nothing unless the press took it.
 */
#include "CE_TimeScooter.h"

#include "CE_TimeScooterLook.h"
#include "CE_Viewport.h"
#include "COPUI_Environment.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "UT_Frame.h"

#include <cmath>

CE_TimeScooter::CE_TimeScooter(COPUI_Environment *environment, CE_Viewport *viewport)
    : UI_Feel(nullptr, 1, 1),
      myEnvironment(environment),
      myViewport(viewport),
      myLook(new CE_TimeScooterLook(environment, viewport))
{
    setLook(myLook);
    // Hit where its line is drawn (three pixels wide in the pick pass), not
    // over the whole canvas it is placed on: the curves get the rest.
    setPickRendered(true);
}

CE_TimeScooter::~CE_TimeScooter() = default;

float
CE_TimeScooter::timeAt(const RE_Event &event) const
{
    float t = 0.0f, v = 0.0f;
    if (myViewport)
        myViewport->fromPixel(event.getX(), event.getY(), t, v);
    return t;
}

void
CE_TimeScooter::leftPress(RE_Event &)
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (!project)
        return;
    myLook->setDragging(true);
    // Starts from the current frame, so the line stays in place until the pointer moves.
    myLook->setDragTime(project->getCurrentSample());
    setGrab(true);
}

void
CE_TimeScooter::leftDrag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    myLook->setDragTime(timeAt(event));
    refresh(UI_REFRESH_POSTED);
}

void
CE_TimeScooter::leftRelease(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    // From here the look follows the project's frame again.
    myLook->setDragging(false);
    // Halves round up: 12.4 gives 12, 12.5 gives 13 and -2.5 gives -2.
    const float frame = std::floor(timeAt(event) + 0.5f);
    if (PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr)
        project->setCurrentSample(UT_Frame(frame));
    setGrab(false);
    refresh(UI_REFRESH_POSTED);
}
