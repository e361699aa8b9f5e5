/*
 * Carries the commands that reach a parameter row's tree level on to the widget the row belongs
 * to. handleMessage looks each message up in one static table, and the matching method finds the
 * widget again from its stored address before calling it. The boolean a method returns says
 * whether the command was taken. The menu, toggle and move commands return the widget's own
 * answer, while the key, default, export and expression commands return true as soon as a widget
 * exists.
 */
#include "NP_BaseHierarchy.h"

#include "COPUI_Action.h"
#include "NP_Base.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"
#include "UI_ActionToggleValue.h"

// Each row ties one action code of one action table to a method. A command without a row here
// never reaches the widget, even if a method for it exists.
const MSG_Handlers<NP_BaseHierarchy> NP_BaseHierarchy::theHandlers = {
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onSelectMenu>(
        UI_Action::getTable(), UI_Action::SELECT_MENU),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onToggleValue>(
        UI_Action::getTable(), UI_Action::TOGGLE_VALUE),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onMoveItem>(
        UI_Action::getTable(), UI_Action::MOVE_ITEM),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onAddKey>(COPUI_Action::getTable(),
        COPUI_Action::ADD_KEY),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onDeleteKey>(COPUI_Action::getTable(),
        COPUI_Action::DELETE_KEY),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onDeleteAllKeys>(COPUI_Action::getTable(),
        COPUI_Action::DELETE_ALL_KEYS),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onFactoryDefault>(COPUI_Action::getTable(),
        COPUI_Action::FACTORY_DEFAULT),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onExport>(COPUI_Action::getTable(),
        COPUI_Action::EXPORT),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onUnexport>(COPUI_Action::getTable(),
        COPUI_Action::UNEXPORT),
    MSG_Handlers<NP_BaseHierarchy>::on<&NP_BaseHierarchy::onExpressionEdit>(COPUI_Action::getTable(),
        COPUI_Action::EXPREDIT),
};

// A null widget is accepted: the test keeps getAddress from being called through it and stores a
// default address instead.
NP_BaseHierarchy::NP_BaseHierarchy(NP_Base *widget)
    : SI_Hierarchy(0, 0), myWidget(widget ? widget->getAddress() : MSG_Address())
{
}

NP_BaseHierarchy::~NP_BaseHierarchy() = default;

NP_Base *
NP_BaseHierarchy::getWidget() const
{
    // Looked up afresh for each command, so the pointer serves the current call only and has to be
    // tested for null.
    return NP_Base::lookup(myWidget);
}

MSG_Message *
NP_BaseHierarchy::handleMessage(MSG_Message *msg)
{
    // The base class's handling is handed over as a callable, so it does not run before the table
    // has been consulted.
    return theHandlers.handle(*this, msg, [&] { return SI_Hierarchy::handleMessage(msg); });
}

bool
NP_BaseHierarchy::onSelectMenu(const UI_ActionSelectMenu &action)
{
    NP_Base *widget = getWidget();
    // An existing widget can still answer false, as NP_Base does for a menu name that is not among
    // its segment kinds.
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
NP_BaseHierarchy::onAddKey(const COPUI_Action &)
{
    NP_Base *widget = getWidget();
    if (widget)
        widget->addKey();
    // addKey returns nothing, so true means that a widget received the request, not that a key was
    // set.
    return widget != nullptr;
}

bool
NP_BaseHierarchy::onDeleteKey(const COPUI_Action &)
{
    NP_Base *widget = getWidget();
    if (widget)
        widget->deleteKey();
    return widget != nullptr;
}

bool
NP_BaseHierarchy::onDeleteAllKeys(const COPUI_Action &)
{
    NP_Base *widget = getWidget();
    if (widget)
        widget->deleteAllKeys();
    return widget != nullptr;
}

bool
NP_BaseHierarchy::onFactoryDefault(const COPUI_Action &)
{
    NP_Base *widget = getWidget();
    if (widget)
        widget->factoryDefault();
    return widget != nullptr;
}

bool
NP_BaseHierarchy::onExport(const COPUI_Action &)
{
    NP_Base *widget = getWidget();
    if (widget)
        widget->exportToGroup(true);
    // Export and unexport share one widget method and differ only in the flag; the result is true
    // even when the node has no group and nothing is exported.
    return widget != nullptr;
}

bool
NP_BaseHierarchy::onUnexport(const COPUI_Action &)
{
    NP_Base *widget = getWidget();
    if (widget)
        widget->exportToGroup(false);
    return widget != nullptr;
}

bool
NP_BaseHierarchy::onExpressionEdit(const COPUI_Action &)
{
    NP_Base *widget = getWidget();
    if (widget)
        widget->editExpression();
    return widget != nullptr;
}
