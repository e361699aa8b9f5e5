/*
 * Turns the viewer's events, draws and image notices into calls on a plug-in's overlay instance.
 * Pointer handlers first convert the event to frame coordinates, pick id and modifier bits, then
 * go through call(), which sets up the contexts the plug-in works in and takes them down again.
 * Only draw() supplies a render; elsewhere the plug-in's drawing calls have no effect. Image
 * notices go through imageCall(), which describes the current image to the plug-in before the base
 * class handles the notice.
 */
#include "IV_PluginObject.h"

#include "DOCK_ChildCreator.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_OverlayContext.h"
#include "IV_OverlayCreator.h"
#include "IV_PluginContext.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "PI_ContextScope.h"
#include "PI_Overlay.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"
#include "RE_Event.h"
#include "RE_Render.h"

#include <memory>

IV_PluginObject::IV_PluginObject(UI_Object *dock, IV_State *state,
                                 const IV_OverlayCreator *creator, const char *name)
    : IV_OverlayObject(state), myDock(dock), myInstance(new PI_Overlay(name))
{
    setPickRendered(true);
    // An option without a registered child creator is skipped, so myToolbars can be shorter than
    // the list of options, and its positions need not match theirs. Without a creator it stays
    // empty.
    if (creator)
        for (const IV_OverlayCreator::Option &option : creator->getOptions())
            if (DOCK_ChildCreator *child =
                    optionCreator(option.name.buffer(), creator->getName()))
                myToolbars.push_back(child->getId().getIndex());
}

IV_PluginObject::~IV_PluginObject()
{
    delete myInstance;
}

const char *
IV_PluginObject::getNodeType() const
{
    // The instance may have no plug-in record, and then there is no name to give. The text belongs
    // to the record, not to the caller.
    PI_PluginOverlay *record = myInstance->getPlugin();
    return record ? record->getInfo().text : nullptr;
}

IV_OverlayContext *
IV_PluginObject::createContext() const
{
    return new IV_OverlayContext(myDock, getState(), myToolbars);
}

// Both contexts live on this call's stack or are owned by it, so a plug-in must not keep them.
// Without a plug-in manager the function still runs, only with no drawing context set.
void
IV_PluginObject::call(RE_Render *render, const std::function<void()> &fn)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    IV_PluginContext drawing(render, this);
    std::unique_ptr<IV_OverlayContext> eval(createContext());
    // Remembered so that a call made from within another plug-in call gives the outer one its
    // drawing context back.
    PI_RenderContext *previous = mgr ? mgr->getRenderContext() : nullptr;
    if (mgr)
        mgr->setRenderContext(&drawing);
    {
        // The inner block ends the scope before the drawing context is put back, and while eval
        // still exists.
        PI_ContextScope scope(eval.get());
        fn();
    }
    if (mgr)
        mgr->setRenderContext(previous);
}

void
IV_PluginObject::framePosition(const RE_Event &event, float &x, float &y) const
{
    getViewer().viewerToUnit(event.getX(), event.getY(), x, y);
}

// Ctrl and Shift together give 1 | 4 = 5.
int
IV_PluginObject::modifiers(const RE_Event &event)
{
    return (event.isCtrlDown() ? 1 : 0) | (event.isAltDown() ? 2 : 0) |
           (event.isShiftDown() ? 4 : 0);
}

void
IV_PluginObject::enter(RE_Event &event)
{
    float x = 0, y = 0;
    framePosition(event, x, y);
    const int pick = int(pickValue(event));
    call(nullptr, [&] { myInstance->pointerEnter(pick, x, y); });
}

void
IV_PluginObject::mouseMove(RE_Event &event)
{
    float x = 0, y = 0;
    framePosition(event, x, y);
    // Unlike enter and the button handlers, move and leave pass no pick id.
    call(nullptr, [&] { myInstance->pointerMove(x, y); });
}

void
IV_PluginObject::leave(RE_Event &event)
{
    float x = 0, y = 0;
    framePosition(event, x, y);
    call(nullptr, [&] { myInstance->pointerLeave(x, y); });
}

void
IV_PluginObject::leftPress(RE_Event &event)
{
    float x = 0, y = 0;
    framePosition(event, x, y);
    const int pick = int(pickValue(event)), mods = modifiers(event);
    call(nullptr, [&] { myInstance->leftPress(pick, x, y, mods); });
}

void
IV_PluginObject::leftDrag(RE_Event &event)
{
    float x = 0, y = 0;
    framePosition(event, x, y);
    // The drag value comes from a virtual method, so a derived object can supply its own without
    // overriding the handler.
    const int pick = int(pickValue(event)), mods = modifiers(event), value = dragValue();
    call(nullptr, [&] { myInstance->leftDrag(pick, x, y, mods, value); });
}

void
IV_PluginObject::leftRelease(RE_Event &event)
{
    float x = 0, y = 0;
    framePosition(event, x, y);
    const int pick = int(pickValue(event)), mods = modifiers(event);
    call(nullptr, [&] { myInstance->leftRelease(pick, x, y, mods); });
}

// The same plug-in function serves normal and pick passes, told apart by the flag; in a pick pass
// the ids given to startNewObject take effect.
void
IV_PluginObject::draw(RE_Render &r)
{
    const int picking = r.isPicking() ? 1 : 0;
    call(&r, [&] { myInstance->draw(picking); });
}

// With no state or generator, or when the description or the size can't be had, the plug-in is not
// called at all, so it never sees a half-filled description.
void
IV_PluginObject::imageCall(ImageCall which)
{
    IV_State *state = getState();
    IS_ImgGenerator *generator = state ? state->getImageGenerator(-1) : nullptr;
    if (!generator)
        return;
    const UT_Frame time = state->getCurrentTime();
    IM_ImgDesc desc;
    CPI_ImageDesc plugin{};
    if (!generator->getImageDesc(desc, time) || !desc.toPluginDesc(&plugin))
        return;
    int width = 0, height = 0;
    if (!generator->getImageSize(width, height, time))
        return;
    // The position and size from the description are replaced by the whole image at the origin: a
    // 1920 by 1080 image gives x 0, y 0, width 1920, height 1080.
    plugin.x = 0;
    plugin.y = 0;
    plugin.width = width;
    plugin.height = height;
    const float at = float(time);
    call(nullptr, [&] {
        if (which == IMAGE_CHANGED)
            myInstance->imageChanged(plugin, at);
        else if (which == SIZE_CHANGED)
            myInstance->sizeChanged(plugin, at);
        else
            myInstance->viewChanged(plugin, at);
    });
}

// The plug-in hears of the change before the base class acts on it, and the base class is called
// even when imageCall returns early. The two methods below keep the same order.
void
IV_PluginObject::handleChanged()
{
    imageCall(IMAGE_CHANGED);
    IV_OverlayObject::handleChanged();
}

void
IV_PluginObject::sizeChanged()
{
    imageCall(SIZE_CHANGED);
    IV_OverlayObject::sizeChanged();
}

void
IV_PluginObject::viewChanged()
{
    imageCall(VIEW_CHANGED);
    IV_OverlayObject::viewChanged();
}
