/*
 * Looks parameters up by name and writes a group's parameters, or a line naming the node that
 * carries them. A lookup tries a small cache keyed by the address of the caller's text, then an
 * index of the main list's undotted names, built on first need, then the base class's search by
 * path. Cache entries point into the index and the name storage, so neither may be rebuilt while
 * they are in use. Saving depends on order: the call for the first node written sets the clone
 * master, which later calls name.
 */
#include "OP_ParmGroup.h"

#include "OP_Connections.h"
#include "OP_Operator.h"
#include "OP_ParmOwner.h"
#include "OP_Parameters.h"
#include "OS_Stream.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_StaticList.h"
#include "UT_String.h"

#include <cstring>

OP_ParmGroup::OP_ParmGroup(const OP_Operator *op)
    : PRM_ParmGroup(op ? &op->getTemplates() : nullptr)
{
}

// Only the base is copied. Index, cache and clone master start empty, since the other group's
// point to its own parameters and nodes.
OP_ParmGroup::OP_ParmGroup(const OP_ParmGroup &other) : PRM_ParmGroup(other)
{
}

OP_ParmGroup::~OP_ParmGroup() = default;

OP_ParmGroup *
OP_ParmGroup::clone(const OP_ParmGroup &group)
{
    return new OP_ParmGroup(group);
}

const OP_ParmGroup::Indexed *
OP_ParmGroup::findIndexed(const char *name)
{
    if (!myIndexed)
    {
        myIndexed = true;
        PRM_StaticList *main = getParms();
        unsigned n = main ? main->getNumParms() : 0;
        // The map's keys are views into these strings. Without room for all of them up front,
        // growth would move the strings and leave keys dangling.
        myIndexNames.reserve(n);
        for (unsigned i = 0; i < n; ++i)
        {
            UT_CharString path;
            main->getParm(i)->getPath(path, main);
            if (path.isEmpty() || path.findChar('.') >= 0)
                continue;
            myIndexNames.emplace_back(path.buffer());
            PRM_Base *parm = main->getParm(i);
            // An existing key is left alone, so of two members with one name the first wins.
            myNameIndex.emplace(myIndexNames.back(),
                                Indexed{parm, dynamic_cast<PRM_Parm *>(parm),
                                        dynamic_cast<PRM_List *>(parm),
                                        dynamic_cast<PRM_StaticList *>(parm),
                                        unsigned(myIndexNames.size() - 1)});
        }
    }
    if (const Indexed *hit = recentHit(name))
        return hit;
    if (std::strchr(name, '.'))
        return nullptr;
    auto it = myNameIndex.find(std::string_view(name));
    if (it == myNameIndex.end())
        return nullptr;
    // A new text takes its slot when free, else the next one when free,
    // else its slot again.
    const size_t slot = slotOf(name);
    Recent *pick = &myRecent[slot];
    // The mask wraps round: after slot 15 comes (15 + 1) & 15 = 0.
    if (pick->asked && !myRecent[(slot + 1) & (RECENT - 1)].asked)
        pick = &myRecent[(slot + 1) & (RECENT - 1)];
    Recent &recent = *pick;
    recent.asked = name;
    recent.name = &myIndexNames[size_t(it->second.position)];
    recent.hit = &it->second;
    return recent.hit;
}

PRM_Base *
OP_ParmGroup::findParm(const char *name)
{
    if (!name || !*name)
        return nullptr;
    const Indexed *hit = findIndexed(name);
    return hit ? hit->parm : findByName(name);
}

// The indexed entry's member of the given class, or the parameter found by
// path (nested names, names past the main list's own members) cast to it.
template <typename T, T *OP_ParmGroup::Indexed::*Field>
T *
OP_ParmGroup::findAs(const char *name)
{
    if (!name || !*name)
        return nullptr;
    const Indexed *hit = findIndexed(name);
    // A hit of another class gives null at once, without a search by path.
    return hit ? hit->*Field : dynamic_cast<T *>(findByName(name));
}

PRM_Parm *
OP_ParmGroup::findValueParmIndexed(const char *name)
{
    return findAs<PRM_Parm, &Indexed::value>(name);
}

PRM_List *
OP_ParmGroup::findListParm(const char *name)
{
    return findAs<PRM_List, &Indexed::list>(name);
}

PRM_StaticList *
OP_ParmGroup::findStaticListParm(const char *name)
{
    return findAs<PRM_StaticList, &Indexed::staticList>(name);
}

static OP_Connections *
opNodeOf(PRM_Owner *owner)
{
    auto *own = dynamic_cast<OP_ParmOwner *>(owner);
    return own ? own->getNode() : nullptr;
}

bool
OP_ParmGroup::saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os, bool force,
                        bool flag, bool copy)
{
    int count = 0;
    OP_Connections *firstWriter = nullptr;
    for (PRM_Owner *owner : *getOwners())
    {
        OP_Connections *node = opNodeOf(owner);
        if (node && written.count(node))
        {
            ++count;
            firstWriter = node;
        }
    }
    bool copied = false;
    if (copy && getOwners()->size() >= 2)
    {
        for (PRM_Owner *owner : *getOwners())
        {
            OP_Connections *node = opNodeOf(owner);
            if (node && node != firstWriter)
                myCloneMaster = node;
        }
        copied = myCloneMaster != nullptr;
    }
    // A count above 1 means that another sharing node was started earlier and carries the
    // parameters.
    if (count > 1 || copied)
    {
        // The line names the node carrying the parameters by its path below
        // the project network.
        UT_CharString path;
        if (myCloneMaster)
            myCloneMaster->getFullPath(path);
        // Drops the first part of the path: in "/proj/blur1" the second slash is at 5, which gives
        // "/blur1". A path without a second slash is shown whole.
        int second = path.findChar('/', 1);
        const char *shown = path.buffer() ? path.buffer(second > 0 ? second : 0) : "";
        UT_CharString quoted;
        os.indent(indent);
        os << "clone ";
        os << UTquoteString(quoted, shown);
        os << ";\n";
        // A master picked for a copy serves this one line and must not stay for a later save.
        if (copied)
            myCloneMaster = nullptr;
        return os.getError() == nullptr;
    }
    myCloneMaster = firstWriter;
    return save(indent, os, force, flag);
}
