/*
 * Wraps a node's sequence editor as one entry of the clip browser and keeps the entry's own copy
 * of the name and open state. A null node gives an empty name and a closed entry.
 */
#include "TL_BrowserEntry.h"

#include "OP_Node.h"
#include "SE_SequenceExpandable.h"
#include "SE_SequenceHierarchy.h"
#include "SI_Button.h"
#include "UI_LayoutVertical.h"

TL_BrowserEntry::TL_BrowserEntry(OP_Node *node, UI_Value *strip, UI_Value *labelWidth)
    : SI_Container(true, 0, new UI_LayoutVertical(0, 0, 0, 0, false)),
      myNode(node ? node->getAddress() : MSG_Address()),
      mySequence(new SE_SequenceHierarchy(node, true, true)),
      myName(node ? node->getName().buffer() : ""),
      myOpen(node && node->isTimeline())
{
    mySequence->build(node ? node->getName().buffer() : "", labelWidth, strip);
    addChild(mySequence);
}

TL_BrowserEntry::~TL_BrowserEntry() = default;

void
TL_BrowserEntry::setNodeName(const char *name)
{
    myName = name ? name : "";
    mySequence->setNodeName(name);
}

void
TL_BrowserEntry::updateFromNode()
{
    // The node is looked up by address each time, so the entry itself holds no pointer that could
    // outlive it.
    mySequence->update(OP_Node::lookup(myNode));
}

SI_Button *
TL_BrowserEntry::getToggle() const
{
    // Null while the editor has no sequence part.
    SE_SequenceExpandable *sequence = mySequence->getSequence();
    return sequence ? sequence->getToggle() : nullptr;
}

const char *
TL_BrowserEntry::getName() const
{
    return myName.buffer() ? myName.buffer() : "";
}
