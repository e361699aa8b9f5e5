/*
 * Draws the current-frame line in curve coordinates, letting the viewport's projection place it on
 * screen. The time comes from the project, or from setDragTime while dragging is on.
 */
#include "CE_TimeScooterLook.h"

#include "CE_AttributesList.h"
#include "CE_Viewport.h"
#include "COPUI_Environment.h"
#include "LO_Attributes.h"
#include "PJ_Project.h"
#include "RE_Render.h"

CE_TimeScooterLook::CE_TimeScooterLook(COPUI_Environment *environment, CE_Viewport *viewport)
    : LO_Look(CE_AttributesList::getSet(CE_AttributesList::SCOOTER), 7),
      myViewport(viewport),
      myEnvironment(environment)
{
}

CE_TimeScooterLook::~CE_TimeScooterLook() = default;

void
CE_TimeScooterLook::draw(RE_Render *r, int, int, int, int, void *)
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    if (!r || !project || !myViewport)
        return;
    // Outside a drag each draw overwrites the stored time, so setDragTime lasts only if
    // setDragging(true) came first.
    if (!myDragging)
        myDragTime = project->getCurrentSample();
    float top, bottom;
    myViewport->getValueRange(top, bottom);
    myViewport->pushOnto(r);
    r->pushColor(getAttributes() ? getAttributes()->getForeground()
                                 : UT_Color(UT_Color::RGB, 0.3f, 0.3f, 1.0f));
    const bool wide = r->isPicking();
    if (wide)
        r->pushLineWidth(3);
    r->drawLine(myDragTime, top, myDragTime, bottom);
    if (wide)
        r->popLineWidth();
    // Pops mirror the pushes: line width, colour, then viewport.
    r->popColor();
    myViewport->popFrom(r);
}
