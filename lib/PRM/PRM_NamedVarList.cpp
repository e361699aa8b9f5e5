/*
 * Keeps a vector of names parallel to the groups of a variable list. The inserted, removed and
 * moved hooks hold the two in step, while the add and insert methods let the base class make the
 * group first and name it afterwards. Naming ends in renameGroup(), which makes the text unique,
 * records the undo and announces the change. load() takes the same route, so a name that clashes
 * in a file comes out altered and is reported to the fixups.
 */
#include "PRM_NamedVarList.h"

#include "FRD_Value.h"
#include "MSG_Undo.h"
#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_LoadFixups.h"
#include "PRM_ParmGroup.h"
#include "UT_String.h"

#include <cstring>

PRM_NamedVarList::PRM_NamedVarList(PRM_OwnerList *owners, PRM_Base *parent,
                                   const PRM_Decl *decl)
    : PRM_VarList(owners, parent, decl)
{
}

PRM_NamedVarList::PRM_NamedVarList(PRM_OwnerList *owners, PRM_Base *parent,
                                   const PRM_NamedVarList &source)
    : PRM_VarList(owners, parent, source), myNames(source.myNames)
{
}

PRM_NamedVarList::~PRM_NamedVarList()
{
    myNames.clear();
}

void
PRM_NamedVarList::groupInserted(unsigned index)
{
    // An index past the end is taken as an append. The new name is empty until renameGroup() fills
    // it.
    if (index > myNames.size())
        index = unsigned(myNames.size());
    myNames.insert(myNames.begin() + index, UT_CharString());
}

void
PRM_NamedVarList::groupRemoved(unsigned index)
{
    if (index < myNames.size())
        myNames.erase(myNames.begin() + index);
}

void
PRM_NamedVarList::groupMoved(unsigned from, unsigned to)
{
    if (from >= myNames.size() || to > myNames.size())
        return;
    UT_CharString name = myNames[from];
    myNames.erase(myNames.begin() + from);
    // The vector is one shorter here than when the target was checked, so the insert position
    // comes from movedIndex() and not from the target itself.
    myNames.insert(myNames.begin() + movedIndex(from, to), name);
}

void
PRM_NamedVarList::getGroupLabel(unsigned index, UT_CharString &out) const
{
    // Without a group or declaration, out keeps its text; nameNewGroup() then builds the name from
    // the number alone.
    const PRM_Base *group = getParm(index);
    if (!group || !group->getDecl())
        return;
    const PRM_Decl *decl = group->getDecl();
    out = decl->getLabel().isEmpty() ? decl->getName() : decl->getLabel();
}

void
PRM_NamedVarList::nameNewGroup(unsigned index, bool recorded)
{
    UT_CharString name;
    getGroupLabel(index, name);
    // The number is the position counted from 1, so index 2 labelled Stroke gives Stroke3. If an
    // earlier insertion or removal left that name on another group, renameGroup() changes the new
    // one until it is free.
    name.append(UTuintToText(index + 1));
    // An unrecorded name is given with undo switched off and without telling the owners. The
    // disable and enable must stay paired around the call, which may return early.
    MSG_Undo *undo = recorded ? nullptr : MSG_Undo::get();
    if (undo)
        undo->disable();
    renameGroup(index, name.buffer(), false, recorded);
    if (undo)
        undo->enable();
}

bool
PRM_NamedVarList::addGroup(const char *kind, PRM_Id &id)
{
    if (!PRM_VarList::addGroup(kind, id))
        return false;
    // The added group is taken to be the last one.
    nameNewGroup(getNumGroups() - 1, false);
    return true;
}

bool
PRM_NamedVarList::addDefaultGroup(PRM_Id &id)
{
    if (!PRM_VarList::addDefaultGroup(id))
        return false;
    // The variable-list addition came back through addGroup, which named
    // the group already.
    return true;
}

bool
PRM_NamedVarList::insertGroupAfter(const char *kind, const PRM_Id &existing, PRM_Id &id)
{
    if (!PRM_VarList::insertGroupAfter(kind, existing, id))
        return false;
    // Unlike in addGroup(), the position is not known beforehand, so it is looked up from the new
    // id, and the naming is recorded and told to the owners.
    nameNewGroup(unsigned(findGroup(id)), true);
    return true;
}

bool
PRM_NamedVarList::insertGroupBefore(const char *kind, const PRM_Id &existing, PRM_Id &id)
{
    if (!PRM_VarList::insertGroupBefore(kind, existing, id))
        return false;
    nameNewGroup(unsigned(findGroup(id)), true);
    return true;
}

bool
PRM_NamedVarList::removeGroup(const PRM_Id &id)
{
    return PRM_VarList::removeGroup(id);
}

