#ifndef SE_SequenceHierarchy_h
#define SE_SequenceHierarchy_h

#include "MSG_Address.h"
#include "SI_Hierarchy.h"

class OP_Node;
class SE_SequenceExpandable;
class UI_Value;

// The clip browser's tree of one clip node: a single sequence entry that
// unfolds into the node's segments.
class SE_SequenceHierarchy : public SI_Hierarchy
{
public:
    // With the toggle option the entry shows the strip toggle; with the
    // name option its name can be typed.
    SE_SequenceHierarchy(OP_Node *node, bool toggle, bool editableName);
    ~SE_SequenceHierarchy() override;

    // Makes the entry, folded, on the shared label width and the node's
    // strip value (the state's).
    virtual void build(const char *name, UI_Value *labelWidth, UI_Value *strip);
    void setNodeName(const char *text);
    void update(OP_Node *node);

    OP_Node *getNode() const;
    const MSG_Address &getNodeAddress() const { return myNode; }
    SE_SequenceExpandable *getSequence() const { return mySequence; }

private:
    SE_SequenceExpandable *mySequence = nullptr;
    MSG_Address myNode;
    bool myToggleOption;
    bool myNameOption;
};

#endif
