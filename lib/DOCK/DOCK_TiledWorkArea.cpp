/*
 * Serves requests to open or move a view by placing it at a given side of a reference view.
 * Requests come as messages through theHandlers or by a direct call of handleWindowRequest, and
 * both ways end in openBeside or moveBeside. There containerFor supplies a container that runs in
 * the direction the side needs, and splitInsert puts the view into it. A message that cannot be
 * served this way goes on to DOCK_TiledContainer.
 */
#include "DOCK_TiledWorkArea.h"

#include "DOCK_BusyMark.h"
#include "DOCK_Child.h"
#include "DOCK_Dock.h"
#include "UI_WindowActionMove.h"
#include "UI_WindowActionOpen.h"
#include "UI_WindowReturn.h"

namespace {

// Null gives false, so the result of a failed cast can be passed in directly.
bool
isWorkAreaView(const DOCK_Child *view)
{
    return view && view->getCreatorId().getKind() == DOCK_ChildId::KIND_VIEW;
}

// Above and below need a container that stacks its children; any other side value counts as a row.
bool
wantsColumn(int side)
{
    return side == UI_WindowAction::TOP || side == UI_WindowAction::BOTTOM;
}

} // namespace

DOCK_TiledWorkArea::DOCK_TiledWorkArea(DOCK_Dock *dock, bool vertical)
    : DOCK_TiledContainer(dock, vertical)
{
}

DOCK_TiledWorkArea::~DOCK_TiledWorkArea() = default;

// The requests the tiled containers send up to the work area; one it does
// not take goes to the tiled container's handling.
const MSG_Handlers<DOCK_TiledWorkArea> DOCK_TiledWorkArea::theHandlers = {
    MSG_Handlers<DOCK_TiledWorkArea>::on<&DOCK_TiledWorkArea::onWindowOpen>(
        UI_WindowAction::getTable(), UI_WindowAction::WINDOW_OPEN),
    MSG_Handlers<DOCK_TiledWorkArea>::on<&DOCK_TiledWorkArea::onWindowOpenInternal>(
        UI_WindowAction::getTable(), UI_WindowAction::WINDOW_OPEN_INTERNAL),
    MSG_Handlers<DOCK_TiledWorkArea>::on<&DOCK_TiledWorkArea::onWindowMove>(
        UI_WindowAction::getTable(), UI_WindowAction::WINDOW_MOVE),
};

MSG_Message *
DOCK_TiledWorkArea::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_TiledContainer::handleMessage(msg); });
}

MSG_Message *
DOCK_TiledWorkArea::onWindowOpen(UI_WindowActionOpen *request)
{
    return openRequest(*request, true);
}

MSG_Message *
DOCK_TiledWorkArea::onWindowOpenInternal(UI_WindowActionOpen *request)
{
    return openRequest(*request, false);
}

MSG_Message *
DOCK_TiledWorkArea::openRequest(UI_WindowActionOpen &request, bool answer)
{
    MSG_Message *reply = nullptr;
    // A null reply with a true result means served without an answer, as for internal requests, so
    // the result and not the reply decides about the fallback.
    if (handleWindowRequest(request, answer, reply))
        return reply;
    return DOCK_TiledContainer::handleMessage(&request);
}

MSG_Message *
DOCK_TiledWorkArea::onWindowMove(UI_WindowActionMove *request)
{
    MSG_Message *reply = nullptr;
    if (handleWindowRequest(*request, reply))
        return reply;
    return DOCK_TiledContainer::handleMessage(request);
}

DOCK_TiledContainer *
DOCK_TiledWorkArea::containerFor(UI_Feel *reference, bool vertical)
{
    auto *c = reference ? dynamic_cast<DOCK_TiledContainer *>(reference->getParent()) : nullptr;
    if (!c || c->isVertical() == vertical)
        return c;
    auto *nested = new DOCK_TiledContainer(getDock(), vertical);
    // The place is read before the exchange, because the nested container takes it over. In a row,
    // a reference at (200, 0) sized 300 by 400 leaves that rectangle to the nested column and then
    // sits at (0, 0) inside it.
    const int x = reference->getRequestedX(), y = reference->getRequestedY();
    const int w = reference->getRequestedWidth(), h = reference->getRequestedHeight();
    if (!c->replaceChild(reference, nested, true))
    {
        // The container did not take the nested one, which therefore still belongs to this method.
        delete nested;
        return nullptr;
    }
    nested->setGeometry(x, y, w, h);
    reference->setPosition(0, 0);
    nested->addChild(reference);
    return nested;
}

