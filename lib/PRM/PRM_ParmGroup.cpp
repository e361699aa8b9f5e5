#include "PRM_ParmGroup.h"

#include "PRM_StaticList.h"
#include "UT_CharString.h"

#include <algorithm>

PRM_ParmGroup::PRM_ParmGroup(const PRM_Decl *decl) : myParms(nullptr)
{
    if (!decl)
        return;
    PRM_Base *made = PRM_Base::create(&myOwners, nullptr, decl);
    myParms = dynamic_cast<PRM_StaticList *>(made);
    if (!myParms)
        delete made;
}

PRM_ParmGroup::PRM_ParmGroup(const PRM_ParmGroup &source) : PRM_ParmNamer(), myParms(nullptr)
{
    if (!source.myParms)
        return;
    PRM_Base *made = source.myParms->clone(&myOwners, nullptr);
    myParms = dynamic_cast<PRM_StaticList *>(made);
    if (!myParms)
        delete made;
}

PRM_ParmGroup::~PRM_ParmGroup()
{
    delete myParms;
    myParms = nullptr;
    myOwners.clear();
}

void
PRM_ParmGroup::getPathOfId(const PRM_Id &id, UT_CharString &out, const PRM_Base *root) const
{
    if (const PRM_Base *parm = findById(id))
        parm->getPath(out, root);
}

void
PRM_ParmGroup::getLabelOfId(const PRM_Id &id, UT_CharString &out) const
{
    if (const PRM_Base *parm = findById(id))
        parm->getLabel(out);
}

void
PRM_ParmGroup::getFullNameOfId(const PRM_Id &id, UT_CharString &out) const
{
    if (const PRM_Base *parm = findById(id))
        parm->getFullPath(out);
}

void
PRM_ParmGroup::addOwner(PRM_Owner *owner)
{
    if (!owner)
        return;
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
    return myParms ? myParms->findById(id) : nullptr;
}

const PRM_Base *
PRM_ParmGroup::findById(const PRM_Id &id) const
{
    return myParms ? static_cast<const PRM_Base *>(myParms)->findById(id) : nullptr;
}

PRM_Base *
PRM_ParmGroup::findByName(const char *name)
{
    return myParms ? myParms->findChild(name) : nullptr;
}

const PRM_Base *
PRM_ParmGroup::findByName(const char *name) const
{
    return myParms ? static_cast<const PRM_Base *>(myParms)->findChild(name) : nullptr;
}

UT_Frame
PRM_ParmGroup::getPrevKeyTime(const UT_Frame &time) const
{
    return myParms ? myParms->getPrevKeyTime(time) : time;
}

UT_Frame
PRM_ParmGroup::getNextKeyTime(const UT_Frame &time) const
{
    return myParms ? myParms->getNextKeyTime(time) : time;
}

void
PRM_ParmGroup::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    if (myParms)
        myParms->collectKeyTimes(times);
}

bool
PRM_ParmGroup::isUserSet() const
{
    return myParms && myParms->isUserSet();
}

bool
PRM_ParmGroup::isAnimated() const
{
    return myParms && myParms->isAnimated();
}

bool
PRM_ParmGroup::hasExpressionParms() const
{
    for (PRM_Owner *owner : myOwners)
        if (owner && owner->hasExpressionParms())
            return true;
    return false;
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
        parms.insert(parms.end(), own.begin(), own.end());
    }
    return parms;
}

void
PRM_ParmGroup::getNodeReferences(PRM_NodeRefSet &refs)
{
    if (myParms)
        myParms->getNodeReferences(refs);
}

void
PRM_ParmGroup::revertToDefault()
{
    if (myParms)
        myParms->revertToDefault();
}

void
PRM_ParmGroup::saveForUndo()
{
    if (myParms)
        myParms->saveForUndo();
}

void
PRM_ParmGroup::finishLoad()
{
    if (myParms)
        myParms->finishLoad();
}

bool
PRM_ParmGroup::save(int indent, OS_Stream &stream, bool force, bool)
{
    return myParms ? myParms->save(indent, stream, nullptr, force, nullptr) : true;
}

bool
PRM_ParmGroup::saveSelected(int indent, OS_Stream &stream, bool force)
{
    return myParms ? myParms->saveSelected(indent, stream, nullptr, force) : true;
}

bool
PRM_ParmGroup::removeSelected()
{
    return myParms ? myParms->removeSelected() : true;
}

void
PRM_ParmGroup::notifyDependentsRenamed(const char *oldNodePath, const char *newNodePath,
                                       const char *oldName, const char *newName)
{
    if (myParms)
        myParms->notifyDependentsRenamed(oldNodePath, newNodePath, oldName, newName);
}
