/*
 * Manages groups that are added and removed at run time, each made from one of the kinds the
 * declaration lists. Adding, inserting and removing share one path: find the kind or group, record
 * undo, change the inherited list, call the matching hook, then notify. Callers name groups by id,
 * which does not depend on position, while paths use the index. Saving puts the number of groups
 * or their kinds in the block header, and load rebuilds the groups from that. Lookup by name takes
 * apart paths of the form name[index].member.
 */
#include "PRM_VarList.h"

#include "FRD_Value.h"
#include "MSG_Undo.h"
#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <cstring>

PRM_VarList::PRM_VarList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_List(owners, parent, decl)
{
}

PRM_VarList::PRM_VarList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_VarList &source)
    : PRM_List(owners, parent, source)
{
}

PRM_VarList::~PRM_VarList() = default;

// Does nothing here. It is called once the group has its place in the list, but before the group
// is reverted to its defaults.
void
PRM_VarList::groupInserted(unsigned)
{
}

// Called with the index the group had, after it has left the list and before it is deleted.
void
PRM_VarList::groupRemoved(unsigned)
{
}

// Receives the indexes as they were given to moveGroup, so the second one is not yet corrected by
// movedIndex.
void
PRM_VarList::groupMoved(unsigned, unsigned)
{
}

int
PRM_VarList::getNumKinds() const
{
    const PRM_DeclList *kinds = getDecl() ? getDecl()->getMembers() : nullptr;
    return kinds ? kinds->entries() : 0;
}

const PRM_Decl *
PRM_VarList::findKind(const char *kind) const
{
    if (!kind || !*kind)
        return nullptr;
    const PRM_DeclList *kinds = getDecl() ? getDecl()->getMembers() : nullptr;
    for (int i = 0; kinds && i < kinds->entries(); ++i)
        if ((*kinds)(i).getName().compare(kind) == 0)
            return &(*kinds)(i);
    return nullptr;
}

const char *
PRM_VarList::getKindName(unsigned index) const
{
    const PRM_Base *group = getParm(index);
    // An index beyond the list, a missing declaration or a null name all end as empty text, so
    // writeHeader can quote the result without a check.
    const char *name = group && group->getDecl() ? group->getDecl()->getName().buffer() : nullptr;
    return name ? name : "";
}

int
PRM_VarList::findGroup(const PRM_Id &id) const
{
    // From the end: groups are added and trimmed there (ids are unique).
    for (size_t i = myParms.size(); i-- > 0;)
        if (myParms[i]->getId() == id)
            return int(i);
    return -1;
}

PRM_Base *
PRM_VarList::makeGroup(const PRM_Decl *kindDecl)
{
    // The new group has this list as parent but is not in it yet; the caller must append or insert
    // it.
    return kindDecl ? create(getOwners(), this, kindDecl) : nullptr;
}

bool
PRM_VarList::addGroup(const char *kind, PRM_Id &id)
{
    PRM_Base *group = makeGroup(findKind(kind));
    if (!group)
        return false;
    id = group->getId();
    saveListUndo(LIST_ITEM_ADDED, id.getValue(), 0, 0);
    appendParm(group);
    groupInserted(getNumGroups() - 1);
    group->revertToDefault();
    for (size_t i = 0; getOwners() && i < getOwners()->size(); ++i)
        group->addDependencyName((*getOwners())[i]);
    // By now the group is in the list, has its defaults and carries the owners' dependency names,
    // so whoever is notified finds it complete.
    notifyListChanged(LIST_ITEM_ADDED, id.getValue(), 0, 0);
    return true;
}

bool
PRM_VarList::addDefaultGroup(PRM_Id &id)
{
    const PRM_DeclList *kinds = getDecl() ? getDecl()->getMembers() : nullptr;
    if (!kinds || kinds->entries() == 0)
        return false;
    // The last declared kind serves as the default: with kinds a, b and c this adds a c.
    return addGroup((*kinds)(kinds->entries() - 1).getName().buffer(), id);
}

bool
PRM_VarList::insertGroup(const char *kind, const PRM_Id &existing, PRM_Id &id, bool after)
{
    if (!kind)
        return false;
    // The neighbour is looked up before the new group is made, so an unknown id leaves nothing to
    // delete.
    int k = findGroup(existing);
    if (k < 0)
        return false;
    PRM_Base *group = makeGroup(findKind(kind));
    if (!group)
        return false;
    id = group->getId();
    saveListUndo(LIST_ITEM_ADDED, id.getValue(), unsigned(k), 0);
    // With the existing group at 2, the new one goes to 3 when after is true and to 2 otherwise;
    // undo and notification carry 2 in both cases.
    unsigned at = after ? unsigned(k) + 1 : unsigned(k);
    insertParm(at, group);
    groupInserted(at);
    group->revertToDefault();
    notifyListChanged(LIST_ITEM_ADDED, id.getValue(), unsigned(k), 0);
    return true;
}

