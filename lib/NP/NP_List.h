#ifndef NP_List_h
#define NP_List_h

#include "NP_Expandable.h"

#include <vector>

// The base of the widgets that show a list parameter: one child widget
// per entry (a null child where the factory made none), the entry header
// with the layer toggles, and the layer selection. Every change goes to
// the node as a flag request; the header mirrors the node's flags only
// through its notices.
class NP_List : public NP_Expandable
{
public:
    using NP_Expandable::NP_Expandable;
    ~NP_List() override;

    // One child per entry, through the creation hook.
    void initialize() override;
    void setOwner(OP_Node *owner) override;
    NP_Base *findWidget(const PRM_Id &parm) override;
    void setParm(OP_Node *node, PRM_Base *parm) override;
    void update(const OP_Notify *note) override;
    // The list's own, then its entries' widgets'.
    void showFlags(const OP_NotifyParmFlag &note) override;
    void outOfDate() override;
    void refresh() override;
    // "active", "visible" and "locked" (any case) toggle the entry's flag,
    // each a row of theValues.
    bool handleToggleAction(const UI_ActionToggleValue &action) override;
    // A dropped colour: component i to entry i (i + 1 with flag 0x10000),
    // inside one "color change" block; components past the entries and
    // entries that hold no single value are passed over.
    void dropValue(UI_Value *value) override;

    // The header of the entry: the title (a label of the parameter's
    // label when none is given; a layer's selectable title, which a named
    // layer's user can rename), alone or, with the layer flags or when
    // forced, in a row with the layer toggles and the key button column.
    // None for a declaration without header (flag 0x20).
    virtual UI_Feel *buildHeader(UI_Feel *title, bool forceRow, int labelKind);

    // A click on the layer's title: toggle with Ctrl, add with Shift, else
    // the other layers of the list are deselected first.
    void selectEntry(bool add, bool toggle);

    const std::vector<NP_Base *> &getChildren() const { return myChildren; }
    int getNumChildren() const { return int(myChildren.size()); }
    NP_Base *getChild(int i) const;
    // The name a named layer's title shows and edits; none before its
    // header is built, or for other entries.
    UI_Value *getNameValue() const { return myName; }

protected:
    void deleteChildren();
    // The children to change in place (a variable list's rows).
    std::vector<NP_Base *> &childList() { return myChildren; }
    // Posts set_flag for the entry's address.
    void postFlag(const PRM_Id &parm, unsigned flag, bool on) const;

private:
    template <unsigned Flag>
    void onFlag(const UI_ActionToggleValue &action);
    static const MSG_Handlers<NP_List> theValues;

    // The user renamed the layer in its title: the node is asked to
    // rename it, and the title then shows the name the node keeps.
    void nameChanged(UI_Event *event);
    // The entry's name in its named variable list; null for any other entry.
    const char *storedName() const;

    std::vector<NP_Base *> myChildren;
    UI_Value *mySelected = nullptr;
    UI_Value *myActive = nullptr;
    UI_Value *myVisible = nullptr;
    UI_Value *myLocked = nullptr;
    UI_Value *myName = nullptr;
};

#endif
