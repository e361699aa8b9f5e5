/*
 * Places the transform handles on the node's first input image and registers the overlay type that
 * holds them. A change of node, size or view first settles the rectangle and offset scale in
 * updateRect and then reads the parameters, since the conversion to pixels depends on both. During
 * a drag both steps are skipped, so the drag keeps the geometry it began with.
 */
#include "CIV_TransformObject.h"

#include "CIV_HandleOverlay.h"
#include "CIV_State.h"
#include "IM_Context.h"
#include "IV_OverlayCreator.h"
#include "OP_Node.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

namespace {

IV_OverlayCreator *theCreator = nullptr;

} // namespace

// Must follow the order of the Binding enum, as bindByName pairs names with bindings by index.
const char *const CIV_TransformObject::theParmNames[NUM_BINDINGS] = {
    "order", "rotate", "scale.width", "scale.height", "offset.x", "offset.y", "pivot.x", "pivot.y"};

// Nothing is bound yet, so this first read hides the handles until handleChanged binds the names.
// An imageSize override in a derived class is not reached from here.
CIV_TransformObject::CIV_TransformObject(IV_State *state) : CIV_TransformBase(state)
{
    myRect.clear();
    updateRect();
    readParms();
}

CIV_TransformObject::~CIV_TransformObject() = default;

void
CIV_TransformObject::handleChanged()
{
    CIV_TransformBase::handleChanged();
    // The ids must belong to the new node before viewChanged reads through them.
    bindByName(theParmNames);
    viewChanged();
}

void
CIV_TransformObject::sizeChanged()
{
    updateRect();
    viewChanged();
}

void
CIV_TransformObject::viewChanged()
{
    updateRect();
    readParms();
}

bool
CIV_TransformObject::imageSize(int &width, int &height)
{
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (!node || !state)
        return false;
    // Errors raised while the size is asked for land in this local list and vanish with it, so it
    // has to be popped before the function returns.
    UT_ErrorList dropped;
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    if (errors)
        errors->pushErrorList(&dropped);
    const bool found =
        node->getInputFullSizeClamped(width, height, IM_Context(state->getCurrentTime()), 0);
    if (errors)
        errors->popErrorList();
    return found && width > 0 && height > 0;
}

void
CIV_TransformObject::setRectFor(int width, int height)
{
    IV_State *state = getState();
    if (!state)
        return;
    state->computeViewInfo(myRect, width, height);
    const IV_ViewInfo &viewer = state->getViewInfo();
    // For a viewer image 800 wide and an input 400 wide the scale is 2: an offset of 0.1 becomes
    // 0.1 * 400 * 2 = 80 pixels, a tenth of the viewer image.
    myOffsetScale[0] = myRect.myDisplayWidthF > 0.0f
                           ? viewer.myDisplayWidthF / myRect.myDisplayWidthF
                           : 1.0f;
    myOffsetScale[1] = myRect.myDisplayHeightF > 0.0f
                           ? viewer.myDisplayHeightF / myRect.myDisplayHeightF
                           : 1.0f;
    // offsetOut divides by the scale, so zero, negative and NaN results are replaced by 1.
    if (!(myOffsetScale[0] > 0.0f))
        myOffsetScale[0] = 1.0f;
    if (!(myOffsetScale[1] > 0.0f))
        myOffsetScale[1] = 1.0f;
}

void
CIV_TransformObject::updateRect()
{
    if (isDragging())
        return;
    int width = 0, height = 0;
    if (!imageSize(width, height))
    {
        if (IV_State *state = getState())
            state->getDefaultImageSize(width, height);
    }
    setRectFor(width, height);
    refresh(UI_REFRESH_POSTED);
}

bool
CIV_TransformObject::registerOverlay()
{
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Transform", "transform", &createOverlay, true);
    return theCreator != nullptr;
}

void
CIV_TransformObject::unregisterOverlay()
{
    delete theCreator;
    // Cleared so that a later registerOverlay makes a new creator.
    theCreator = nullptr;
}

IV_OverlayCreator *
CIV_TransformObject::getOverlayCreator()
{
    return theCreator;
}

IV_Overlay *
CIV_TransformObject::createOverlay(UI_Object *, IV_State *state, const char *name)
{
    return CIVmakeHandleOverlay<CIV_TransformObject>(state, theCreator, name);
}
