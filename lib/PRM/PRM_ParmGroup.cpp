/*
 * Puts a tree of declared parameters and a set of spare and imported ones behind one interface.
 * Either part may be null, and the methods treat a null part as empty. Lookups ask the declared
 * tree first and the extra set second, while key times and flags are merged from both. Both parts
 * are given the address of the same owner list, which addOwner() and removeOwner() maintain. The
 * extra set is made by the first call that adds to it.
 */
#include "PRM_ParmGroup.h"

#include "PRM_ExtraParms.h"
#include "PRM_StaticList.h"
#include "UT_CharString.h"

#include <algorithm>

PRM_ParmGroup::PRM_ParmGroup(const PRM_Decl *decl) : myParms(nullptr), myExtraParms(nullptr)
{
    if (!decl)
        return;
    // The tree gets the address of the owner list, which is still empty at this point; owners are
    // added to it later through addOwner().
    PRM_Base *made = PRM_Base::create(&myOwners, nullptr, decl);
    myParms = dynamic_cast<PRM_StaticList *>(made);
    // The group takes ownership only of a static list. Anything else that was made is deleted
    // here, and the group then works as one without declared parameters.
    if (!myParms)
        delete made;
}

PRM_ParmGroup::PRM_ParmGroup(const PRM_ParmGroup &source)
    : PRM_ParmNamer(), myParms(nullptr), myExtraParms(nullptr)
{
    // Both clones are bound to this group's own list, not to the source's, and the source's owners
    // are not copied. A copy has no owners until addOwner() is called.
    if (source.myExtraParms)
        myExtraParms = source.myExtraParms->clone(&myOwners);
    if (!source.myParms)
        return;
    PRM_Base *made = source.myParms->clone(&myOwners, nullptr);
    myParms = dynamic_cast<PRM_StaticList *>(made);
    if (!myParms)
        delete made;
}

PRM_ParmGroup::~PRM_ParmGroup()
{
    // The parameters go before the owner list is cleared, since they were built with its address.
    // Each pointer is nulled right after its delete, so that a call reaching the group while the
    // extras are destroyed finds no dangling tree.
    delete myParms;
    myParms = nullptr;
    delete myExtraParms;
    myExtraParms = nullptr;
    myOwners.clear();
}

void
PRM_ParmGroup::getPathOfId(const PRM_Id &id, UT_CharString &out, const PRM_Base *root) const
{
    // The group's own findById() would not tell which part holds the id, and the extra set builds
    // the path of its entries itself. An id that is not in the tree is passed on to the extra set;
    // without one, out stays as it was.
    if (const PRM_Base *parm = myParms ? myParms->findById(id) : nullptr)
        parm->getPath(out, root);
    else if (myExtraParms)
        myExtraParms->getPath(id, out, root);
}

void
PRM_ParmGroup::getLabelOfId(const PRM_Id &id, UT_CharString &out) const
{
    if (const PRM_Base *parm = myParms ? myParms->findById(id) : nullptr)
        parm->getLabel(out);
    else if (myExtraParms)
        myExtraParms->getLabel(id, out);
}

void
PRM_ParmGroup::getFullNameOfId(const PRM_Id &id, UT_CharString &out) const
{
    if (const PRM_Base *parm = myParms ? myParms->findById(id) : nullptr)
        parm->getFullPath(out);
    else if (myExtraParms)
        myExtraParms->getFullPath(id, out);
}

void
PRM_ParmGroup::addOwner(PRM_Owner *owner)
{
    if (!owner)
        return;
    // Duplicates are not filtered: an owner added twice is listed twice, and each removeOwner()
    // call takes out one entry.
    myOwners.push_back(owner);
    if (myParms)
        myParms->addDependencyName(owner);
}

void
PRM_ParmGroup::removeOwner(PRM_Owner *owner)
{
    auto it = std::find(myOwners.begin(), myOwners.end(), owner);
    if (!owner || it == myOwners.end())
        return;
    myOwners.erase(it);
    if (myParms)
        myParms->removeDependencyName(owner);
}

