#ifndef COPUI_NodeMenuStrip_h
#define COPUI_NodeMenuStrip_h

#include "UI_MenuStrip.h"

#include <vector>

class OP_Node;
class OP_Operator;
class PREF_Notify;
class SI_ButtonStrip;
class UI_Value;

// The pop-up menu of every node type: one tab per node menu group and one
// page of node-type buttons per group, laid out as a grid. Items run their
// group item's command; nothing is created here. Held Shift (replace the
// current node) enables only types that can take the node's place; Ctrl
// only changes the looks, the owner reads it from the command. The grid is
// built at the first showing after the groups changed; other showings only
// re-evaluate which items are enabled.
class COPUI_NodeMenuStrip : public UI_MenuStrip
{
public:
    enum Mode
    {
        NORMAL = 0,
        SHIFT = 1,
        CTRL = 2
    };

    COPUI_NodeMenuStrip(bool ctrlAllowed, bool shiftAllowed, int screen);
    ~COPUI_NodeMenuStrip() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool handleKey(RE_Event *event) override;
    void open() override;
    void close() override;
    // The popper's hook before showing: builds the grid when there is none,
    // else re-evaluates the items' enabled states; then the base's.
    void updateColumns() override;

    // Whether an item of the type is enabled; null is a custom group.
    virtual bool acceptsOperator(const OP_Operator *op) const;

    void setCtrlAllowed(bool on);
    void setShiftAllowed(bool on);
    bool isCtrlAllowed() const { return myCtrlAllowed; }
    bool isShiftAllowed() const { return myShiftAllowed; }
    // Relabels; the enabled states stay as they are.
    void setModifierMode(int mode);
    // The mode the event's modifiers give (none: normal); a change
    // re-evaluates the items and relabels.
    void updateModifierMode(const RE_Event *event);
    int getModifierMode() const { return myMode; }
    bool isShiftMode() const { return myMode == SHIFT; }
    void setNode(OP_Node *node) { myNode = node; }
    OP_Node *getNode() const { return myNode; }

    SI_ButtonStrip *getTabStrip() const { return myTabs; }
    const std::vector<UI_Feel *> &getPages() const { return myPages; }
    UI_Value *getSelectedGroupValue() const { return mySelected; }
    UI_Value *getWidthValue() const { return myWidth; }

    // The grid for n groups of at most m items: tab rows, tabs per row
    // (also the item columns) and item rows. All 0 without groups.
    static void computeShape(int n, int m, int &rows, int &columns, int &itemRows);

protected:
    // The test of the Shift mode: a type that could replace the current
    // node (another type, the same output counts, room for every connected
    // input). Without a node, or for a custom group, true.
    bool canReplace(const OP_Operator *op) const;
    // For a menu in which Ctrl means nothing: forbids it now and for good,
    // whatever the owner allows later.
    void setCtrlNeverAllowed();

private:
    void onGroupChange(const PREF_Notify &note);
    void onModifierEvent(const RE_Event &event);
    static const MSG_Handlers<COPUI_NodeMenuStrip> theHandlers;

    void build();
    void reevaluate();
    void relabel();
    void dropContents();

    int myMode = NORMAL;
    OP_Node *myNode = nullptr;
    UI_Value *myWidth;
    UI_Value *mySelected;
    SI_ButtonStrip *myTabs = nullptr;
    std::vector<UI_Feel *> myPages;
    bool myCtrlAllowed;
    bool myShiftAllowed;
    bool myCtrlNeverAllowed = false;
};

#endif