bool
PRM_NamedVarList::moveGroup(uint32_t from, uint32_t to)
{
    // Refused before the base class moves anything: groupMoved() ignores the same indices, and the
    // names would then no longer line up with the groups.
    if (from >= myNames.size() || to > myNames.size())
        return false;
    return PRM_VarList::moveGroup(from, to);
}

void
PRM_NamedVarList::renameGroup(unsigned index, const char *text, bool nameSet, bool tellOwners)
{
    if (index >= getNumGroups() || index >= myNames.size())
        return;
    UT_CharString name(text);
    // This comes before the search so that uniqueness is tested on the text that will be stored.
    UTmakeIdentifier(name);
    for (size_t i = 0; i < myNames.size(); ++i)
    {
        if (i == index || myNames[i].compare(name) != 0)
            continue;
        UTincrementName(name);
        // The loop's increment wraps this to 0. The altered name may equal one already passed: if
        // x turns into x1 at index 3, a group x1 at index 0 would otherwise be missed.
        i = size_t(-1);     // scan again from the first group
    }
    // The final text is known only after the search. Leaving here opens no undo block, stores no
    // flag and sends no notice.
    if (myNames[index].compare(name) == 0)
        return;

    PRM_Base *group = myParms[index];
    PRM_Owner *owner = getOwner();
    PRM_ParmGroup *parmGroup = owner ? owner->getParmGroup() : nullptr;
    UT_CharString oldPath;
    // The path contains the group's name, so the old path has to be read before myNames changes.
    if (parmGroup)
        parmGroup->getPathOfId(group->getId(), oldPath, nullptr);
    MSG_Undo *undo = MSG_Undo::get();
    if (undo)
        undo->beginUndo("parameter rename");
    uint32_t id = group->getId().getValue();
    // The undo is recorded while the old name is still in place; the notice follows once the name
    // and flag are set, so that listeners read the new state.
    saveListUndo(LIST_ITEM_RENAMED, id, index, 0);
    myNames[index] = name;
    group->setFlag(FLAG_NAME_SET, nameSet);
    notifyListChanged(LIST_ITEM_RENAMED, id, index, 0);
    if (parmGroup && tellOwners)
    {
        UT_CharString newPath;
        parmGroup->getPathOfId(group->getId(), newPath, nullptr);
        // Null entries among the owners are skipped, and a path without a buffer is passed on as
        // an empty string.
        for (size_t i = 0; getOwners() && i < getOwners()->size(); ++i)
            if (PRM_Owner *each = (*getOwners())[i])
                each->parmRenamed(oldPath.buffer() ? oldPath.buffer() : "",
                                  newPath.buffer() ? newPath.buffer() : "");
    }
    if (undo)
        undo->endUndo();
}

void
PRM_NamedVarList::renameGroupById(const PRM_Id &id, const char *text, bool nameSet,
                                  bool tellOwners)
{
    int index = findGroup(id);
    if (index >= 0)
        renameGroup(unsigned(index), text, nameSet, tellOwners);
}

const char *
PRM_NamedVarList::getGroupName(unsigned index) const
{
    if (index >= getNumGroups() || index >= myNames.size())
        return nullptr;
    // A group without a name gives an empty string, which leaves null to mean that there is no
    // such group.
    return myNames[index].buffer() ? myNames[index].buffer() : "";
}

const char *
PRM_NamedVarList::getGroupNameById(const PRM_Id &id) const
{
    int index = findGroup(id);
    return index >= 0 ? getGroupName(unsigned(index)) : nullptr;
}

bool
PRM_NamedVarList::isGroupUserSet(unsigned index) const
{
    const PRM_Base *group = getParm(index);
    return group && group->hasFlag(FLAG_USER_SET);
}

bool
PRM_NamedVarList::isGroupNameSet(const PRM_Id &id) const
{
    int index = findGroup(id);
    return index >= 0 && myParms[size_t(index)]->hasFlag(FLAG_NAME_SET);
}

void
PRM_NamedVarList::writeHeader(OS_Stream &stream, const std::vector<unsigned> &groups) const
{
    // With a single kind the names suffice, because load() makes a default group for a bare name.
    bool kinds = getNumKinds() >= 2 && !groups.empty();
    for (size_t i = 0; i < groups.size(); ++i)
    {
        UT_CharString quoted;
        const char *name = getGroupName(groups[i]);
        UTquoteString(quoted, name ? name : "");
        if (i)
            stream << " ";
        stream << quoted;
        if (kinds)
        {
            UTquoteString(quoted, getKindName(groups[i]));
            stream << "(" << quoted << ")";
        }
    }
}

