/*
 * Receives the row's messages and drags for an expandable parameter widget and hands them on,
 * doing no parameter work itself. A message goes through theHandlers to a small on... method,
 * which finds the widget and calls its matching operation. The level keeps only the widget's
 * message address, so the widget is looked up again for each request and a failed lookup has to be
 * handled everywhere. Drags take a second path: dragOver asks canDrop and places the drop line,
 * and dropped asks again before it passes the data on; what the widget refuses goes to
 * SI_Hierarchy.
 */
#include "NP_Hierarchy.h"

#include "COPUI_Action.h"
#include "NP_Expandable.h"
#include "OP_Action.h"
#include "OP_ActionString.h"
#include "SI_ScrollFinite.h"
#include "SI_TextTitleDND.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"

#include <algorithm>

// An entry pairs a message table and an id in it with the method that takes the action. The ids
// come from three tables (UI_Action, COPUI_Action and OP_Action), so an id has to be given with
// the table it belongs to. A new request needs an entry here as well as its method.
const MSG_Handlers<NP_Hierarchy> NP_Hierarchy::theHandlers = {
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onSelectMenu>(
        UI_Action::getTable(), UI_Action::SELECT_MENU),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onToggleValue>(
        UI_Action::getTable(), UI_Action::TOGGLE_VALUE),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onMoveItem>(
        UI_Action::getTable(), UI_Action::MOVE_ITEM),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onAddKey>(COPUI_Action::getTable(),
        COPUI_Action::ADD_KEY),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onDeleteKey>(COPUI_Action::getTable(),
        COPUI_Action::DELETE_KEY),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onDeleteAllKeys>(COPUI_Action::getTable(),
        COPUI_Action::DELETE_ALL_KEYS),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onFactoryDefault>(COPUI_Action::getTable(),
        COPUI_Action::FACTORY_DEFAULT),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onExport>(COPUI_Action::getTable(),
        COPUI_Action::EXPORT),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onUnexport>(COPUI_Action::getTable(),
        COPUI_Action::UNEXPORT),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onExpressionEdit>(COPUI_Action::getTable(),
        COPUI_Action::EXPREDIT),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onCreateItem>(OP_Action::getTable(),
                                                                  OP_ACTION_CREATE_ITEM),
};

// A null widget leaves a default address. The level can still be built then, but its requests
// depend on what getWidget finds for that address.
NP_Hierarchy::NP_Hierarchy(NP_Expandable *widget)
    : SI_Hierarchy(0, 0), myWidget(widget ? widget->getAddress() : MSG_Address())
{
}

NP_Hierarchy::~NP_Hierarchy() = default;

// Null when the address leads to no widget or to one that is not an NP_Expandable. Callers test
// the result and do not keep it beyond the call.
NP_Expandable *
NP_Hierarchy::getWidget() const
{
    return dynamic_cast<NP_Expandable *>(NP_Base::lookup(myWidget));
}

// SI_Hierarchy's own handling is passed along as the fallback, so the table adds to the base's
// messages and does not replace them.
MSG_Message *
NP_Hierarchy::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Hierarchy::handleMessage(msg); });
}

// Here the result is the widget's own answer: false means no widget, or a widget that did not take
// the action. The toggle, move and create handlers work the same way.
bool
NP_Hierarchy::onSelectMenu(const UI_ActionSelectMenu &action)
{
    NP_Expandable *widget = getWidget();
    return widget && widget->handleSelectMenu(action);
}

bool
NP_Hierarchy::onToggleValue(const UI_ActionToggleValue &action)
{
    NP_Expandable *widget = getWidget();
    return widget && widget->handleToggleAction(action);
}

bool
NP_Hierarchy::onMoveItem(const UI_Action &action)
{
    NP_Expandable *widget = getWidget();
    return widget && widget->handleMoveItem(action);
}

// The widget's operation gives no answer, so true says only that there was a widget to ask, not
// that a key was added. The handlers down to onExpressionEdit share this rule.
bool
NP_Hierarchy::onAddKey(const COPUI_Action &)
{
    NP_Expandable *widget = getWidget();
    if (widget)
        widget->addKey();
    return widget != nullptr;
}

