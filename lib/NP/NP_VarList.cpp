/*
 * Shows a parameter list that can grow and shrink as an expandable level with a title, an optional
 * button strip and a row per child. createFeels() builds the level, and the item notices then edit
 * the child widgets and the rows together through insertEntry(), removeEntry() and moveEntry().
 * Creating an item takes the other direction: createItem() only sends a query to the node, and a
 * row is made when an item-added notice comes in.
 */
#include "NP_VarList.h"

#include "COPUI_Request.h"
#include "NP_AlignedContainer.h"
#include "NP_Hierarchy.h"
#include "NP_Label.h"
#include "NP_State.h"
#include "NP_VarListButtonStrip.h"
#include "OP_ActionString.h"
#include "OP_Node.h"
#include "OP_NotifyParmOneItem.h"
#include "OP_NotifyParmTwoIndices.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryParmAdd.h"
#include "OP_ReturnParm.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "SI_Container.h"
#include "SI_Expandable.h"
#include "UI_Action.h"
#include "UI_LayoutHorizontal.h"
#include "UT_CharString.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

NP_VarList::~NP_VarList() = default;

NP_VarListButtonStrip *
NP_VarList::createButtonStrip()
{
    // A list with this flag gets no strip, and firstRow() then counts the title alone.
    if (getDecl() && (getDecl()->getFlags() & PRM_FLAG_LABEL_IS_VALUE))
        return nullptr;
    return new NP_VarListButtonStrip(getNode(), getParm());
}

UI_Feel *
NP_VarList::createFeels(int column, NP_Base *owner, bool, bool)
{
    if (!dynamic_cast<PRM_List *>(getParm()))
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s\n",
                      OSreportPath(__FILE__), __LINE__, "Something is masquerading as a parm list");
        return nullptr;
    }
    // Kept for insertEntry(), which builds the feels of later rows with the same column and owner.
    myColumn = column;
    myOwner = owner;
    auto *level = new NP_Hierarchy(this);
    myExpandable = new SI_Expandable();
    UT_CharString label;
    getParmLabel(label);
    auto *title = new NP_Label(label.buffer());
    myExpandable->addChild(title);
    myStrip = createButtonStrip();
    if (myStrip)
    {
        auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
        row->addChild(myStrip);
        row->addChild(new NP_AlignedContainer(getState() ? getState()->getAlignValue() : nullptr));
        myExpandable->addChild(row);
    }
    // A null child, or one that makes no feel, gets no row.
    for (NP_Base *child : getChildren())
        if (UI_Feel *feel = child ? child->createFeels(column, owner, false, false) : nullptr)
            myExpandable->addChild(feel);
    level->addChild(myExpandable);
    attachHierarchy(level, title);
    setTopFeel(level);
    if (getParm())
        level->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return level;
}

void
NP_VarList::setParm(OP_Node *node, PRM_Base *parm)
{
    // The strip keeps its own node and list pointers, so it has to be rebound along with the base
    // class.
    NP_List::setParm(node, parm);
    if (myStrip)
        myStrip->setList(node, parm);
}

void
NP_VarList::insertEntry(const PRM_Id &entry)
{
    // An entry that already has a widget is left alone, so a repeated notice does not add a second
    // row.
    for (NP_Base *child : getChildren())
        if (child && child->getParmId() == entry)
            return;
    auto *list = dynamic_cast<PRM_List *>(getParm());
    if (!list)
        return;
    unsigned i = 0;
    PRM_Base *parm = nullptr;
    for (; i < list->getNumParms(); ++i)
        if (list->getParm(i) && list->getParm(i)->getId() == entry)
        {
            parm = list->getParm(i);
            break;
        }
    NP_Base *widget = parm ? NP_Base::create(getNode(), parm, getState()) : nullptr;
    std::vector<NP_Base *> &children = childList();
    // The widget takes the entry's position in the list, held to the end of the children when
    // fewer widgets than parameters exist.
    const size_t at = std::min<size_t>(i, children.size());
    children.insert(children.begin() + long(at), widget);
    if (widget && myExpandable)
        if (UI_Feel *feel = widget->createFeels(myColumn, myOwner, false, false))
        {
            // The title and the strip's row come before the children: with a strip, child 1
            // becomes item 3; without one, item 2.
            myExpandable->insertChild(int(at) + firstRow(), feel);
            myExpandable->requestLayout();
        }
}

