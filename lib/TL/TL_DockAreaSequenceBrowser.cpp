/*
 * Keeps a scrolling list of entries in step with the clip nodes of the dock's state. The state's
 * change notice leads to rebuild, which drops entries that no longer qualify and fills the gaps in
 * the state's order, while renames and timing changes go from the node straight to its entry. The
 * browser listens both to the state and to the node of each entry it makes, and it finds those
 * nodes again through the addresses the entries hold. Listeners must therefore be taken off while
 * the entries still exist.
 */
#include "TL_DockAreaSequenceBrowser.h"

#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "OP_NotifyTarget.h"
#include "PRM_SampleRemap.h"
#include "SI_Notify.h"
#include "SI_ScrollFinite.h"
#include "TL_BrowserEntry.h"
#include "TL_BrowserEntryFactory.h"
#include "TL_State.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"

typedef MSG_Handlers<TL_DockAreaSequenceBrowser> BrowserHandlers;

const MSG_Handlers<TL_DockAreaSequenceBrowser> TL_DockAreaSequenceBrowser::theHandlers = {
        BrowserHandlers::on<&TL_DockAreaSequenceBrowser::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    BrowserHandlers::on<&TL_DockAreaSequenceBrowser::onStateDeleted>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
    BrowserHandlers::on<&TL_DockAreaSequenceBrowser::onDeleted>(OP_Notify::getTable(),
                                                                OP_NOTIFY_DELETED),
    BrowserHandlers::on<&TL_DockAreaSequenceBrowser::onRenamed>(OP_Notify::getTable(),
                                                                OP_NOTIFY_NAME_CHANGED),
    BrowserHandlers::on<&TL_DockAreaSequenceBrowser::onChanged>(OP_Notify::getTable(),
                                                                OP_NOTIFY_CHANGED),
};

TL_DockAreaSequenceBrowser::TL_DockAreaSequenceBrowser(DOCK_ChildCreator *creator,
                                                       const char *name, DOCK_Dock *dock)
    : TL_DockChild(creator, name, dock, new SI_ScrollFinite(nullptr, true, true)),
      myState(nullptr),
      myLabelWidth(new UI_Value(0)),
      myScroll(dynamic_cast<SI_ScrollFinite *>(getChild()))
{
    // The state is found through the dock, so a dock of another kind leaves it null and rebuild
    // then makes an empty list.
    myState = getState();
    if (myState)
        myState->addListener(getAddress());
    rebuild();
}

TL_DockAreaSequenceBrowser::~TL_DockAreaSequenceBrowser()
{
    // Runs first because the nodes to stop listening to are known only through the entries deleted
    // below.
    forgetAll();
    // The entries go before the width value they share; the view deletes
    // the scrolling list itself.
    if (UI_Container *l = list())
        while (l->getNumChildren() > 0)
        {
            UI_Feel *child = l->getChild(l->getNumChildren() - 1);
            l->removeChild(child);
            delete child;
        }
    delete myLabelWidth;
}

MSG_Message *
TL_DockAreaSequenceBrowser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return TL_DockChild::handleMessage(msg); });
}

UI_Container *
TL_DockAreaSequenceBrowser::list() const
{
    return myScroll ? myScroll->getScrollArea() : nullptr;
}

int
TL_DockAreaSequenceBrowser::getNumEntries() const
{
    UI_Container *l = list();
    return l ? l->getNumChildren() : 0;
}

TL_BrowserEntry *
TL_DockAreaSequenceBrowser::getEntry(int index) const
{
    UI_Container *l = list();
    return l && index >= 0 && index < l->getNumChildren()
               ? dynamic_cast<TL_BrowserEntry *>(l->getChild(index))
               : nullptr;
}

TL_BrowserEntry *
TL_DockAreaSequenceBrowser::findEntry(const MSG_Address &node) const
{
    for (int i = 0; i < getNumEntries(); ++i)
        if (TL_BrowserEntry *entry = getEntry(i))
            if (entry->getNodeAddress() == node)
                return entry;
    return nullptr;
}

// Nodes are looked up by address, since one may already be gone and then has no listener to
// remove. The entries themselves stay in the list, and with the state cleared a second call leaves
// the state alone.
void
TL_DockAreaSequenceBrowser::forgetAll()
{
    for (int i = 0; i < getNumEntries(); ++i)
        if (TL_BrowserEntry *entry = getEntry(i))
            if (OP_Node *node = OP_Node::lookup(entry->getNodeAddress()))
                node->removeListener(getAddress());
    if (myState)
        myState->removeListener(getAddress());
    myState = nullptr;
}

void
TL_DockAreaSequenceBrowser::rebuild()
{
    UI_Container *l = list();
    if (!l)
        return;
    // The index moves on only past a kept entry, because a removal shifts the next child into the
    // same place.
    for (int i = 0; i < l->getNumChildren();)
    {
        TL_BrowserEntry *entry = getEntry(i);
        OP_Node *node = entry ? OP_Node::lookup(entry->getNodeAddress()) : nullptr;
        if (node && myState && myState->isClipNode(node))
        {
            ++i;
            continue;
        }
        if (node)
            node->removeListener(getAddress());
        UI_Feel *child = l->getChild(i);
        l->removeChild(child);
        delete child;
    }
    if (!myState)
        return;
    // Inserts what is missing at its place: with A and C listed and A, B, C in the state, A is
    // kept at 0, B is inserted at 1 and C then matches at 2. This relies on the kept entries
    // having the same relative order as the state's.
    int j = 0;
    for (const TL_State::Entry &e : myState->getNodeEntries())
    {
        TL_BrowserEntry *at = getEntry(j);
        if (at && at->getNodeAddress() == e.address)
            at->setShownOpen(e.node->isTimeline());
        else
        {
            TL_BrowserEntry *made = TL_BrowserEntryFactory::create(e.node, e.strip, myLabelWidth);
            if (j < l->getNumChildren())
                l->insertChild(j, made);
            else
                l->addChild(made);
            e.node->addListener(getAddress());
        }
        ++j;
    }
}

void
TL_DockAreaSequenceBrowser::onStateChanged(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return;
    rebuild();
    relayoutTop();
}

void
TL_DockAreaSequenceBrowser::onStateDeleted(const SI_Notify &note)
{
    if (myState && note.getSender() == myState->getAddress())
        forgetAll();
}

// The entry stays until a change notice from the state brings the next rebuild; only the listener
// goes here.
void
TL_DockAreaSequenceBrowser::onDeleted(const OP_NotifyTarget &note)
{
    if (OP_Node *node = OP_Node::lookup(note.getSender()))
        node->removeListener(getAddress());
}

void
TL_DockAreaSequenceBrowser::onRenamed(const OP_Notify &note)
{
    OP_Node *node = OP_Node::lookup(note.getSender());
    TL_BrowserEntry *entry = findEntry(note.getSender());
    if (node && entry)
        entry->setNodeName(node->getName().buffer());
}

void
TL_DockAreaSequenceBrowser::onChanged(const OP_NotifyParmFlag &note)
{
    OP_Node *node = OP_Node::lookup(note.getSender());
    PRM_SampleRemap *parm = node ? node->getSampleRemap() : nullptr;
    TL_BrowserEntry *entry = findEntry(note.getSender());
    // Changes are matched by parameter id, so that only the node's sample remap updates the entry.
    if (parm && entry && note.getParmId() == parm->getId())
        entry->updateFromNode();
}
