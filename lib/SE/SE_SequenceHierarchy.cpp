/*
 * Holds a single sequence entry for one node and passes names and updates on to it. The node is
 * remembered by address and looked up again on each use, so no node pointer is kept.
 */
#include "SE_SequenceHierarchy.h"

#include "OP_Node.h"
#include "SE_SequenceExpandable.h"

SE_SequenceHierarchy::SE_SequenceHierarchy(OP_Node *node, bool toggle, bool editableName)
    : SI_Hierarchy(0, 0), myNode(node ? node->getAddress() : MSG_Address()),
      myToggleOption(toggle), myNameOption(editableName)
{
}

SE_SequenceHierarchy::~SE_SequenceHierarchy() = default;

void
SE_SequenceHierarchy::build(const char *name, UI_Value *labelWidth, UI_Value *strip)
{
    // A second call changes nothing, even with other arguments; later changes go through
    // setNodeName() and update().
    if (mySequence)
        return;
    mySequence = new SE_SequenceExpandable(name, getNode(), myToggleOption, myNameOption);
    mySequence->buildContents(labelWidth, strip);
    mySequence->setExpanded(false);
    addChild(mySequence);
}

void
SE_SequenceHierarchy::setNodeName(const char *text)
{
    if (mySequence)
        mySequence->setNodeName(text);
}

void
SE_SequenceHierarchy::update(OP_Node *node)
{
    // The address is stored even before the entry exists, so a later build() starts from the
    // latest node.
    myNode = node ? node->getAddress() : MSG_Address();
    if (mySequence)
        mySequence->update(node);
}

OP_Node *
SE_SequenceHierarchy::getNode() const
{
    return OP_Node::lookup(myNode);
}
