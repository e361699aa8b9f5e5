/*
 * Builds the members from the declaration and passes each list operation on to them in order.
 * Saving first decides whether to open a named block, because that choice sets both the indent and
 * the root from which the members' paths are formed. Saving and removing stop at the first member
 * that fails, while reverting visits them all.
 */
#include "PRM_StaticList.h"

#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "UT_CharString.h"

PRM_StaticList::PRM_StaticList(PRM_OwnerList *owners, PRM_Base *parent,
                               const PRM_Decl *decl)
    : PRM_List(owners, parent, decl)
{
    const PRM_DeclList *members = decl ? decl->getMembers() : nullptr;
    for (int i = 0; members && i < members->entries(); ++i)
        appendParm(create(owners, this, &(*members)(i)));
}

PRM_StaticList::PRM_StaticList(PRM_OwnerList *owners, PRM_Base *parent,
                               const PRM_StaticList &source)
    : PRM_List(owners, parent, source)
{
}

PRM_StaticList::~PRM_StaticList() = default;

void
PRM_StaticList::revertToDefault()
{
    for (PRM_Base *member : myParms)
        member->revertToDefault();
}

bool
PRM_StaticList::save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
                     const char *prefix)
{
    unsigned count = shouldSave(this, force);
    bool nonDefault = isNonDefault(force);
    if (count == 0 && !nonDefault)
        return true;
    UT_CharString name(prefix);
    getPath(name, root);
    // A list at its own defaults with a count of 2 writes its members flat, with 3 it opens a
    // block; an empty name rules a block out in both cases.
    bool block = (nonDefault || count > 2) && !name.isEmpty();
    if (block)
    {
        stream.indent(indent) << name;
        writeFlags(stream);
        stream << "\n";
        stream.indent(indent) << "{\n";
    }
    bool ok = true;
    // Inside a block this list is the root, so member names are relative to it; otherwise the
    // caller's root stays in force.
    for (size_t i = 0; ok && i < myParms.size(); ++i)
        ok = myParms[i]->save(block ? indent + 1 : indent, stream, block ? this : root,
                              force, nullptr);
    if (block)
        stream.indent(indent) << "}\n";
    return ok && !stream.getError();
}

bool
PRM_StaticList::saveSelected(int indent, OS_Stream &stream, const PRM_Base *root,
                             bool force)
{
    bool ok = true;
    for (size_t i = 0; ok && i < myParms.size(); ++i)
        ok = myParms[i]->saveSelected(indent, stream, root, force);
    return ok && !stream.getError();
}

bool
PRM_StaticList::removeSelected()
{
    bool ok = true;
    for (size_t i = 0; ok && i < myParms.size(); ++i)
        ok = myParms[i]->removeSelected();
    return ok;
}

PRM_Base *
PRM_StaticList::clone(PRM_OwnerList *owners, PRM_Base *parent) const
{
    return new PRM_StaticList(owners, parent, *this);
}

bool
PRM_StaticList::load(const FRD_Value &, PRM_LoadFixups *)
{
    markSetDuringLoad();
    return false;
}
