/*
 * Edits a group's extra parameters as a list of spares and imports beside a browser of the
 * children's parameters. setNode loads the list and checks the imported parameters in the browser
 * state. From then on the add button, browser changes and deletions alter only the list and the
 * two states. apply has each entry describe itself and passes the result to EPLE_Changes, which
 * works out what to post to the group.
 */
#include "EPLE_Editor.h"

#include "COPUI_Notify.h"
#include "COPUI_NotifyParmBrowser.h"
#include "COPUI_ParmBrowser.h"
#include "COPUI_ParmState.h"
#include "COPUI_Request.h"
#include "COP_Network.h"
#include "EPLE_Changes.h"
#include "EPLE_ParmImport.h"
#include "EPLE_ParmList.h"
#include "EPLE_ParmSpare.h"
#include "EPLE_State.h"
#include "OP_Node.h"
#include "OP_ParmGroup.h"
#include "OP_ParmOwner.h"
#include "PRM_Base.h"
#include "PRM_ExtraParms.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "SI_Split.h"
#include "UI_Action.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <algorithm>
#include <vector>

const MSG_Handlers<EPLE_Editor> EPLE_Editor::theHandlers = {
    MSG_Handlers<EPLE_Editor>::on<&EPLE_Editor::onBrowser>(COPUI_Notify::getTable(),
                                                           COPUI_Notify::PARM_BROWSER_CHANGE),
};

// Both states are created here for the base with the types that the casts name, so the static
// casts hold. The add button's value belongs to this editor and is deleted in the destructor.
EPLE_Editor::EPLE_Editor(int screen)
    : COPUI_GroupEditor("Edit Parameters", screen, new EPLE_State(), new COPUI_ParmState()),
      myState(static_cast<EPLE_State *>(getGroupState())),
      myBrowserState(static_cast<COPUI_ParmState *>(browserState())),
      myAdd(new UI_Value(0))
{
    myAdd->addInterest(this, static_cast<UI_EventMethod>(&EPLE_Editor::addPressed));
    auto *parts = new UI_LayoutPercentHorizontal(false, 1, 5, 0, 0, false);
    auto *row = new SI_Container(true, SI_Looks::NONE, parts);
    auto *left = new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(0, 0, 0, 0, false));
    myBrowser = new COPUI_ParmBrowser(myBrowserState);
    myBrowser->setStretchHorizontal(true);
    myBrowser->setStretchVertical(true);
    left->addChild(myBrowser);
    auto *add = new SI_Button("Add New Parameters", UI_Button::PUSH, SI_Looks::BUTTON, 0, 0, 0, 0, 0);
    add->setValue(myAdd);
    add->setStretchHorizontal(true);
    left->addChild(add);
    left->setStretchHorizontal(true);
    left->setStretchVertical(true);
    myList = new EPLE_ParmList();
    row->addChild(left);
    row->addChild(new SI_Split(true, 8));
    row->addChild(myList);
    // One share for each child in the order added: browser side, split, list.
    for (float share : {0.3f, -1.0f, 0.7f})
        parts->appendShare(share);
    row->setStretchHorizontal(true);
    row->setStretchVertical(true);
    addChild(row);
    finishContents();
}

EPLE_Editor::~EPLE_Editor()
{
    // Entries drop their names from the state, and the browser leaves its
    // state, so both go before the base deletes the states.
    releaseContents({myList, myBrowser});
    // The interest is withdrawn while the value still exists; the delete has to come second.
    myAdd->removeInterest(this);
    delete myAdd;
}

MSG_Message *
EPLE_Editor::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COPUI_GroupEditor::handleMessage(msg); });
}

// Called at the end of each change to the entries. The name width is reset before the layout, so
// that a width left from removed or changed entries is not carried into it.
void
EPLE_Editor::relayout()
{
    myList->resetNameWidth();
    myList->layout();
    myList->redraw(false, false);
}

