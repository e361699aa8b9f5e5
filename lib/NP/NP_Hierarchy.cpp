#include "NP_Hierarchy.h"

#include "COPUI_Action.h"
#include "NP_Expandable.h"
#include "OP_Action.h"
#include "OP_ActionString.h"
#include "SI_TextTitleDND.h"
#include "UI_Action.h"

const MSG_Handlers<NP_Hierarchy> NP_Hierarchy::theHandlers = {
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onUIAction>(UI_Action::getTable(), 0,
                                                              UI_Action::NO_TYPE - 1),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onCOPUIAction>(
        COPUI_Action::getTable(), 0, COPUI_Action::NO_TYPE - 1),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onStringAction>(OP_Action::getTable(),
                                                                  OP_ACTION_SAVE_PRESET),
    MSG_Handlers<NP_Hierarchy>::on<&NP_Hierarchy::onStringAction>(OP_Action::getTable(),
                                                                  OP_ACTION_CREATE_ITEM),
};

NP_Hierarchy::NP_Hierarchy(NP_Expandable *widget)
    : SI_Hierarchy(0, 0), myWidget(widget ? widget->getAddress() : MSG_Address())
{
}

NP_Hierarchy::~NP_Hierarchy() = default;

NP_Expandable *
NP_Hierarchy::getWidget() const
{
    return dynamic_cast<NP_Expandable *>(NP_Base::lookup(myWidget));
}

MSG_Message *
NP_Hierarchy::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Hierarchy::handleMessage(msg); });
}

bool
NP_Hierarchy::onUIAction(const UI_Action &action)
{
    NP_Expandable *widget = getWidget();
    return widget && widget->handleUIAction(action);
}

bool
NP_Hierarchy::onCOPUIAction(const COPUI_Action &action)
{
    NP_Expandable *widget = getWidget();
    return widget && widget->handleCOPUIAction(action);
}

bool
NP_Hierarchy::onStringAction(const OP_ActionString &action)
{
    NP_Expandable *widget = getWidget();
    return widget && widget->handleStringAction(action);
}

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
        // below.
        indicator->setBounds(getPlacedX(), getPlacedY() - 1, getPlacedWidth(),
                             getPlacedHeight() + 2);
    }
    return this;
}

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
