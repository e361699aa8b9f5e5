/*
 * Fits the transform handles to a text node by supplying the size of its rendered text at the
 * viewer's current time. One shared overlay creator, made on registration and deleted on
 * unregistration, is what createOverlay() passes on for each new overlay.
 */
#include "CIV_TextObject.h"

#include "CIV_HandleOverlay.h"
#include "CIV_State.h"
#include "COP_Text.h"
#include "IM_Context.h"
#include "IV_OverlayCreator.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

namespace {

IV_OverlayCreator *theCreator = nullptr;

} // namespace

CIV_TextObject::CIV_TextObject(IV_State *state) : CIV_TransformObject(state)
{
    updateRect();
    readParms();
}

CIV_TextObject::~CIV_TextObject() = default;

bool
CIV_TextObject::imageSize(int &width, int &height)
{
    auto *text = dynamic_cast<COP_Text *>(getNode());
    CIV_State *state = getCivState();
    if (!text || !state)
        return false;
    // A failed query leaves 0 x 0: the handles then lie on the viewer image.
    width = height = 0;
    // Errors raised by the size query are collected in this local list and dropped. The list must
    // be popped before it goes out of scope, or the manager would keep a dangling pointer.
    UT_ErrorList dropped;
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    if (errors)
        errors->pushErrorList(&dropped);
    if (!text->getTextSize(IM_Context(state->getCurrentTime()), width, height))
        width = height = 0;
    if (errors)
        errors->popErrorList();
    return true;
}

bool
CIV_TextObject::registerOverlay()
{
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Text", "text", &createOverlay, true);
    return theCreator != nullptr;
}

void
CIV_TextObject::unregisterOverlay()
{
    // Clearing the pointer lets a later registerOverlay() build a new creator.
    delete theCreator;
    theCreator = nullptr;
}

IV_OverlayCreator *
CIV_TextObject::getOverlayCreator()
{
    return theCreator;
}

IV_Overlay *
CIV_TextObject::createOverlay(UI_Object *, IV_State *state, const char *name)
{
    return CIVmakeHandleOverlay<CIV_TextObject>(state, theCreator, name);
}