void
EPLE_Editor::setNode(OP_Node *node)
{
    myState->setNode(node);
    myBrowserState->clear();
    myList->clearEntries();
    // A node that is not a network offers no children to import from, but its own extra parameters
    // are still listed below.
    if (auto *network = dynamic_cast<COP_Network *>(node))
        for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
            myBrowserState->addNode(*it);
    OP_ParmGroup *group = node ? node->getParmGroup() : nullptr;
    PRM_ExtraParms *extra = group ? group->getExtraParms() : nullptr;
    // A null extra ends the loop at once, leaving the list empty.
    for (unsigned i = 0; extra && i < extra->getNumEntries(); ++i)
    {
        PRM_ExtraParms::Entry *entry = extra->getEntry(i);
        if (!entry || !entry->getParm())
            continue;
        const PRM_Id id = entry->getParm()->getId();
        const char *name = entry->getName().buffer();
        if (auto *spare = dynamic_cast<PRM_ExtraParms::SpareEntry *>(entry))
            myList->appendEntry(new EPLE_ParmSpare(myState, name, spare->getDecl(), true, id,
                                                   myList->getNameWidth()));
        else
        {
            // The source stays null if the entry's source has no owner or node of the expected
            // type. Such an import is still listed, but nothing is selected for it in the browser.
            OP_Node *source = nullptr;
            if (auto *owner = dynamic_cast<OP_ParmOwner *>(entry->getSource()))
                source = dynamic_cast<OP_Node *>(owner->getNode());
            if (source)
                myBrowserState->select(source, id);
            // The same id is given twice, as the parameter at the source and as the group's own
            // existing parameter.
            myList->appendEntry(new EPLE_ParmImport(myState, name, source, id, true, id,
                                                    myList->getNameWidth()));
        }
    }
    myBrowserState->sendNotify(MSG_Address(), 0);
    relayout();
}

// Passes false and id 0 where setNode passes true and a real id, since the group has no such
// parameter yet.
EPLE_ParmSpare *
EPLE_Editor::addSpare()
{
    const PRM_Decl decl = EPLE_ParmSpare::newDecl();
    UT_CharString name(decl.getName().buffer());
    // Changes the name in place, so it must run before the entry is built from the buffer. A
    // second press starts from the same default name and depends on this to differ from the first.
    myState->makeUnique(name);
    auto *entry =
        new EPLE_ParmSpare(myState, name.buffer(), decl, false, PRM_Id(0u), myList->getNameWidth());
    myList->appendEntry(entry);
    relayout();
    return entry;
}

void
EPLE_Editor::addPressed(UI_Event *)
{
    addSpare();
}

// Brings the list into line with one parameter's check mark. The mark is read from the browser
// state, not from the note, and an import is matched by source node and parameter id. If the two
// already agree the method returns without a layout, so a repeated note does not import twice.
void
EPLE_Editor::onBrowser(const COPUI_NotifyParmBrowser &note)
{
    OP_Node *node = note.getNode();
    OP_ParmGroup *group = node ? node->getParmGroup() : nullptr;
    const PRM_Id id(note.getParm().getValue());
    // Notes without a node, or with an id the node's parameters do not contain, are ignored; the
    // path lookup below needs a parameter that exists.
    if (!group || !group->findById(id))
        return;
    EPLE_ParmImport *found = nullptr;
    for (int i = 0; i < myList->getNumEntries(); ++i)
    {
        auto *entry = dynamic_cast<EPLE_ParmImport *>(myList->getEntry(i));
        if (entry && entry->getSource() == node && entry->getSourceParm() == id)
            found = entry;
    }
    const bool checked = myBrowserState->isSelected(node, id);
    if (checked && !found)
    {
        UT_CharString name;
        // The new import is named after the parameter's path in its node, then made unique among
        // the names the state holds.
        group->getPathOfId(id, name, nullptr);
        myState->makeUnique(name);
        myList->appendEntry(new EPLE_ParmImport(myState, name.buffer(), node, id, false,
                                                PRM_Id(0u), myList->getNameWidth()));
    }
    else if (!checked && found)
        myList->deleteEntry(found);
    else
        return;
    relayout();
}

// Removes the selected entries of both kinds. The index advances only past entries that stay,
// because a deletion brings the next entry to the same index.
void
EPLE_Editor::deleteSelected(const UI_Action &)
{
    for (int i = 0; i < myList->getNumEntries();)
    {
        EPLE_Parm *entry = myList->getEntry(i);
        if (!entry->isSelected())
        {
            ++i;
            continue;
        }
        // Spares have no counterpart in the browser, and an import without a source has no node to
        // deselect, so only the remaining imports are unchecked.
        if (auto *import = dynamic_cast<EPLE_ParmImport *>(entry))
            if (import->getSource())
                myBrowserState->deselect(import->getSource(), import->getSourceParm());
        myList->deleteEntry(entry);
    }
    relayout();
}

// Without a group nothing is posted. The wanted list follows the order on screen, and that order
// becomes the order of the parameters.
void
EPLE_Editor::apply()
{
    OP_Node *group = myState->getNode();
    if (!group)
        return;
    std::vector<EPLE_Changes::Entry> wanted;
    for (int i = 0; i < myList->getNumEntries(); ++i)
    {
        EPLE_Changes::Entry entry;
        myList->getEntry(i)->describe(entry);
        wanted.push_back(entry);
    }
    COPUI_Request request(getAddress());
    // The current list is read from the group now, not remembered from setNode, so the differences
    // are taken against the parameters the group has at this moment.
    EPLE_Changes::post(request, getAddress(), group->getAddress(), EPLE_Changes::currentOf(group),
                       wanted);
}
