/*
 * Loads a group's exported ports into an input list and an output list, keeps them in step with a
 * browser of the group's children, and posts the differences when applied. setNode fills the
 * browser state and then the lists. After that onBrowser and deleteSelected change only the lists
 * and the browser state, and the group is left alone until apply. There each list is compared with
 * the group's exports and turned into actions, inputs before outputs.
 */
#include "EGIO_Editor.h"

#include "COPUI_IOBrowser.h"
#include "COPUI_IOState.h"
#include "COPUI_Notify.h"
#include "COPUI_NotifyIOBrowser.h"
#include "COPUI_Request.h"
#include "COP_Network.h"
#include "EGIO_IOList.h"
#include "EGIO_InputItem.h"
#include "EGIO_OutputItem.h"
#include "EGIO_State.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_ActionExport.h"
#include "OP_ActionMoveItem.h"
#include "OP_BlocType.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "SI_Split.h"
#include "UI_Action.h"
#include "UI_LayoutPercentHorizontal.h"
#include "UI_LayoutPercentVertical.h"
#include "UT_CharString.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A child node and the index of one of its inputs or outputs. Pairs compare by both parts, which
// the searches in apply rely on: two outputs of one node are different ports.
typedef std::pair<OP_Node *, int> Port;

// The exported inputs or outputs of the group, in order.
std::vector<Port>
exportsOf(COP_Network *group, bool input)
{
    std::vector<Port> out;
    const unsigned n = input ? group->getNumExportedInputs() : group->getNumExportedOutputs();
    for (unsigned k = 0; k < n; ++k)
    {
        OP_Node *child = nullptr;
        unsigned index = 0;
        const bool ok = input ? group->getExportedInputEntry(k, child, index)
                              : group->getExportedOutputEntry(k, child, index);
        if (ok && child)
            out.emplace_back(child, int(index));
    }
    return out;
}

} // namespace

const MSG_Handlers<EGIO_Editor> EGIO_Editor::theHandlers = {
    MSG_Handlers<EGIO_Editor>::on<&EGIO_Editor::onBrowser>(COPUI_Notify::getTable(),
                                                           COPUI_Notify::IO_BROWSER_CHANGE),
};

// The base receives both states as newly created objects of exactly the types named in the casts,
// so the static casts hold. Changing a type in the base call means changing its cast too.
EGIO_Editor::EGIO_Editor(int screen)
    : COPUI_GroupEditor("Edit Group Input/Output", screen, new EGIO_State(),
                        new COPUI_IOState()),
      myState(static_cast<EGIO_State *>(getGroupState())),
      myBrowserState(static_cast<COPUI_IOState *>(browserState()))
{
    auto *rows = new UI_LayoutPercentVertical(false, 1, 5, 0, 0, false);
    auto *column = new SI_Container(true, SI_Looks::NONE, rows);
    auto *lists = new UI_LayoutPercentHorizontal(false, 1, 5, 0, 0, false);
    auto *row = new SI_Container(true, SI_Looks::NONE, lists);
    myInputs = new EGIO_IOList();
    myOutputs = new EGIO_IOList();
    row->addChild(myInputs);
    row->addChild(new SI_Split(true, 8));
    row->addChild(myOutputs);
    // Shares are appended in the order of the children: list, split, list. A child added to the
    // row needs its share at the same place here.
    for (float share : {0.5f, -1.0f, 0.5f})
        lists->appendShare(share);
    myBrowser = new COPUI_IOBrowser(myBrowserState);
    column->addChild(row);
    column->addChild(new SI_Split(false, 8));
    column->addChild(myBrowser);
    for (float share : {0.5f, -1.0f, 0.5f})
        rows->appendShare(share);
    for (UI_Feel *feel : {static_cast<UI_Feel *>(column), static_cast<UI_Feel *>(row),
                          static_cast<UI_Feel *>(myBrowser)})
    {
        feel->setStretchHorizontal(true);
        feel->setStretchVertical(true);
    }
    addChild(column);
    finishContents();
}

EGIO_Editor::~EGIO_Editor()
{
    // The browser leaves its state when it goes, so it goes first.
    releaseContents({myBrowser});
}

MSG_Message *
EGIO_Editor::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return COPUI_GroupEditor::handleMessage(msg); });
}

// The lists and the browser state are emptied before the group is tested, so a null or unsuitable
// node also clears whatever the previous group showed.
void
EGIO_Editor::setNode(OP_Node *node)
{
    auto *group = dynamic_cast<COP_Network *>(node);
    myState->setNode(group);
    myInputs->clearItems();
    myOutputs->clearItems();
    myBrowserState->clear();
    if (!group)
        return;
    for (auto it = group->beginChildren(); it != group->endChildren(); ++it)
        myBrowserState->addNode(*it);
    loadList(true);
    loadList(false);
    // Announced after both loads, so a listener that reads the state finds the group's exports
    // already selected.
    myBrowserState->sendNotify(MSG_Address(), 0);
}

// Needs a group in myState, since the cast result is used untested; setNode calls this only after
// its own check. Each export becomes a list item and is also selected in the browser state, so
// that both start out equal.
void
EGIO_Editor::loadList(bool input)
{
    auto *group = dynamic_cast<COP_Network *>(myState->getNode());
    EGIO_IOList *list = input ? myInputs : myOutputs;
    const std::vector<Port> ports = exportsOf(group, input);
    for (size_t k = 0; k < ports.size(); ++k)
    {
        const char *label = input ? group->getInputLabel(unsigned(k))
                                  : group->getOutputLabel(unsigned(k));
        EGIO_IOItem *item = input ? static_cast<EGIO_IOItem *>(
                                        new EGIO_InputItem(ports[k].first, ports[k].second, label))
                                  : new EGIO_OutputItem(ports[k].first, ports[k].second, label);
        list->appendItem(item);
        myBrowserState->select(ports[k].first, input, ports[k].second);
    }
}

