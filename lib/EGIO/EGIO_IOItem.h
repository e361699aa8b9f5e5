#ifndef EGIO_IOItem_h
#define EGIO_IOItem_h

#include "COPUI_GroupEditorRow.h"

class OP_Node;
class UI_Value;

// One exported input or output of the group: the child node and its input
// or output index, shown by its label (a title that selects the item when
// pressed and reorders the list when dragged), with a selection flag.
class EGIO_IOItem : public COPUI_GroupEditorRow
{
public:
    EGIO_IOItem(OP_Node *node, int index, const char *label);
    ~EGIO_IOItem() override;

    OP_Node *getNode() const { return myNode; }
    int getIndex() const { return myIndex; }
    UI_Value *getLabel() const { return myLabel; }
    // Another item dropped on this one: the list moves its selected items
    // here. Items of another kind are refused.
    using SI_Container::dropped;
    virtual bool dropped(EGIO_IOItem *other);
    virtual bool isInput() const = 0;

protected:
    // A press on a selected item keeps the rest, so a selection can be
    // dragged.
    bool keepsSelection() const override { return true; }
    // Inputs go among inputs, outputs among outputs.
    bool acceptsRow(const COPUI_GroupEditorRow &other) const override;

private:
    OP_Node *myNode;
    int myIndex;
    UI_Value *myLabel;
};

#endif
