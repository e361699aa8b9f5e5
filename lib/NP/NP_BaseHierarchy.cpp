#include "NP_BaseHierarchy.h"

#include "COPUI_Action.h"
#include "NP_Base.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"

const MSG_Handlers<NP_BaseHierarchy> NP_BaseHierarchy::theHandlers = {
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onSelectMenu>(
        UI_Action::getTable(), UI_Action::SELECT_MENU),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onToggleValue>(
        UI_Action::getTable(), UI_Action::TOGGLE_VALUE),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onMoveItem>(
        UI_Action::getTable(), UI_Action::MOVE_ITEM),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onParmRequest>(
        COPUI_Action::getTable(), COPUI_Action::ADD_KEY, COPUI_Action::FACTORY_DEFAULT),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onParmRequest>(
        COPUI_Action::getTable(), COPUI_Action::EXPORT, COPUI_Action::UNEXPORT),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onParmRequest>(
        COPUI_Action::getTable(), COPUI_Action::EXPREDIT),
};

NP_BaseHierarchy::NP_BaseHierarchy(NP_Base *widget)
    : SI_Hierarchy(0, 0), myWidget(widget ? widget->getAddress() : MSG_Address())
{
}

NP_BaseHierarchy::~NP_BaseHierarchy() = default;

NP_Base *
NP_BaseHierarchy::getWidget() const
{
    return NP_Base::lookup(myWidget);
}

MSG_Message *
NP_BaseHierarchy::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Hierarchy::handleMessage(msg); });
}

bool
NP_BaseHierarchy::onSelectMenu(const UI_ActionSelectMenu &action)
{
    NP_Base *widget = getWidget();
    return widget && widget->handleSelectMenu(action);
}

bool
NP_BaseHierarchy::onToggleValue(const UI_ActionToggleValue &action)
{
    NP_Base *widget = getWidget();
    return widget && widget->handleToggleAction(action);
}

bool
NP_BaseHierarchy::onMoveItem(const UI_Action &action)
{
    NP_Base *widget = getWidget();
    return widget && widget->handleMoveItem(action);
}

bool
NP_BaseHierarchy::onParmRequest(const COPUI_Action &action)
{
    NP_Base *widget = getWidget();
    return widget && widget->handleCOPUIAction(action);
}
