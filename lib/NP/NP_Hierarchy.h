#ifndef NP_Hierarchy_h
#define NP_Hierarchy_h

#include "SI_Hierarchy.h"

class COPUI_Action;
class UI_ActionSelectMenu;
class UI_ActionToggleValue;
class NP_Expandable;
class OP_ActionString;

// The tree level of an expandable parameter widget: the row commands
// reach the widget as through NP_BaseHierarchy, "createitem" goes to its
// createItem, and drags over the level ask the widget whether
// they may be dropped (an accepted drag shows the drop line along the
// level, a drop goes to the widget).
class NP_Hierarchy : public SI_Hierarchy
{
public:
    explicit NP_Hierarchy(NP_Expandable *widget);
    ~NP_Hierarchy() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    // A colour pick begun on the level goes to the widget.
    void npPicked(const MSG_Address &data, int phase) override;
    void npCanceled(const MSG_Address &data) override;

    NP_Expandable *getWidget() const;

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
    bool onCreateItem(const OP_ActionString &action);

private:
    static const MSG_Handlers<NP_Hierarchy> theHandlers;
    MSG_Address myWidget;
};

#endif