// The note only says which port to look at; whether it is checked is asked of the browser state.
// An item is removed if the port is unchecked and listed, and appended if it is checked and not
// listed. When list and state already agree, nothing is touched or redrawn, so a repeated note
// adds no duplicate.
void
EGIO_Editor::onBrowser(const COPUI_NotifyIOBrowser &note)
{
    OP_Node *node = note.getNode();
    if (!node || !myState->getNode())
        return;
    EGIO_IOList *list = note.isInput() ? myInputs : myOutputs;
    EGIO_IOItem *found = nullptr;
    for (int i = 0; i < list->getNumItems(); ++i)
    {
        EGIO_IOItem *item = list->getItem(i);
        if (item->getNode() == node && item->getIndex() == note.getIndex())
            found = item;
    }
    const bool checked = myBrowserState->isSelected(node, note.isInput(), note.getIndex());
    if (found && !checked)
        list->deleteItem(found);
    else if (!found && checked)
    {
        // The port is not exported by the group yet, so its label is made from the node and index
        // instead of being read from the group as in loadList.
        UT_CharString label;
        if (note.isInput())
            COP_Network::makeInputLabel(label, 0, node, unsigned(note.getIndex()));
        else
            COP_Network::makeOutputLabel(label, 0, node, unsigned(note.getIndex()));
        EGIO_IOItem *item =
            note.isInput()
                ? static_cast<EGIO_IOItem *>(
                      new EGIO_InputItem(node, note.getIndex(), label.buffer()))
                : new EGIO_OutputItem(node, note.getIndex(), label.buffer());
        list->appendItem(item);
    }
    else
        return;
    list->layout();
    list->redraw(false, false);
}

void
EGIO_Editor::deleteSelected(const UI_Action &action)
{
    EGIO_IOList *list = action.getSender() == myInputs->getAddress()    ? myInputs
                        : action.getSender() == myOutputs->getAddress() ? myOutputs
                                                                       : nullptr;
    if (!list)
        return;
    const bool input = list == myInputs;
    // The index advances only past items that stay. With items 1 and 2 of three selected, deleting
    // item 1 moves the other down to index 1, where the next pass finds it.
    for (int i = 0; i < list->getNumItems();)
    {
        EGIO_IOItem *item = list->getItem(i);
        if (item->isSelected())
        {
            myBrowserState->deselect(item->getNode(), input, item->getIndex());
            list->deleteItem(item);
        }
        else
            ++i;
    }
    list->layout();
    list->redraw(false, false);
}

// Works on a local copy of the group's exports and repeats each posted action on it, so that the
// positions in later actions allow for the earlier ones. The order is unexports, exports, then
// moves; the moves need both lists to hold the same ports.
void
EGIO_Editor::apply()
{
    auto *group = dynamic_cast<COP_Network *>(myState->getNode());
    if (!group)
        return;
    COPUI_Request request(getAddress());
    const MSG_Address &target = group->getAddress();
    request.post(new OP_ActionBloc(getAddress(), OP_ACTION_BEGIN_BLOC, OP_BlocType::PARM,
                                   "group input/output edit"),
                 target);
    for (bool input : {true, false})
    {
        EGIO_IOList *list = input ? myInputs : myOutputs;
        const int exportCode = input ? OP_ACTION_EXPORT_INPUT : OP_ACTION_EXPORT_OUTPUT;
        const int moveCode = input ? OP_ACTION_MOVE_INPUT : OP_ACTION_MOVE_OUTPUT;
        std::vector<Port> current = exportsOf(group, input);
        std::vector<Port> wanted;
        for (int i = 0; i < list->getNumItems(); ++i)
            wanted.emplace_back(list->getItem(i)->getNode(), list->getItem(i)->getIndex());
        for (size_t i = 0; i < current.size();)
        {
            if (std::find(wanted.begin(), wanted.end(), current[i]) == wanted.end())
            {
                request.post(new OP_ActionExport(getAddress(), exportCode,
                                                 current[i].first->getAddress(),
                                                 current[i].second, false),
                             target);
                // Erased without advancing, because the next port now has this index. The action
                // above has already read the port's address and index.
                current.erase(current.begin() + long(i));
            }
            else
                ++i;
        }
        for (const Port &port : wanted)
        {
            if (std::find(current.begin(), current.end(), port) != current.end())
                continue;
            request.post(new OP_ActionExport(getAddress(), exportCode, port.first->getAddress(),
                                             port.second, true),
                         target);
            // New exports join the copy at its end, and the move positions below count on that
            // place.
            current.push_back(port);
        }
        // Brings the right port to each position from the front, leaving the earlier ones settled.
        // For current A, B, C and wanted C, A, B, position 0 finds C at 2 and posts a move from 2
        // to 0; the copy becomes C, A, B and no further move is needed.
        for (size_t i = 0; i < wanted.size() && i < current.size(); ++i)
        {
            if (current[i] == wanted[i])
                continue;
            size_t j = i + 1;
            while (j < current.size() && current[j] != wanted[i])
                ++j;
            if (j >= current.size())
                continue;
            request.post(new OP_ActionMoveItem(getAddress(), moveCode, int(j), int(i)), target);
            // Copied before the erase, which would otherwise shift or destroy the element still to
            // be inserted.
            const Port moved = current[j];
            current.erase(current.begin() + long(j));
            current.insert(current.begin() + long(i), moved);
        }
    }
    // Closes the bloc opened above; both are posted even if the lists match the exports and
    // nothing lies between them.
    request.post(new OP_ActionBloc(getAddress(), OP_ACTION_END_BLOC, OP_BlocType::PARM, nullptr),
                 target);
}
