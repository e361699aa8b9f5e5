/*
 * Evaluates and names a group whose first member is a master and whose deltas hold offsets from
 * it. getMaster() tests member 0 afresh at each call; without a master, values and lookups come
 * from the members and the plain static list alone. The master's raw value is read at most once
 * per getValueList() call and shared by the deltas, and the naming methods place the master beside
 * the list instead of inside it.
 */
#include "PRM_MasterDeltaList.h"

#include "PRM_Decl.h"
#include "PRM_ParmDelta.h"
#include "PRM_ParmMaster.h"
#include "UT_CharString.h"

#include <cstring>
#include <typeinfo>

PRM_MasterDeltaList::PRM_MasterDeltaList(PRM_OwnerList *owners, PRM_Base *parent,
                                         const PRM_Decl *decl)
    : PRM_StaticList(owners, parent, decl)
{
}

PRM_MasterDeltaList::~PRM_MasterDeltaList() = default;

PRM_ParmMaster *
PRM_MasterDeltaList::getMaster() const
{
    if (myParms.empty())
        return nullptr;
    // Masters are of exactly that class but for a plug-in's own.
    PRM_Base *first = myParms[0];
    // The exact comparison settles the common case cheaply; a class derived from PRM_ParmMaster
    // fails it and is found by the slower cast below.
    if (typeid(*first) == typeid(PRM_ParmMaster))
        return static_cast<PRM_ParmMaster *>(first);
    return dynamic_cast<PRM_ParmMaster *>(first);
}

bool
PRM_MasterDeltaList::getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    const PRM_ParmMaster *master = getMaster();
    values.reserve(values.size() + myParms.size());
    UT_Value masterValue;
    bool masterRead = false;
    for (const PRM_Base *member : myParms)
    {
        // A delta of this list (of exactly that type: anything else reads
        // itself) combines its offset with the master's value.
        if (master && member != master && typeid(*member) == typeid(PRM_ParmDelta) &&
            member->getParent() == this)
        {
            // Still unread here when the master is of a derived class, which appends its own
            // values without filling masterValue. The qualified call takes the plain curve value,
            // before any clamping.
            if (!masterRead)
            {
                if (!master->PRM_Parm::evaluate(masterValue, time))
                    return false;
                masterRead = true;
            }
            // The slot comes first because getValueOver() writes straight into it. On failure it
            // is removed again, while the values of earlier members stay in the list.
            values.emplace_back();
            if (!static_cast<const PRM_ParmDelta *>(member)->getValueOver(masterValue,
                                                                           values.back(), time))
            {
                values.pop_back();
                return false;
            }
        }
        else if (member == master && !masterRead && typeid(*member) == typeid(PRM_ParmMaster))
        {
            // The master's own value (clamped) and the one its deltas add
            // to (as evaluated) come from one evaluation.
            if (!master->appendValueAndRaw(values, masterValue, time))
                return false;
            masterRead = true;
        }
        else if (!member->appendValues(values, time))
            return false;
    }
    return true;
}

void
PRM_MasterDeltaList::notifyDeltas(int kind, const UT_FrameRange &range)
{
    for (PRM_Base *member : myParms)
        if (PRM_ParmDelta *delta = dynamic_cast<PRM_ParmDelta *>(member))
            delta->notifyChanged(kind, 0, range);
}

bool
PRM_MasterDeltaList::getChildName(UT_CharString &out, const PRM_Base *child,
                                  const PRM_Base *root) const
{
    const PRM_ParmMaster *master = getMaster();
    // Whenever this returns false, out is untouched. With the list itself as root there is no
    // level above it to hang the master's name on.
    if (!master || child != master || root == this)
        return false;
    if (getParent())
        getParent()->getPath(out, root);
    if (!out.isEmpty())
        out.append('.');
    // A parent path of a and a master named b give a.b, with the list's own name left out.
    out.append(master->getDecl()->getName().buffer());
    return true;
}

PRM_Base *
PRM_MasterDeltaList::findByName(const char *name)
{
    return const_cast<PRM_Base *>(
        static_cast<const PRM_MasterDeltaList *>(this)->findByName(name));
}

const PRM_Base *
PRM_MasterDeltaList::findByName(const char *name) const
{
    if (const PRM_Base *found = PRM_StaticList::findByName(name))
        return found;
    const PRM_ParmMaster *master = getMaster();
    if (!master || !name)
        return nullptr;
    UT_CharString path;
    master->getPath(path, this);
    size_t n = size_t(path.length());
    // A matching prefix is not enough. For a master path of color, the text color is the master,
    // color.red looks up the child red, and colors falls through to null.
    if (n == 0 || std::strncmp(name, path.buffer(), n) != 0)
        return nullptr;
    if (name[n] == '\0')
        return master;
    if (name[n] == '.')
        return findChild(name + n + 1);
    return nullptr;
}