PRM_Base *
PRM_ParmGroup::findById(const PRM_Id &id)
{
    // The search lives in the const overload. Casting the const away is sound because this
    // overload is called on a non-const group.
    return const_cast<PRM_Base *>(static_cast<const PRM_ParmGroup *>(this)->findById(id));
}

const PRM_Base *
PRM_ParmGroup::findById(const PRM_Id &id) const
{
    // Constness of the group does not reach through the pointer, so the cast is what selects the
    // const findById() of PRM_Base.
    const PRM_Base *found =
        myParms ? static_cast<const PRM_Base *>(myParms)->findById(id) : nullptr;
    if (!found && myExtraParms)
        found = myExtraParms->findById(id);
    return found;
}

PRM_Base *
PRM_ParmGroup::findByName(const char *name)
{
    return const_cast<PRM_Base *>(static_cast<const PRM_ParmGroup *>(this)->findByName(name));
}

const PRM_Base *
PRM_ParmGroup::findByName(const char *name) const
{
    // When a declared and an extra parameter answer to the same name, the declared one wins.
    const PRM_Base *found =
        myParms ? static_cast<const PRM_Base *>(myParms)->findChild(name) : nullptr;
    if (!found && myExtraParms)
        found = myExtraParms->findByName(name);
    return found;
}

UT_Frame
PRM_ParmGroup::getPrevKeyTime(const UT_Frame &time) const
{
    // A result equal to the time means that there is no earlier key, which is also the answer for
    // a group without parameters.
    UT_Frame r = myParms ? myParms->getPrevKeyTime(time) : time;
    if (myExtraParms)
    {
        UT_Frame e = myExtraParms->getPrevKeyTime(time);
        // The extra key must lie before the time and beat the tree's. At time 10 with keys at 4 in
        // the tree and 7 in the extras, 7 is taken; if the tree has none, r is 10 and 7 is taken
        // as well.
        if (e.compare(time) < 0 && (r.compare(time) >= 0 || e.compare(r) > 0))
            r = e;
    }
    return r;
}

UT_Frame
PRM_ParmGroup::getNextKeyTime(const UT_Frame &time) const
{
    UT_Frame r = myParms ? myParms->getNextKeyTime(time) : time;
    if (myExtraParms)
    {
        UT_Frame e = myExtraParms->getNextKeyTime(time);
        // The mirror of the test above: at time 10, keys at 20 and 15 give 15, and an extra result
        // of 10 is ignored as no later key.
        if (e.compare(time) > 0 && (r.compare(time) <= 0 || e.compare(r) < 0))
            r = e;
    }
    return r;
}

void
PRM_ParmGroup::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    if (myParms)
        myParms->collectKeyTimes(times);
    if (myExtraParms)
        myExtraParms->collectKeyTimes(times);
}

bool
PRM_ParmGroup::isUserSet() const
{
    return (myParms && myParms->isUserSet()) || (myExtraParms && myExtraParms->isUserSet());
}

bool
PRM_ParmGroup::isAnimated() const
{
    return (myParms && myParms->isAnimated()) || (myExtraParms && myExtraParms->isAnimated());
}

bool
PRM_ParmGroup::hasExpressionParms() const
{
    for (PRM_Owner *owner : myOwners)
        if (owner && owner->hasExpressionParms())
            return true;
    return myExtraParms && myExtraParms->hasExpression();
}

std::vector<PRM_Base *>
PRM_ParmGroup::getExpressionParms() const
{
    std::vector<PRM_Base *> parms;
    for (PRM_Owner *owner : myOwners)
    {
        if (!owner)
            continue;
        const std::vector<PRM_Base *> &own = owner->getExpressionParms();
        // The lists are joined in owner order without removing duplicates, so a parameter that two
        // owners list appears twice.
        parms.insert(parms.end(), own.begin(), own.end());
    }
    return parms;
}