bool
PRM_NamedVarList::saveSelected(int indent, OS_Stream &stream, const PRM_Base *root, bool force)
{
    // Gathered by rising index, so the selected groups are handed on in list order.
    std::vector<unsigned> selected;
    for (unsigned i = 0; i < getNumGroups(); ++i)
        if (myParms[i]->hasFlag(FLAG_SELECTED))
            selected.push_back(i);
    return saveGroups(indent, stream, root, force, nullptr, selected, true);
}

PRM_Base *
PRM_NamedVarList::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_NamedVarList(owners, parent, *this);
}

void
PRM_NamedVarList::saveChildForUndo(PRM_Base *child)
{
    int index = findParmIndex(child);
    // A null child is recorded with id 0, and a child that is not in this list with index 0.
    saveListUndo(LIST_ITEM_RENAMED, child ? child->getId().getValue() : 0,
                 index >= 0 ? unsigned(index) : 0, 0);
}

bool
PRM_NamedVarList::load(const FRD_Value &item, PRM_LoadFixups *fixups)
{
    bool ok = true;
    // An item without children is read as a group count, and the loop below then has nothing to
    // do.
    if (item.getNumChildren() == 0)
        ok = loadCount(item.getCText());
    UT_CharString listPath;
    getPath(listPath, nullptr);
    for (int i = 0; ok && i < item.getNumChildren(); ++i)
    {
        const FRD_Value &child = item.getChild(i);
        PRM_Id id;
        const char *loaded;
        // A bare child is a name and makes a default group; a child of two parts is a name
        // followed by a kind. Any other shape ends the load with false.
        if (child.getNumChildren() == 0)
        {
            loaded = child.getCText();
            ok = addDefaultGroup(id);
        }
        else if (child.getNumChildren() == 2)
        {
            loaded = child.getChild(0).getCText();
            ok = addGroup(child.getChild(1).getCText(), id);
        }
        else
            ok = false;
        if (!ok)
            break;
        // Noted as soon as the group exists. When a later entry fails, the groups made before it
        // stay in the list and in the fixups.
        if (fixups)
            fixups->addCreated(id.getValue());
        unsigned index = getNumGroups() - 1;
        renameGroup(index, loaded, false, false);
        const char *now = getGroupName(index);
        // If the file says a, but that name is taken in strokes and the group ends up as a1, the
        // pair recorded is strokes.a and strokes.a1.
        if (fixups && now && std::strcmp(now, loaded) != 0)
        {
            UT_CharString oldName(listPath), newName(listPath);
            oldName.append('.');
            oldName.append(loaded);
            newName.append('.');
            newName.append(now);
            fixups->addRename(oldName.buffer(), newName.buffer());
        }
    }
    // Done after a failure as well, since the groups read up to then remain.
    markSetDuringLoad();
    return ok;
}

PRM_Base *
PRM_NamedVarList::findByName(const char *name)
{
    return const_cast<PRM_Base *>(static_cast<const PRM_NamedVarList *>(this)->findByName(name));
}

const PRM_Base *
PRM_NamedVarList::findByName(const char *name) const
{
    const char *own = getDecl() ? getDecl()->getName().buffer() : nullptr;
    if (!name || !own)
        return nullptr;
    size_t n = std::strlen(own);
    // Only the list's own name followed by a dot is handled here; the bare list name and
    // everything else go to the base class.
    if (std::strncmp(name, own, n) != 0 || name[n] != '.')
        return PRM_VarList::findByName(name);
    const char *rest = name + n + 1;
    const char *dot = std::strchr(rest, '.');
    size_t length = dot ? size_t(dot - rest) : std::strlen(rest);
    for (unsigned i = 0; i < getNumGroups() && i < myNames.size(); ++i)
    {
        const char *group = myNames[i].buffer() ? myNames[i].buffer() : "";
        // Comparing the lengths as well keeps a group named out from matching outline.width, where
        // the part before the dot has seven characters.
        if (std::strlen(group) != length || std::strncmp(group, rest, length) != 0)
            continue;
        // For strokes.outline.width this asks the group outline for width. A null from there is
        // the final answer, as names are unique.
        return dot ? myParms[i]->findChild(dot + 1) : myParms[i];
    }
    return nullptr;
}

bool
PRM_NamedVarList::getChildName(UT_CharString &out, const PRM_Base *child,
                               const PRM_Base *root) const
{
    getPath(out, root);
    int index = findParmIndex(child);
    if (index >= 0)
    {
        // An empty path, as with the list itself as root, gives the group's name alone without a
        // leading dot.
        if (!out.isEmpty())
            out.append('.');
        const char *name = getGroupName(unsigned(index));
        out.append(name ? name : "");
    }
    // A child that is not one of the groups also gives true, with just the list's path in out.
    return true;
}