bool
PRM_VarList::insertGroupAfter(const char *kind, const PRM_Id &existing, PRM_Id &id)
{
    return insertGroup(kind, existing, id, true);
}

bool
PRM_VarList::insertGroupBefore(const char *kind, const PRM_Id &existing, PRM_Id &id)
{
    return insertGroup(kind, existing, id, false);
}

bool
PRM_VarList::removeGroup(const PRM_Id &id)
{
    int k = findGroup(id);
    if (k < 0)
        return false;
    saveListUndo(LIST_ITEM_REMOVED, id.getValue(), unsigned(k), 0);
    // takeParm only detaches the group, which leaves this method to delete it once the hook has
    // run.
    PRM_Base *group = takeParm(unsigned(k));
    groupRemoved(unsigned(k));
    delete group;
    notifyListChanged(LIST_ITEM_REMOVED, id.getValue(), unsigned(k), 0);
    return true;
}

unsigned
PRM_VarList::movedIndex(unsigned from, unsigned to)
{
    // The target counts positions while the group is still in the list. Moving 1 to 4 first takes
    // the group out, which shifts the later ones down, so it goes in at 3; moving 4 to 1 needs no
    // correction.
    return from < to ? to - 1 : to;
}

bool
PRM_VarList::moveGroup(uint32_t from, uint32_t to)
{
    unsigned n = getNumGroups();
    // A target equal to the count is allowed and means the end: in a list of five, moving 1 to 5
    // inserts at 4, the last place.
    if (from >= n || to > n)
        return false;
    if (from != to)
    {
        PRM_Base *group = takeParm(from);
        insertParm(movedIndex(from, to), group);
        groupMoved(from, to);
    }
    notifyListChanged(LIST_ITEM_MOVED, 0, from, to);
    saveListUndo(LIST_ITEM_MOVED, 0, from, to);
    return true;
}

void
PRM_VarList::revertToDefault()
{
    if (myParms.empty())
        return;
    MSG_Undo *undo = MSG_Undo::get();
    // Brackets the removals so that they belong to one undo step; the undo manager may be absent.
    if (undo)
        undo->beginUndo("revert to default");
    // Works from the end, so no remaining group changes its index, and stops if a removal fails,
    // which would otherwise loop forever.
    while (!myParms.empty() && removeGroup(myParms.back()->getId()))
    {
    }
    if (undo)
        undo->endUndo();
}

void
PRM_VarList::writeHeader(OS_Stream &stream, const std::vector<unsigned> &groups) const
{
    // With a single kind the count is enough to rebuild the list; with more, each group's kind has
    // to be named in order. Three groups of one kind give 3, while groups of kinds a, b and a give
    // three quoted names. An empty list gives 0 in either case.
    if (getNumKinds() < 2 || groups.empty())
    {
        stream << UTuintToText(unsigned(groups.size()));
        return;
    }
    for (size_t i = 0; i < groups.size(); ++i)
    {
        UT_CharString quoted;
        UTquoteString(quoted, getKindName(groups[i]));
        if (i)
            stream << " ";
        stream << quoted;
    }
}

bool
PRM_VarList::saveGroups(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
                        const char *prefix, const std::vector<unsigned> &groups, bool flags)
{
    UT_CharString name(prefix);
    getPath(name, root);
    bool named = !name.isEmpty();
    if (named)
    {
        stream.indent(indent) << name;
        if (flags)
            writeFlags(stream);
        stream << ": ";
        writeHeader(stream, groups);
        stream << "\n";
        stream.indent(indent) << "{\n";
    }
    bool ok = !stream.getError();
    // The list is the root here, so the groups' paths start at it and not at the caller's root.
    // The indexes are used unchecked and must lie within myParms.
    for (size_t i = 0; ok && i < groups.size(); ++i)
        ok = myParms[groups[i]]->save(indent + 1, stream, this, force, nullptr);
    if (named)
        stream.indent(indent) << "}\n";
    return ok && !stream.getError();
}

bool
PRM_VarList::save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
                  const char *prefix)
{
    std::vector<unsigned> all;
    for (unsigned i = 0; i < getNumGroups(); ++i)
        all.push_back(i);
    return saveGroups(indent, stream, root, force, prefix, all, true);
}

bool
PRM_VarList::saveSelected(int indent, OS_Stream &stream, const PRM_Base *root, bool force)
{
    std::vector<unsigned> selected;
    for (unsigned i = 0; i < getNumGroups(); ++i)
        if (myParms[i]->hasFlag(FLAG_SELECTED))
            selected.push_back(i);
    // Without a selection not even a header is written, unlike save, which writes header and
    // braces for an empty list too.
    if (selected.empty())
        return true;
    return saveGroups(indent, stream, root, force, nullptr, selected, false);
}