void
PRM_ParmGroup::getNodeReferences(PRM_NodeRefSet &refs)
{
    if (myParms)
        myParms->getNodeReferences(refs);
    if (myExtraParms)
        myExtraParms->getNodeReferences(refs);
}

void
PRM_ParmGroup::revertToDefault()
{
    if (myParms)
        myParms->revertToDefault();
    if (myExtraParms)
        myExtraParms->revertToDefault();
}

void
PRM_ParmGroup::saveForUndo()
{
    if (myParms)
        myParms->saveForUndo();
    if (myExtraParms)
        myExtraParms->saveForUndo();
}

void
PRM_ParmGroup::finishLoad()
{
    if (myParms)
        myParms->finishLoad();
}

bool
PRM_ParmGroup::save(int indent, OS_Stream &stream, bool force, bool flag)
{
    // A missing tree counts as success. The extras are written after the tree, and only if the
    // tree was saved without failure.
    bool ok = myParms ? myParms->save(indent, stream, nullptr, force, nullptr) : true;
    if (ok && myExtraParms)
        ok = myExtraParms->save(indent, stream, this, force, flag);
    return ok;
}

bool
PRM_ParmGroup::saveSelected(int indent, OS_Stream &stream, bool force)
{
    bool ok = myParms ? myParms->saveSelected(indent, stream, nullptr, force) : true;
    if (ok && myExtraParms)
        ok = myExtraParms->saveSelected(indent, stream, nullptr, force);
    return ok;
}

bool
PRM_ParmGroup::removeSelected()
{
    // A failure in the tree leaves the extras untouched, but whatever the tree had already removed
    // is not put back here.
    bool ok = myParms ? myParms->removeSelected() : true;
    if (ok && myExtraParms)
        ok = myExtraParms->removeSelected();
    return ok;
}

void
PRM_ParmGroup::notifyDependentsRenamed(const char *oldNodePath, const char *newNodePath,
                                       const char *oldName, const char *newName)
{
    if (myParms)
        myParms->notifyDependentsRenamed(oldNodePath, newNodePath, oldName, newName);
}

PRM_ExtraParms *
PRM_ParmGroup::makeExtraParms()
{
    // Made on demand, so the pointer stays null in a group that never had extras. The group keeps
    // ownership of what is returned.
    if (!myExtraParms)
        myExtraParms = new PRM_ExtraParms(&myOwners);
    return myExtraParms;
}

bool
PRM_ParmGroup::addSpareParm(const PRM_Decl &decl, const char *name)
{
    return makeExtraParms()->addSpare(decl, name);
}

bool
PRM_ParmGroup::changeSpareParm(const PRM_Id &id, const PRM_Decl &decl)
{
    // Changing, renaming and moving need an existing entry, so these calls don't create the extra
    // set and return false without one.
    return myExtraParms && myExtraParms->redeclareSpare(id, decl);
}

bool
PRM_ParmGroup::addImportedParm(PRM_Owner *source, PRM_Base *parm, const char *name)
{
    return makeExtraParms()->addImport(source, parm, name);
}

bool
PRM_ParmGroup::renameExtraParm(const PRM_Id &id, const char *name)
{
    return myExtraParms && myExtraParms->renameEntry(id, name);
}

bool
PRM_ParmGroup::moveExtraParm(unsigned from, unsigned to)
{
    return myExtraParms && myExtraParms->moveEntry(from, to);
}

bool
PRM_ParmGroup::removeExtraParm(const PRM_Id &id)
{
    // The entry is looked for first so that the result tells whether the id was there. Entries
    // without a parameter are skipped.
    for (unsigned i = 0; myExtraParms && i < myExtraParms->getNumEntries(); ++i)
    {
        const PRM_Base *parm = myExtraParms->getEntry(i)->getParm();
        if (parm && parm->getId() == id)
        {
            // The loop must end here, because the removal changes the list that it walks.
            myExtraParms->removeEntry(id);
            return true;
        }
    }
    return false;
}
