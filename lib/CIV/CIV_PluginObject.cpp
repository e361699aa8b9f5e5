/*
 * Routes viewer events, drawing and change notices to a plug-in's overlay object, wrapping the
 * base class's handling in frame() so that the plug-in runs in the right surroundings.
 * handleChanged() finds the node through bindNode() and keeps its address; later calls look that
 * address up again and skip the plug-in when it gives no node. leftPress() and leftRelease() share
 * myBloc, the open undo bloc, which also serves as the drag flag.
 */
#include "CIV_PluginObject.h"

#include "CIV_Dock.h"
#include "CIV_DockPluginOp.h"
#include "CIV_Notify.h"
#include "CIV_OverlayContext.h"
#include "CIV_Plugin.h"
#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "COPUI_ImgSource.h"
#include "DOCK_ChildCreator.h"
#include "IS_ImgGenerator.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "OP_SetEvalContext.h"
#include "PI_ContextScope.h"
#include "PI_OpScope.h"
#include "PI_Overlay.h"

namespace {
typedef MSG_Handlers<CIV_PluginObject> Handlers;
}

const MSG_Handlers<CIV_PluginObject> CIV_PluginObject::theHandlers = {
    Handlers::onThenBase<&CIV_PluginObject::onCivNotify>(CIV_Notify::getTable(),
                                                         CIV_Notify::AUTO_KEY_CHANGED),
};

CIV_PluginObject::CIV_PluginObject(UI_Object *dock, IV_State *state,
                                   const IV_OverlayCreator *creator, const char *name)
    : IV_PluginObject(dock, state, creator, name),
      myOp(std::make_unique<CIV_DockPluginOp>(dynamic_cast<CIV_State *>(state)))
{
    // Keeps the ids of the toolbar creators registered under this same plug-in record; without a
    // record the list stays empty.
    PI_PluginOverlay *record = getInstance()->getPlugin();
    for (const auto &entry : CIV_Plugin::getToolbarCreators())
        if (record && entry.second.plugin == record)
            myKeys.push_back(entry.second.creator->getId().getIndex());
}

CIV_PluginObject::~CIV_PluginObject()
{
    // Members go in reverse order of declaration, which would destroy myOp first. The explicit
    // reset closes an open bloc while the op still exists.
    myBloc.reset();
}

MSG_Message *
CIV_PluginObject::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_PluginObject::handleMessage(msg); });
}

void
CIV_PluginObject::onCivNotify(const CIV_Notify &)
{
    refresh(UI_REFRESH_POSTED);
}

CIV_State *
CIV_PluginObject::getCivState() const
{
    return dynamic_cast<CIV_State *>(getState());
}

OP_Node *
CIV_PluginObject::getNode() const
{
    return OP_Node::lookup(myNode);
}

void
CIV_PluginObject::bindNode()
{
    // Cleared first, so that a failure at any step below leaves the object unbound and not tied to
    // the former node.
    myNode = MSG_Address();
    IV_State *state = getState();
    IS_ImgGenerator *generator = state ? state->getImageGenerator(-1) : nullptr;
    auto *source = generator ? dynamic_cast<COPUI_ImgSource *>(generator->getSource()) : nullptr;
    if (source && source->getNode())
        myNode = source->getNode()->getAddress();
}

void
CIV_PluginObject::frame(const std::function<void()> &fn)
{
    OP_Node *node = getNode();
    if (!node)
        return;
    CIV_State *state = getCivState();
    std::unique_ptr<OP_SetEvalContext> context(
        node->createSetEvalContext(state && state->getAutoKey(-1)));
    // The scopes are declared after the context they refer to, so they unwind before it is
    // deleted.
    PI_ContextScope scope(context.get());
    PI_OpScope op(myOp.get());
    fn();
}

void
CIV_PluginObject::beginBloc(const char *label, bool sendNow)
{
    OP_Node *node = getNode();
    // The old bloc must close before the new one opens; assignment alone would build the new one
    // first.
    myBloc.reset();
    if (node)
        myBloc = std::make_unique<CIV_UndoBloc>(getAddress(), node->getAddress(), 2, sendNow,
                                                label);
}

void
CIV_PluginObject::endBloc(bool)
{
    // The bloc ends the way it began.
    myBloc.reset();
}

void
CIV_PluginObject::enter(RE_Event &event)
{
    frame([&] { IV_PluginObject::enter(event); });
}

void
CIV_PluginObject::mouseMove(RE_Event &event)
{
    frame([&] { IV_PluginObject::mouseMove(event); });
}

void
CIV_PluginObject::leave(RE_Event &event)
{
    frame([&] { IV_PluginObject::leave(event); });
}

void
CIV_PluginObject::leftPress(RE_Event &event)
{
    if (!getNode())
        return;
    // The bloc opens ahead of the plug-in call, so what the press changes falls inside it and
    // dragValue() already answers 1.
    CIV_State *state = getCivState();
    if (state && state->isContinuousUpdate())
        beginBloc("plugin", false);
    frame([&] { IV_PluginObject::leftPress(event); });
}

void
CIV_PluginObject::leftDrag(RE_Event &event)
{
    frame([&] { IV_PluginObject::leftDrag(event); });
}

void
CIV_PluginObject::leftRelease(RE_Event &event)
{
    if (!getNode())
    {
        // The node went away during the drag: the plug-in gets no release, but the bloc must still
        // close.
        endBloc(false);
        return;
    }
    frame([&] { IV_PluginObject::leftRelease(event); });
    if (isBlocOpen())
        endBloc(false);
}

void
CIV_PluginObject::draw(RE_Render &r)
{
    frame([&] { IV_PluginObject::draw(r); });
}

void
CIV_PluginObject::handleChanged()
{
    IV_OverlayObject::handleChanged();
    // Rebinding comes before frame(), which reads myNode. The IV_OverlayObject step above stays
    // outside, so it runs even with no node bound.
    bindNode();
    frame([&] { IV_PluginObject::handleChanged(); });
}

void
CIV_PluginObject::sizeChanged()
{
    frame([&] { IV_PluginObject::sizeChanged(); });
}

void
CIV_PluginObject::viewChanged()
{
    frame([&] { IV_PluginObject::viewChanged(); });
}

IV_OverlayContext *
CIV_PluginObject::createContext() const
{
    auto *dock = dynamic_cast<CIV_Dock *>(getDock());
    if (!dock)
        return nullptr;
    return new CIV_OverlayContext(dock, getCivState(), myKeys);
}