bool
NP_Hierarchy::onDeleteKey(const COPUI_Action &)
{
    NP_Expandable *widget = getWidget();
    if (widget)
        widget->deleteKey();
    return widget != nullptr;
}

bool
NP_Hierarchy::onDeleteAllKeys(const COPUI_Action &)
{
    NP_Expandable *widget = getWidget();
    if (widget)
        widget->deleteAllKeys();
    return widget != nullptr;
}

bool
NP_Hierarchy::onFactoryDefault(const COPUI_Action &)
{
    NP_Expandable *widget = getWidget();
    if (widget)
        widget->factoryDefault();
    return widget != nullptr;
}

// Export and unexport are one widget operation, told apart by its argument: true here, false in
// onUnexport.
bool
NP_Hierarchy::onExport(const COPUI_Action &)
{
    NP_Expandable *widget = getWidget();
    if (widget)
        widget->exportToGroup(true);
    return widget != nullptr;
}

bool
NP_Hierarchy::onUnexport(const COPUI_Action &)
{
    NP_Expandable *widget = getWidget();
    if (widget)
        widget->exportToGroup(false);
    return widget != nullptr;
}

bool
NP_Hierarchy::onExpressionEdit(const COPUI_Action &)
{
    NP_Expandable *widget = getWidget();
    if (widget)
        widget->editExpression();
    return widget != nullptr;
}

bool
NP_Hierarchy::onCreateItem(const OP_ActionString &action)
{
    NP_Expandable *widget = getWidget();
    return widget && widget->createItem(action);
}

// The outline may be null or of another kind. The drag is still accepted then, without a drop
// line, because only the indicator steps depend on the cast. Returning this level makes it the
// target of the drag.
UI_Feel *
NP_Hierarchy::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    NP_Expandable *widget = getWidget();
    auto *indicator = dynamic_cast<SI_TextTitleDND *>(outline);
    if (!widget || !widget->canDrop(data, 0, indicator))
        return SI_Hierarchy::dragOver(data, event, outline);
    if (indicator)
    {
        // The line runs along this level, one pixel beyond it above and
        // below, within the scroll area around the panel (likewise widened).
        int x0 = getPlacedX(), y0 = getPlacedY() - 1;
        // The height grows by 2 because y0 has already moved up by 1. A level at y 100 with height
        // 20 gives y0 = 99 and y1 = 99 + 20 + 2 = 121, one pixel past each edge.
        int x1 = x0 + getPlacedWidth(), y1 = y0 + getPlacedHeight() + 2;
        for (UI_Feel *up = getParent(); up; up = up->getParent())
        {
            // Only the nearest scroll area above the level clips the line; the break below ends
            // the climb there. With an area at y 0 and height 110, a y1 of 121 becomes min(121,
            // 111) = 111.
            if (!dynamic_cast<SI_ScrollFinite *>(up))
                continue;
            x0 = std::max(x0, up->getPlacedX());
            y0 = std::max(y0, up->getPlacedY() - 1);
            x1 = std::min(x1, up->getPlacedX() + up->getPlacedWidth());
            y1 = std::min(y1, up->getPlacedY() + up->getPlacedHeight() + 1);
            break;
        }
        // A level scrolled wholly out of the area would give a negative width or height; it is
        // reduced to an empty rectangle before the bounds are set.
        if (x1 <= x0 || y1 <= y0)
            x1 = x0, y1 = y0;
        indicator->setBounds(x0, y0, x1 - x0, y1 - y0);
    }
    return this;
}

// The widget is asked again, since its state may differ from what it was during the drag. No
// indicator is passed because nothing is drawn any more.
void
NP_Hierarchy::dropped(const MSG_Address &data, RE_Event &event)
{
    NP_Expandable *widget = getWidget();
    if (!widget || !widget->canDrop(data, 0, nullptr))
    {
        SI_Hierarchy::dropped(data, event);
        return;
    }
    widget->drop(data);
}

// The phase is passed through unread; without a widget the pick is dropped silently.
void
NP_Hierarchy::npPicked(const MSG_Address &data, int phase)
{
    if (NP_Expandable *widget = getWidget())
        widget->pickDone(data, phase);
}

void
NP_Hierarchy::npCanceled(const MSG_Address &)
{
    if (NP_Expandable *widget = getWidget())
        widget->pickCancelled();
}
