// OP_Parameters: the flags of parameters and of the members of lists.

#include "OP_Parameters.h"

#include "OP_ParmGroup.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_StaticList.h"

// Sets a flag on one parameter, or on the members of a static list in two ranges. The public
// overloads differ in how they find their target, by name, by id or through a list. A failed
// lookup becomes a null pointer that is handed on to the static helpers, and these answer false
// for it, so the return value is the sole sign of a missing target.
static bool
opSetFlag(PRM_Base *parm, unsigned flag, bool on)
{
    if (!parm)
        return false;
    parm->setFlag(flag, on);
    return true;
}

bool
OP_Parameters::setParmFlag(const char *name, unsigned flag, bool on)
{
    return opSetFlag(findParm(name), flag, on);
}

bool
OP_Parameters::setParmFlag(const PRM_Id &id, unsigned flag, bool on)
{
    return opSetFlag(findParm(id), flag, on);
}

bool
OP_Parameters::setParmFlag(PRM_List *list, const char *member, unsigned flag, bool on)
{
    return opSetFlag(list && member ? list->findChild(member) : nullptr, flag, on);
}

// Member 0 is left alone: members 1 to count get first, the later ones get rest. With five members
// and a count of 2, members 1 and 2 get first, 3 and 4 get rest. A null or empty list gives false.
static bool
opSetStaticListFlags(PRM_StaticList *list, unsigned flag, unsigned count, bool first,
                     bool rest)
{
    if (!list)
        return false;
    unsigned n = list->getNumParms();
    bool result = n != 0;
    for (unsigned i = 1; i < n; ++i)
    {
        list->getParm(i)->setFlag(flag, i <= count ? first : rest);
        result = true;
    }
    return result;
}

static bool
opSetListFlags(PRM_Base *parm, unsigned flag, unsigned count, bool first, bool rest)
{
    return opSetStaticListFlags(dynamic_cast<PRM_StaticList *>(parm), flag, count, first, rest);
}

bool
OP_Parameters::setListFlags(const char *list, unsigned flag, unsigned count, bool first,
                            bool rest)
{
    return opSetStaticListFlags(myGroup && list ? myGroup->findStaticListParm(list) : nullptr,
                                flag, count, first, rest);
}

bool
OP_Parameters::setListFlags(const PRM_Id &list, unsigned flag, unsigned count, bool first,
                            bool rest)
{
    return opSetListFlags(findParm(list), flag, count, first, rest);
}

bool
OP_Parameters::setListFlags(PRM_List *list, unsigned index, unsigned flag, unsigned count,
                            bool first, bool rest)
{
    return opSetListFlags(list ? list->getParm(index) : nullptr, flag, count, first, rest);
}