bool
PRM_VarList::removeSelected()
{
    bool ok = true;
    // Runs backwards, so a removal only shifts groups already visited. The index is checked again
    // each time in case a removal has shortened the list by more than one.
    for (unsigned i = getNumGroups(); ok && i-- > 0;)
        if (i < getNumGroups() && myParms[i]->hasFlag(FLAG_SELECTED))
            ok = removeGroup(myParms[i]->getId());
    return ok;
}

PRM_Base *
PRM_VarList::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_VarList(owners, parent, *this);
}

void
PRM_VarList::saveForUndo()
{
    for (PRM_Base *group : myParms)
        saveListUndo(LIST_ITEM_REMOVED, group->getId().getValue(), 0, 0);
    PRM_Base::saveForUndo();
}

bool
PRM_VarList::loadCount(const char *text)
{
    unsigned long count;
    if (!UTparseULong(text, &count))
        return false;
    // Checked before the first group is made, so a huge number in the text cannot start a long run
    // of allocations.
    if (count > MAX_GROUPS)
    {
        if (UT_ErrorMgr *errors = UT_ErrorMgr::get())
            errors->addCommonAbort<UT_COMMON_TEXT>("Variable list group count is too large");
        return false;
    }
    PRM_Id id;
    // The count is a total, not an addition: a list of 2 with a count of 5 gains 3 groups, and one
    // that already has 5 or more stays as it is.
    while (getNumGroups() < count)
        if (!addDefaultGroup(id))
            return false;
    return true;
}

bool
PRM_VarList::load(const FRD_Value &item, PRM_LoadFixups *)
{
    bool ok = true;
    // Mirrors writeHeader: a single kind is loaded from a count, otherwise each child names a
    // kind. An unknown name ends the loop with false, and the groups added before it stay.
    if (getNumKinds() == 1)
        ok = loadCount(item.getCText());
    else
    {
        PRM_Id id;
        for (int i = 0; ok && i < item.getNumChildren(); ++i)
            ok = addGroup(item.getChild(i).getCText(), id);
    }
    markSetDuringLoad();
    return ok;
}

PRM_Base *
PRM_VarList::findChild(const char *name)
{
    return const_cast<PRM_Base *>(static_cast<const PRM_VarList *>(this)->findChild(name));
}

const PRM_Base *
PRM_VarList::findChild(const char *name) const
{
    const char *own = getDecl() ? getDecl()->getName().buffer() : nullptr;
    const size_t n = own ? std::strlen(own) : 0;
    // The first n characters have matched by the time name[n] is read, so it is at worst the
    // terminating null.
    if (name && own && std::strncmp(name, own, n) == 0 && name[n] == '[')
    {
        const char *close = std::strchr(name + n + 1, ']');
        unsigned index;
        if (close && UTparseUInt(UT_CharString(name + n + 1, int(close - name - n - 1)).buffer(),
                                 &index))
            if (const PRM_Base *group = getParm(index))
                if (const PRM_Base *found = group->findByName(name))
                    return found;
    }
    // Any other name, as every list finds it.
    return PRM_List::findChild(name);
}

PRM_Base *
PRM_VarList::findByName(const char *name)
{
    return const_cast<PRM_Base *>(static_cast<const PRM_VarList *>(this)->findByName(name));
}

const PRM_Base *
PRM_VarList::findByName(const char *name) const
{
    const char *own = getDecl() ? getDecl()->getName().buffer() : nullptr;
    if (!name || !own)
        return nullptr;
    size_t n = std::strlen(own);
    if (std::strncmp(name, own, n) != 0)
        return nullptr;
    const char *rest = name + n;
    if (*rest == '\0')
        return this;
    if (*rest != '[')
        return nullptr;
    const char *close = std::strchr(rest + 1, ']');
    if (!close)
        return nullptr;
    UT_CharString digits(rest + 1, int(close - rest - 1));
    unsigned index;
    if (!UTparseUInt(digits.buffer(), &index))
        return nullptr;
    // For a list named layers, layers[2].size gives the index 2 and asks that group for size. The
    // dot is optional, and a path ending at the bracket passes on an empty name.
    const char *member = close + 1;
    if (*member == '.')
        ++member;
    const PRM_Base *group = getParm(index);
    return group ? group->findChild(member) : nullptr;
}

bool
PRM_VarList::getChildName(UT_CharString &out, const PRM_Base *child,
                          const PRM_Base *root) const
{
    // The list's own name goes in even when the list is the root, as it is for groups written by
    // saveGroups. For a list named layers, group 1 gives layers[1], the form findByName takes
    // apart.
    if (root == this)
        out.append(getDecl() ? getDecl()->getName().buffer() : nullptr);
    else
        getPath(out, root);
    int index = findParmIndex(child);
    if (index >= 0)
    {
        out.append('[');
        out.append(UTuintToText(unsigned(index)));
        out.append(']');
    }
    return true;
}
