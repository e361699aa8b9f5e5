/*
 * Keeps the declared members in the inherited list and the sub-trees in myItems, which this class
 * owns and deletes itself. Each item is built from the same declaration, so it makes the same
 * members and can hold items of its own. Lookup by id and value collection take the members first,
 * then go down through the items depth first. Adding and removing record undo before myItems
 * changes and notify afterwards.
 */
#include "PRM_Tree.h"

#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_CharString.h"
#include "UT_String.h"

PRM_Tree::PRM_Tree(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_List(owners, parent, decl)
{
    makeMembers();
}

PRM_Tree::PRM_Tree(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Tree &source)
    : PRM_List(owners, parent, source)
{
    for (const PRM_Tree *item : source.myItems)
    {
        // Cloning an item runs this constructor again, so the copy reaches the deepest items. A
        // copy that is not a tree is deleted, as nothing else would own it.
        PRM_Base *copy = item->clone(owners, this);
        if (PRM_Tree *tree = dynamic_cast<PRM_Tree *>(copy))
            myItems.push_back(tree);
        else
            delete copy;
    }
}

PRM_Tree::~PRM_Tree()
{
    for (PRM_Tree *item : myItems)
        delete item;
    myItems.clear();
}

void
PRM_Tree::makeMembers()
{
    const PRM_DeclList *members = getDecl() ? getDecl()->getMembers() : nullptr;
    for (int i = 0; members && i < members->entries(); ++i)
        appendParm(create(getOwners(), this, &(*members)(i)));
}

bool
PRM_Tree::addItem()
{
    PRM_Tree *item = new PRM_Tree(getOwners(), this, getDecl());
    if (!item)
        return false;
    uint32_t id = item->getId().getValue();
    saveListUndo(TREE_ITEM_ADDED, id, 0, 0);
    myItems.push_back(item);
    notifyListChanged(TREE_ITEM_ADDED, id, 0, 0);
    return true;
}

bool
PRM_Tree::removeItem(const PRM_Id &id)
{
    for (size_t i = 0; i < myItems.size(); ++i)
    {
        if (myItems[i]->getId() != id)
            continue;
        saveListUndo(TREE_ITEM_REMOVED, id.getValue(), 0, 0);
        PRM_Tree *item = myItems[i];
        myItems.erase(myItems.begin() + long(i));
        delete item;
        notifyListChanged(TREE_ITEM_REMOVED, id.getValue(), 0, 0);
        return true;
    }
    return false;
}

bool
PRM_Tree::getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    if (!PRM_List::getValueList(values, time))
        return false;
    for (const PRM_Tree *item : myItems)
        if (!item->getValueList(values, time))
            return false;
    return true;
}

PRM_Base *
PRM_Tree::findById(const PRM_Id &id)
{
    // The search is written once, in the const overload; the cast only takes off the const added
    // here.
    return const_cast<PRM_Base *>(static_cast<const PRM_Tree *>(this)->findById(id));
}

const PRM_Base *
PRM_Tree::findById(const PRM_Id &id) const
{
    if (const PRM_Base *found = PRM_List::findById(id))
        return found;
    for (const PRM_Tree *item : myItems)
        if (const PRM_Base *found = item->findById(id))
            return found;
    return nullptr;
}

void
PRM_Tree::revertToDefault()
{
}

bool
PRM_Tree::save(int, OS_Stream &, const PRM_Base *, bool, const char *)
{
    // Writing nothing counts as success: a false would end the save loop of a static list holding
    // this tree.
    return true;
}

PRM_Base *
PRM_Tree::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_Tree(owners, parent, *this);
}

void
PRM_Tree::saveForUndo()
{
    PRM_Base::saveForUndo();
}

bool
PRM_Tree::load(const FRD_Value &, PRM_LoadFixups *)
{
    markSetDuringLoad();
    return false;
}

bool
PRM_Tree::getChildName(UT_CharString &out, const PRM_Base *child,
                       const PRM_Base *root) const
{
    // Only items are named here, so a declared member gives false and leaves out unchanged. For a
    // tree with path a, the item at index 2 becomes a[2].
    for (size_t i = 0; i < myItems.size(); ++i)
    {
        if (myItems[i] != child)
            continue;
        getPath(out, root);
        out.append('[');
        out.append(UTuintToText(unsigned(i)));
        out.append(']');
        return true;
    }
    return false;
}
