#ifndef NP_VarList_h
#define NP_VarList_h

#include "NP_List.h"

class NP_VarListButtonStrip;
class SI_Expandable;

// A variable-length list of layers: its label, the add-layer strip and
// one row per layer, kept in step with the node's list notices.
class NP_VarList : public NP_List
{
public:
    using NP_List::NP_List;
    ~NP_VarList() override;

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    void setParm(OP_Node *node, PRM_Base *parm) override;
    // An entry's row is added, removed or moved, then the level shows the
    // list's "expanded" flag.
    void itemAdded(const OP_NotifyParmOneItem &note) override;
    void itemRemoved(const OP_NotifyParmOneItem &note) override;
    void itemMoved(const OP_NotifyParmTwoIndices &note) override;
    // The move_item action does nothing here.
    bool handleMoveItem(const UI_Action &action) override;
    // "createitem" for this list asks the node for a new layer.
    bool createItem(const OP_ActionString &action) override;
    const char *getClassName() const override { return "NP_VarList"; }

    virtual NP_VarListButtonStrip *createButtonStrip();
    virtual void insertEntry(const PRM_Id &entry);
    virtual void removeEntry(const PRM_Id &entry);
    virtual void moveEntry(unsigned from, unsigned to);

    NP_VarListButtonStrip *getButtonStrip() const { return myStrip; }
    SI_Expandable *getExpandable() const { return myExpandable; }

private:
    // The expandable's items before the first layer's.
    int firstRow() const { return myStrip ? 2 : 1; }

    NP_VarListButtonStrip *myStrip = nullptr;
    SI_Expandable *myExpandable = nullptr;
    int myColumn = 0;
    NP_Base *myOwner = nullptr;
};

#endif