void
NP_VarList::removeEntry(const PRM_Id &entry)
{
    std::vector<NP_Base *> &children = childList();
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (!children[i] || children[i]->getParmId() != entry)
            continue;
        NP_Base *widget = children[i];
        // The slot goes before the widget is deleted, so the children never hold a dangling
        // pointer. The row is taken out while the widget can still name its feel.
        children.erase(children.begin() + long(i));
        if (UI_Feel *feel = widget->getTopFeel())
            if (myExpandable)
                myExpandable->removeChild(feel);
        delete widget;
        if (myExpandable)
            myExpandable->requestLayout();
        return;
    }
}

void
NP_VarList::moveEntry(unsigned from, unsigned to)
{
    std::vector<NP_Base *> &children = childList();
    // The target may equal the size, which means after the last entry; the source must be an
    // existing entry.
    if (from >= children.size() || to > children.size())
        return;
    NP_Base *moved = children[from];
    children.erase(children.begin() + long(from));
    // The target counts positions before the removal, so it drops by one when the entry moves
    // down. With A, B, C, D, from 0 and to 3, the erase leaves B, C, D and A goes in at 2, giving
    // B, C, A, D.
    const size_t at = from < to ? to - 1 : to;
    children.insert(children.begin() + long(at), moved);
    if (!myExpandable || !moved || !moved->getTopFeel())
        return;
    UI_Feel *feel = moved->getTopFeel();
    // The same feel is taken out and put back, so the row is not built again.
    myExpandable->removeChild(feel);
    myExpandable->insertChild(int(at) + firstRow(), feel);
    myExpandable->requestLayout();
}

void
NP_VarList::itemAdded(const OP_NotifyParmOneItem &note)
{
    insertEntry(note.getItem());
    NP_Expandable::update(nullptr);
}

void
NP_VarList::itemRemoved(const OP_NotifyParmOneItem &note)
{
    removeEntry(note.getItem());
    NP_Expandable::update(nullptr);
}

void
NP_VarList::itemMoved(const OP_NotifyParmTwoIndices &note)
{
    moveEntry(note.getIndexOne(), note.getIndexTwo());
    NP_Expandable::update(nullptr);
}

// Rows are reordered by itemMoved(), not by this action.
bool
NP_VarList::handleMoveItem(const UI_Action &)
{
    return true;
}

bool
NP_VarList::createItem(const OP_ActionString &action)
{
    // Without a node or parameter there is no prefix to compare, so the base class decides.
    if (!getNode() || !getParm())
        return NP_List::createItem(action);
    const std::string text = action.getText().buffer() ? action.getText().buffer() : "";
    const std::string type =
        getNode()->getOperator() ? getNode()->getOperator()->getName().buffer() : "";
    UT_CharString pathText;
    getParm()->getFullPath(pathText);
    std::string path = pathText.buffer() ? pathText.buffer() : "";
    // The node's own list has no name: the path the node type's commands
    // carry starts after it.
    path.erase(0, path.find_first_not_of('.'));
    // "<node type><sep><list path><sep><item type>"
    if (text.size() < type.size() + path.size() + 2 || text.compare(0, type.size(), type) != 0 ||
        text.compare(type.size() + 1, path.size(), path) != 0)
        return NP_List::createItem(action);
    // The size test above keeps this start within the text. With type "abc", path "layers" and
    // text "abc/layers/file", the item starts at 3 + 6 + 2 = 11 and is "file". The two separators
    // are skipped without being compared.
    const std::string item = text.substr(type.size() + path.size() + 2);
    const PRM_DeclList *kinds = getDecl() ? getDecl()->getMembers() : nullptr;
    for (int i = 0; kinds && i < kinds->entries(); ++i)
    {
        if (item != ((*kinds)(i).getName().buffer() ? (*kinds)(i).getName().buffer() : ""))
            continue;
        // Only a kind the list declares is requested. The row is not made here but in itemAdded().
        OP_QueryParmAdd query(getAddress(), OP_QUERY_ADD_LIST_PARM, getParmId(), item.c_str());
        // The reply, the new item's id, is not needed here.
        COPUI_Request(getAddress()).query(query, getNode()->getAddress());
        break;
    }
    // True even when no kind matched: the text named this list, so the base class is not asked.
    return true;
}