DOCK_Child *
DOCK_TiledWorkArea::openBeside(UI_WindowActionOpen &request)
{
    DOCK_Dock *dock = getDock();
    DOCK_ChildId id;
    // A request lacking any of these, or naming something other than a work area view, changes
    // nothing and returns null.
    if (!dock || !request.hasRelativeTo() || !request.hasRelativeSide()
        || !request.hasWindowType() || !DOCK_Dock::findCreatorId(request.getWindowType(), id)
        || id.getKind() != DOCK_ChildId::KIND_VIEW)
        return nullptr;
    UI_Feel *reference = UI_Feel::castFromAddress(request.getRelativeTo());
    const int side = request.getRelativeSide();
    DOCK_Child *view = nullptr;
    // From here on there is no early return, so that endUpdate is reached on each path, also when
    // no container or view was found.
    beginUpdate();
    if (DOCK_TiledContainer *c = containerFor(reference, wantsColumn(side)))
    {
        view = dock->findOrCreateChild(id, request.getNoDefaultLayout());
        if (view && !(c->hasChild(reference)
                      && c->splitInsert(view, reference, side, request.getWidth(),
                                        request.getHeight())))
        {
            // A view that found no place is taken out of the dock again, and the null result
            // reports the request as not served.
            dock->removeChild(view);
            view = nullptr;
        }
    }
    // The view shows what the request's layout text says: a view that
    // holds a dock of its own reads the text into that dock.
    if (view && request.hasLayoutData())
        if (auto *inner = dynamic_cast<DOCK_Dock *>(view->getChild()))
            inner->applyLayoutText(request.getLayoutData());
    endUpdate();
    relayoutTop();
    return view;
}

bool
DOCK_TiledWorkArea::moveBeside(UI_WindowActionMove &request)
{
    DOCK_Dock *dock = getDock();
    if (!dock || !request.hasRelativeTo() || !request.hasRelativeSide())
        return false;
    auto *moved = dynamic_cast<DOCK_Child *>(UI_Feel::castFromAddress(request.getTarget()));
    auto *reference = dynamic_cast<DOCK_Child *>(UI_Feel::castFromAddress(request.getRelativeTo()));
    // The view cannot be its own reference: it is removed from the tiling before it is inserted
    // beside the reference.
    if (!isWorkAreaView(moved) || !isWorkAreaView(reference) || moved == reference)
        return false;
    const int side = request.getRelativeSide();
    auto *from = dynamic_cast<UI_Container *>(moved->getParent());
    DOCK_TiledContainer *to = containerFor(reference, wantsColumn(side));
    if (!from || !to)
        return false;
    {
        // Both containers are busy while the view moves; the work area lays
        // out once at the end.
        DOCK_BusyMark busyTo(to);
        DOCK_BusyMark busyFrom(from != to ? from : nullptr);
        if (from == to)
        {
            to->removeChild(moved);
            to->setLayoutValid(false);
            // Laid out at once, so that splitInsert meets the remaining views as they are without
            // the moved one.
            to->layout();
        }
        else
        {
            // Removing the last view can take the old container away with it. Its address is kept
            // and looked up again, and a null from then means it is gone.
            const MSG_Address fromAddress = from->getAddress();
            DOCK_Container::collapsingRemove(moved, from, false);
            from = dynamic_cast<UI_Container *>(UI_Feel::castFromAddress(fromAddress));
        }
        to->splitInsert(moved, reference, side, request.getWidth(), request.getHeight());
    }
    if (from && from != to)
        from->refresh(UI_REFRESH_NOW);
    to->relayoutTop();
    return true;
}

bool
DOCK_TiledWorkArea::handleWindowRequest(UI_WindowActionOpen &request, bool answer,
                                        MSG_Message *&reply)
{
    reply = nullptr;
    DOCK_Child *view = openBeside(request);
    if (!view)
        return false;
    if (answer)
    {
        // Inside this block the name answer means the new message and hides the flag. The message
        // names the view's contents, or the view itself when it is empty.
        auto *answer = new UI_WindowReturn(getAddress(), UI_WindowReturn::WINDOW_LIST);
        UI_Feel *contents = view->getChild();
        answer->addWindow(contents ? contents->getAddress() : view->getAddress());
        reply = answer;
    }
    return true;
}

bool
DOCK_TiledWorkArea::handleWindowRequest(UI_WindowActionMove &request, MSG_Message *&reply)
{
    // A move is not answered with a message, so the reply stays null even on success.
    reply = nullptr;
    return moveBeside(request);
}
