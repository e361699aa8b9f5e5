/*
 * Answers questions about a tree of parameters by recursion: a list asks its members through
 * virtual calls, nested lists ask theirs, and the results are combined on the way back. Yes-or-no
 * queries stop at the first member that settles them, while key-time queries compare the answers
 * of all members. Look-up by name strips one path component per level; look-up by id or by member
 * pointer goes through one circular search with a remembered start. That start changes even in
 * const methods, so it is atomic, and a stale one costs time but not correctness.
 */
#include "PRM_List.h"

#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "UT_CharString.h"

#include <cstring>
#include <functional>

PRM_List::PRM_List(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : PRM_Base(owners, parent, decl)
{
}

PRM_List::PRM_List(PRM_OwnerList *owners, PRM_Base *parent, const PRM_List &source)
    : PRM_Base(owners, parent, source)
{
    for (const PRM_Base *member : source.myParms)
        appendParm(member->clone(owners, this));
}

PRM_List::~PRM_List()
{
    for (PRM_Base *member : myParms)
        delete member;
    myParms.clear();
}

void
PRM_List::appendParm(PRM_Base *parm)
{
    if (parm)
        myParms.push_back(parm);
}

void
PRM_List::insertParm(unsigned index, PRM_Base *parm)
{
    if (!parm)
        return;
    // An index past the end appends: with 3 members, index 7 becomes 3.
    if (index > myParms.size())
        index = unsigned(myParms.size());
    myParms.insert(myParms.begin() + index, parm);
}

PRM_Base *
PRM_List::takeParm(unsigned index)
{
    if (index >= myParms.size())
        return nullptr;
    // Ownership passes to the caller, and later members move down by one index.
    PRM_Base *parm = myParms[index];
    myParms.erase(myParms.begin() + index);
    return parm;
}

int
PRM_List::findParmIndex(const PRM_Base *parm) const
{
    const PRM_Base *found = nullptr;
    // The test runs last on the matching member, so found is null exactly when no member matched
    // and the returned index must not be used.
    const size_t i = searchFromHint(myIndexHint, [parm, &found](const PRM_Base *member) {
        found = member == parm ? member : nullptr;
        return found != nullptr;
    });
    return found ? int(i) : -1;
}

size_t
PRM_List::searchFromHint(std::atomic<size_t> &hint,
                         const std::function<bool(const PRM_Base *)> &test) const
{
    // Look-ups come mostly in member order (a load or a save names one
    // entry after another): the search starts where the last one ended and
    // wraps around.
    const size_t n = myParms.size();
    // Relaxed order is enough because the hint publishes no other data and is checked against the
    // size before use.
    size_t start = hint.load(std::memory_order_relaxed);
    if (start >= n)
        start = n ? n - 1 : 0; // members went from the end
    for (size_t k = 0; k < n; ++k)
    {
        // Wraps without a division: with 4 members and start 3 the order is 3, 0, 1, 2, so each
        // member is tested once.
        const size_t i = start + k < n ? start + k : start + k - n;
        if (test(myParms[i]))
        {
            // Repeated hits on the same member skip the store, which spares threads sharing the
            // list a needless write.
            if (i != start)
                hint.store(i, std::memory_order_relaxed);
            return i;
        }
    }
    return n;
}

bool
PRM_List::getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    // Each member appends its own (a virtual call instead of two casts: a
    // cook reads its lists at every request).
    values.reserve(values.size() + myParms.size());
    // On failure the values appended by earlier members stay in the vector, so a false result can
    // come with a partly extended list.
    for (const PRM_Base *member : myParms)
        if (!member->appendValues(values, time))
            return false;
    return true;
}

bool
PRM_List::appendValues(std::vector<UT_Value> &values, const UT_Frame &time) const
{
    return getValueList(values, time);
}

bool
PRM_List::hasConstantFloats() const
{
    // Each member answers for itself (a virtual call instead of two casts:
    // a cook asks after every edit of its node).
    for (const PRM_Base *member : myParms)
        if (!member->appendsConstantFloats())
            return false;
    return true;
}

bool
PRM_List::appendsConstantFloats() const
{
    return hasConstantFloats();
}

void
PRM_List::addDependencyName(PRM_Owner *owner)
{
    for (PRM_Base *member : myParms)
        member->addDependencyName(owner);
    PRM_Base::addDependencyName(owner);
}

void
PRM_List::removeDependencyName(PRM_Owner *owner)
{
    for (PRM_Base *member : myParms)
        member->removeDependencyName(owner);
    PRM_Base::removeDependencyName(owner);
}

void
PRM_List::setFlag(unsigned flag, bool on)
{
    // When the list already has the requested state nothing is passed down, even if a member's own
    // flag differs.
    if (hasFlag(flag) == on)
        return;
    PRM_Base::setFlag(flag, on);
    // Enabling and disabling reach the whole subtree; other flags stay on this list.
    if (flag == FLAG_ENABLED)
        for (PRM_Base *member : myParms)
            member->setFlag(FLAG_ENABLED, on);
}

bool
PRM_List::isUserSet() const
{
    if (isNonDefault(false))
        return true;
    for (const PRM_Base *member : myParms)
        if (member->isUserSet())
            return true;
    return false;
}

unsigned
PRM_List::shouldSave(const PRM_Base *root, bool force) const
{
    unsigned count = 0;
    // Members get this list as root, so a nested list adds at most 1 however many of its own
    // members need saving. With two such nested lists the count is 2 when this list is the root,
    // and 1 otherwise.
    for (const PRM_Base *member : myParms)
        count += member->shouldSave(this, force);
    if (root != this && (count != 0 || isNonDefault(force)))
        return 1;
    return count;
}

