/*
 * Keeps one current editor entry and a list of entries whose windows have closed. A closing window
 * reaches closed() from inside the entry's own event handler, so the entry is only put on the list
 * there; sweep() deletes it at the next open() or closeAll().
 */
#include "NP_EditorSlot.h"

#include "NP_EditorOpeners.h"
#include "NP_EditorWindow.h"
#include "OP_Node.h"

NP_EditorSlot::NP_EditorSlot() = default;

NP_EditorSlot::~NP_EditorSlot()
{
    closeAll();
}

void
NP_EditorSlot::setOpener(Opener opener, Raiser raiser)
{
    myOpener = opener;
    myRaiser = raiser;
}

void
NP_EditorSlot::sweep()
{
    for (NP_EditorWindow *window : myClosed)
        delete window;
    myClosed.clear();
}

void
NP_EditorSlot::open(OP_Node *node, int screen)
{
    sweep();
    if (!node || !myOpener)
        return;
    if (myCurrent && !myCurrent->isClosed())
    {
        // The entry holds the node's address and no pointer, so the node it was opened for is not
        // touched here.
        if (myCurrent->getNode() == node->getAddress())
        {
            if (myRaiser)
                myRaiser(myCurrent->getWindow());
            return;
        }
        // Another node: the open editor goes first.
        delete myCurrent;
    }
    // Deleting an entry drops its interest first and so does not call closed(); the pointer has to
    // be cleared here.
    myCurrent = nullptr;
    auto *entry = new NP_EditorWindow(this, node->getAddress());
    UI_Object *window = myOpener(node, entry->getOpenValue(), screen);
    if (!window)
    {
        delete entry;
        return;
    }
    entry->setWindow(window);
    myCurrent = entry;
}

void
NP_EditorSlot::closeAll()
{
    delete myCurrent;
    myCurrent = nullptr;
    sweep();
}

UI_Object *
NP_EditorSlot::getWindow() const
{
    return myCurrent ? myCurrent->getWindow() : nullptr;
}

int
NP_EditorSlot::getNumWindows() const
{
    return myCurrent && !myCurrent->isClosed() ? 1 : 0;
}

void
NP_EditorSlot::closed(NP_EditorWindow *window)
{
    if (window == myCurrent)
        myCurrent = nullptr;
    myClosed.push_back(window);
}

NP_EditorSlot &
NP_EditorSlot::extraParms()
{
    static NP_EditorSlot slot;
    // The initializer runs once, on first use, and installs the functions before the slot is
    // returned.
    static const bool installed =
        (slot.setOpener(&NPopenExtraParmsEditor, &NPraiseEditor), true);
    (void)installed;
    return slot;
}

NP_EditorSlot &
NP_EditorSlot::groupIO()
{
    static NP_EditorSlot slot;
    static const bool installed = (slot.setOpener(&NPopenGroupIOEditor, &NPraiseEditor), true);
    (void)installed;
    return slot;
}
