#ifndef NP_BaseHierarchy_h
#define NP_BaseHierarchy_h

#include "SI_Hierarchy.h"

class COPUI_Action;
class UI_ActionSelectMenu;
class UI_ActionToggleValue;
class NP_Base;

// The tree level of one parameter widget: the widget's top feel, through
// which the commands aimed at the row (segment menu, toggles, the key and
// export requests) reach the widget. What the widget does not take goes
// to the tree level's own handling.
class NP_BaseHierarchy : public SI_Hierarchy
{
public:
    explicit NP_BaseHierarchy(NP_Base *widget);
    ~NP_BaseHierarchy() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    NP_Base *getWidget() const;

protected:
    bool onSelectMenu(const UI_ActionSelectMenu &action);
    bool onToggleValue(const UI_ActionToggleValue &action);
    bool onMoveItem(const UI_Action &action);
    // The key, default, export and expression requests of the row, each
    // passed to the widget; false without one.
    bool onAddKey(const COPUI_Action &action);
    bool onDeleteKey(const COPUI_Action &action);
    bool onDeleteAllKeys(const COPUI_Action &action);
    bool onFactoryDefault(const COPUI_Action &action);
    bool onExport(const COPUI_Action &action);
    bool onUnexport(const COPUI_Action &action);
    bool onExpressionEdit(const COPUI_Action &action);

private:
    static const MSG_Handlers<NP_BaseHierarchy> theHandlers;
    // The widget by address: it may go before its feels.
    MSG_Address myWidget;
};

#endif