PRM_Base *
PRM_List::findById(const PRM_Id &id)
{
    // The cast to const selects the const overload; without it this method would call itself
    // forever.
    return const_cast<PRM_Base *>(static_cast<const PRM_List *>(this)->findById(id));
}

const PRM_Base *
PRM_List::findById(const PRM_Id &id) const
{
    if (id == getId())
        return this;
    // Ids are unique within a tree: which member is asked first does not
    // change the answer.
    const PRM_Base *found = nullptr;
    // The hint names the direct member whose subtree held the id; a nested list then continues
    // with its own hint.
    searchFromHint(myIdHint, [&id, &found](const PRM_Base *member) {
        found = member->findById(id);
        return found != nullptr;
    });
    return found;
}

PRM_Base *
PRM_List::findChild(const char *name)
{
    return const_cast<PRM_Base *>(static_cast<const PRM_List *>(this)->findChild(name));
}

const PRM_Base *
PRM_List::findChild(const char *name) const
{
    if (!name || !*name)
        return nullptr;
    // Each member matches its own part of a dotted name and resolves the rest; the first match in
    // member order wins.
    for (const PRM_Base *member : myParms)
        if (const PRM_Base *found = member->findByName(name))
            return found;
    return nullptr;
}

UT_Frame
PRM_List::getPrevKeyTime(const UT_Frame &time) const
{
    UT_Frame best = time;
    bool found = false;
    for (const PRM_Base *member : myParms)
    {
        UT_Frame t = member->getPrevKeyTime(time);
        // The strict comparison drops members that answer with the given time or a later one. For
        // time 10 and answers 4, 7 and 10 the result is 7; with no earlier key the given time
        // itself comes back.
        if (t.compare(time) < 0 && (!found || t.compare(best) > 0))
        {
            best = t;
            found = true;
        }
    }
    return best;
}

UT_Frame
PRM_List::getNextKeyTime(const UT_Frame &time) const
{
    UT_Frame best = time;
    bool found = false;
    for (const PRM_Base *member : myParms)
    {
        UT_Frame t = member->getNextKeyTime(time);
        // Mirror of the previous-key search: for time 10 and answers 15, 12 and 10 the result is
        // 12.
        if (t.compare(time) > 0 && (!found || t.compare(best) < 0))
        {
            best = t;
            found = true;
        }
    }
    return best;
}

void
PRM_List::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    for (const PRM_Base *member : myParms)
        member->collectKeyTimes(times);
}

bool
PRM_List::isAtDefault() const
{
    // An empty list counts as being at its default.
    for (const PRM_Base *member : myParms)
        if (!member->isAtDefault())
            return false;
    return true;
}

bool
PRM_List::isAnimated() const
{
    for (const PRM_Base *member : myParms)
        if (member->isAnimated())
            return true;
    return false;
}

bool
PRM_List::hasExpression() const
{
    for (const PRM_Base *member : myParms)
        if (member->hasExpression())
            return true;
    return false;
}

void
PRM_List::getNodeReferences(PRM_NodeRefSet &refs)
{
    for (PRM_Base *member : myParms)
        member->getNodeReferences(refs);
}

void
PRM_List::finishLoad()
{
    PRM_Base::finishLoad();
    for (PRM_Base *member : myParms)
        member->finishLoad();
}

void
PRM_List::saveForUndo()
{
    for (PRM_Base *member : myParms)
        member->saveForUndo();
    PRM_Base::saveForUndo();
}

void
PRM_List::notifyDependentsRenamed(const char *oldNodePath, const char *newNodePath,
                                  const char *oldName, const char *newName)
{
    for (PRM_Base *member : myParms)
        member->notifyDependentsRenamed(oldNodePath, newNodePath, oldName, newName);
    PRM_Base::notifyDependentsRenamed(oldNodePath, newNodePath, oldName, newName);
}

void
PRM_List::renameReferences(const char *oldNodePath, const char *newNodePath,
                           const char *oldName, const char *newName)
{
    for (PRM_Base *member : myParms)
        member->renameReferences(oldNodePath, newNodePath, oldName, newName);
    PRM_Base::renameReferences(oldNodePath, newNodePath, oldName, newName);
}

PRM_Base *
PRM_List::findByName(const char *name)
{
    return const_cast<PRM_Base *>(static_cast<const PRM_List *>(this)->findByName(name));
}

const PRM_Base *
PRM_List::findByName(const char *name) const
{
    if (!name)
        return nullptr;
    // A root list has no name of its own: names are its members'.
    if (!getParent())
        return findChild(name);
    UT_CharString scratch;
    const char *own = nameInParent(scratch);
    // An empty own name must stop here: comparing zero characters below would succeed for every
    // name.
    if (!*own)
        return nullptr;
    size_t n = std::strlen(own);
    // With the own name "size", "size" gives this list, "size.x" looks for "x" among the members,
    // and "sizes" passes the prefix test but fails on the character after it.
    if (std::strncmp(name, own, n) != 0)
        return nullptr;
    if (name[n] == '\0')
        return this;
    if (name[n] == '.')
        return findChild(name + n + 1);
    return nullptr;
}

void
PRM_List::getLabel(UT_CharString &out) const
{
    const PRM_Base *parent = getParent();
    if (parent && parent->getBaseType() == PRM_TYPE_NAMED_VAR_LIST)
    {
        out.clear();
        getPath(out, parent);
        return;
    }
    // A headed list shows its first member's label; while it is empty the base class supplies one.
    if (getDecl() && (getDecl()->getFlags() & PRM_FLAG_HEADED) && !myParms.empty())
    {
        myParms[0]->getLabel(out);
        return;
    }
    PRM_Base::getLabel(out);
}
