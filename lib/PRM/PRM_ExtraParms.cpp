/*
 * Keeps a list of named extra parameters of two kinds: a spare entry owns its declaration and the
 * parameter made from it, while an import entry points at a parameter that belongs to another
 * owner. Additions and renames go through makeUniqueName(), and changes to the list are recorded
 * for undo with the first owner and told to the owners. Lookups and key searches walk the entries
 * in order and pass over those without a parameter. Each set registers itself in one shared list,
 * so that imports can be cut loose when their source goes away.
 */
#include "PRM_ExtraParms.h"

#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_ParmGroup.h"
#include "UT_FrameRange.h"
#include "UT_String.h"

#include <algorithm>
#include <cstring>

namespace {

// Every live set, for finding the imports of an owner that goes away.
std::vector<PRM_ExtraParms *> &
prmLiveSets()
{
    // Built on first use and finished before the first set's constructor ends, so it also outlives
    // sets with static lifetime.
    static std::vector<PRM_ExtraParms *> theSets;
    return theSets;
}

} // namespace

// --- Entries ----------------------------------------------------------------

PRM_ExtraParms::Entry::~Entry()
{
    // Just clears the pointer. Whether the parameter is deleted is decided by the derived class,
    // whose destructor has already run by now.
    myParm = nullptr;
}

void
PRM_ExtraParms::Entry::setName(const char *name)
{
    myName = name;
}

bool
PRM_ExtraParms::Entry::saveSelected(int, OS_Stream &, const PRM_Base *, bool)
{
    // Writes nothing; the true result lets the loop in PRM_ExtraParms::saveSelected() go on to the
    // next entry, where false would end it.
    return true;
}

bool
PRM_ExtraParms::Entry::removeSelected()
{
    // Removes nothing, and true keeps the set's loop going.
    return true;
}

namespace {

// A copy of the declaration marked as a spare parameter's.
PRM_Decl *
spareDecl(const PRM_Decl &decl)
{
    // The caller owns the copy; both callers put it in a unique_ptr at once.
    PRM_Decl *copy = new PRM_Decl(decl);
    copy->setFlags(copy->getFlags() | PRM_FLAG_SPARE);
    return copy;
}

// A parameter for the declaration at its defaults, or null.
PRM_Base *
makeSpareParm(PRM_OwnerList *owners, const PRM_Decl *decl)
{
    PRM_Base *parm = PRM_Base::create(owners, nullptr, decl);
    // Creation can fail; the null is passed on, and addSpare() and redeclare() test for it.
    if (parm)
        parm->revertToDefault();
    return parm;
}

} // namespace

PRM_ExtraParms::SpareEntry::SpareEntry(const char *name, const PRM_Decl &decl,
                                       PRM_OwnerList *owners)
    : Entry(name), myDecl(spareDecl(decl))
{
    // The parameter is made from the entry's own copy of the declaration, not from the caller's. A
    // null result is left for addSpare() to find.
    myParm = makeSpareParm(owners, myDecl.get());
}

PRM_ExtraParms::SpareEntry::~SpareEntry()
{
    // Deleted here in the body, before the member myDecl is destroyed, so the declaration outlives
    // the parameter made from it.
    delete myParm;
    myParm = nullptr;
}

void
PRM_ExtraParms::SpareEntry::setName(const char *name)
{
    Entry::setName(name);
    // The parameter is named by its declaration.
    myDecl->setName(name);
    // Name and label are kept the same; redeclareSpare() relies on this when it compares
    // declarations.
    myDecl->setLabel(name);
}

bool
PRM_ExtraParms::SpareEntry::save(int indent, OS_Stream &stream, PRM_ParmGroup *group,
                                 bool force, bool)
{
    const char *type;
    // The type line comes first in the output, followed by the parameter's own save under the same
    // name.
    switch (myDecl->getBaseType())
    {
    case PRM_TYPE_INT: type = "spare integer "; break;
    case PRM_TYPE_FLOAT: type = "spare float "; break;
    case PRM_TYPE_STRING: type = "spare string "; break;
    default: type = "spare unknown "; break;
    }
    UT_CharString name;
    // The path within the group is preferred. Without a group, a parameter or a path, the entry's
    // name is used.
    if (group && myParm)
        group->getPathOfId(myParm->getId(), name, nullptr);
    if (name.isEmpty())
        name = myName;
    UT_CharString quoted;
    UTquoteString(quoted, name.buffer());
    stream.indent(indent) << type << quoted << ";\n";
    // A base type other than integer, float or string has its type line written but no value, and
    // the false result stops the save of the whole set.
    bool known = std::strcmp(type, "spare unknown ") != 0;
    if (!known || !myParm || stream.getError())
        return false;
    // The value line names the parameter by the same quoted name, so that
    // no name can end the line early.
    return myParm->save(indent, stream, myParm, force, quoted.buffer());
}

PRM_ExtraParms::Entry *
PRM_ExtraParms::SpareEntry::clone(PRM_OwnerList *owners) const
{
    // The copy gets a new parameter at its defaults; the current value or curve is not carried
    // over.
    return new SpareEntry(myName.buffer(), *myDecl, owners);
}

bool
PRM_ExtraParms::SpareEntry::redeclare(const PRM_Decl &decl)
{
    std::unique_ptr<PRM_Decl> newDecl(spareDecl(decl));
    PRM_Base *old = myParm;
    // The new parameter is made before the old one is touched, so on failure the entry still has
    // its old parameter and declaration.
    PRM_Base *parm = makeSpareParm(old ? old->getOwners() : nullptr, newDecl.get());
    if (!parm)
        return false;
    PRM_Parm *oldValue = dynamic_cast<PRM_Parm *>(old);
    PRM_Parm *newValue = dynamic_cast<PRM_Parm *>(parm);
    // The old curve is carried over only when both the base type and the value type are unchanged,
    // together with its user-set state. After a change from integer to float, for example, the new
    // parameter stays at its defaults.
    if (oldValue && newValue && oldValue->getCurve()
        && myDecl->getBaseType() == newDecl->getBaseType()
        && oldValue->getValueType() == newValue->getValueType())
        newValue->setCurve(*oldValue->getCurve(), oldValue->hasFlag(PRM_Base::FLAG_USER_SET),
                           false);
    // Pointers to the old parameter are invalid from here on. The old declaration goes later: the
    // swap moves it into newDecl, which frees it on return, after its parameter is gone.
    delete old;
    myParm = parm;
    myDecl.swap(newDecl);
    return true;
}

PRM_ExtraParms::ImportEntry::ImportEntry(const char *name, PRM_Owner *source, PRM_Base *parm)
    : Entry(name), mySource(source)
{
    // Borrowed from the source, which is why the destructor below clears the pointer without
    // deleting.
    myParm = parm;
}

PRM_ExtraParms::ImportEntry::~ImportEntry()
{
    mySource = nullptr;
    myParm = nullptr;
}

void
PRM_ExtraParms::ImportEntry::forget()
{
    // The entry stays in its list with its name, but is now passed over by lookups and writes
    // nothing when saved.
    mySource = nullptr;
    myParm = nullptr;
}

bool
PRM_ExtraParms::ImportEntry::save(int indent, OS_Stream &stream, PRM_ParmGroup *, bool,
                                  bool inlined)
{
    // An import without a source is no error: true lets the remaining entries be saved.
    if (!mySource || !myParm)
        return true;
    UT_CharString quoted;
    UTquoteString(quoted, myName.buffer());
    // Inlining writes the value itself under the entry's name instead of a reference to the
    // source. It is forced, whatever force the caller passed.
    if (inlined)
        return myParm->save(indent, stream, myParm, true, quoted.buffer());

    // A parameter with the path "size" on the node "cam", imported as "zoom", gives the line:
    // import cam size as zoom, with each of the three names quoted. If the source has no parameter
    // group, the path stays empty.
    UT_CharString node, path, quotedNode, quotedPath;
    mySource->getNodeName(node);
    if (PRM_ParmGroup *sourceGroup = mySource->getParmGroup())
        sourceGroup->getPathOfId(myParm->getId(), path, nullptr);
    UTquoteString(quotedNode, node.buffer());
    UTquoteString(quotedPath, path.buffer());
    stream.indent(indent) << "import " << quotedNode << " " << quotedPath << " as " << quoted
                          << ";\n";
    return !stream.getError();
}

PRM_ExtraParms::Entry *
PRM_ExtraParms::ImportEntry::clone(PRM_OwnerList *) const
{
    // The copy keeps only the name. With no parameter it cannot be found by id, nor by name.
    return new ImportEntry(myName.buffer(), nullptr, nullptr);
}

// --- The list -----------------------------------------------------------------

PRM_ExtraParms::PRM_ExtraParms(PRM_OwnerList *owners) : myOwners(owners)
{
    prmLiveSets().push_back(this);
}

PRM_ExtraParms::~PRM_ExtraParms()
{
    // The set leaves the shared list before its entries are deleted, so a walk over the live sets
    // can no longer reach it. The last set takes its place, so the order of the live sets is not
    // stable.
    std::vector<PRM_ExtraParms *> &sets = prmLiveSets();
    auto it = std::find(sets.begin(), sets.end(), this);
    if (it != sets.end())
    {
        *it = sets.back();
        sets.pop_back();
    }
    // Deleting an entry deletes a spare parameter but leaves an imported one with its source.
    for (Entry *entry : myEntries)
        delete entry;
    myEntries.clear();
}

PRM_ExtraParms *
PRM_ExtraParms::clone(PRM_OwnerList *owners) const
{
    // The entries are copied straight into the new list in the same order: no undo is recorded, no
    // owner is told and the names are taken over unchanged.
    PRM_ExtraParms *copy = new PRM_ExtraParms(owners);
    for (const Entry *entry : myEntries)
        copy->myEntries.push_back(entry->clone(owners));
    return copy;
}

int
PRM_ExtraParms::findEntry(const PRM_Id &id) const
{
    // Matches the entries' own parameters, not their children; findById() is the search that goes
    // deeper. If two entries share a parameter, the first one wins.
    for (size_t i = 0; i < myEntries.size(); ++i)
        if (myEntries[i]->getParm() && myEntries[i]->getParm()->getId() == id)
            return int(i);
    return -1;
}

void
PRM_ExtraParms::makeUniqueName(Entry *entry)
{
    UT_CharString name(entry->getName());
    for (size_t i = 0; i < myEntries.size(); ++i)
    {
        // The entry is skipped by address, so this works both before it is in the list, as when
        // adding, and after, as when renaming.
        if (myEntries[i] == entry || myEntries[i]->getName().compare(name) != 0)
            continue;
        UTincrementName(name);
        // The loop's increment wraps this to 0. A full new scan is needed because the changed name
        // may now clash with an entry already passed.
        i = size_t(-1);     // scan again from the first entry
    }
    // Set even when the name did not change. For a new spare entry this is what first gives the
    // declaration the entry's name.
    entry->setName(name.buffer());
}

void
PRM_ExtraParms::tellOwners(PRM_Base *parm, int kind)
{
    if (!parm)
        return;
    // The owner list may be null and may hold null places; both are passed over.
    for (size_t i = 0; myOwners && i < myOwners->size(); ++i)
        if (PRM_Owner *owner = (*myOwners)[i])
            owner->parmChanged(parm, kind, 0, UTfullFrameRange);
}

void
PRM_ExtraParms::recordUndo(PRM_Base *parm, int kind, unsigned index, unsigned second)
{
    // Undo goes to the first owner alone, while tellOwners() reaches all of them. The two indexes
    // are equal except for a move.
    if (parm && myOwners && !myOwners->empty() && (*myOwners)[0])
        (*myOwners)[0]->saveListUndo(parm, kind, 0, index, second);
}

bool
PRM_ExtraParms::addSpare(const PRM_Decl &decl, const char *name)
{
    // A null name becomes an empty one here.
    SpareEntry *entry = new SpareEntry(name ? name : "", decl, myOwners);
    if (!entry->getParm())
    {
        // Nothing has been recorded or told yet, so deleting the entry leaves the set as it was.
        delete entry;
        return false;
    }
    makeUniqueName(entry);
    myEntries.push_back(entry);
    unsigned index = unsigned(myEntries.size() - 1);
    // The entry is in the list by now, so the index is its real position.
    recordUndo(entry->getParm(), SPARE_ADDED, index, index);
    tellOwners(entry->getParm(), SPARE_ADDED);
    return true;
}

bool
PRM_ExtraParms::addImport(PRM_Owner *source, PRM_Base *parm, const char *name)
{
    // Tested before an entry is made, because an import needs both its source and its parameter.
    if (!source || !parm)
        return false;
    ImportEntry *entry = new ImportEntry(name ? name : "", source, parm);
    makeUniqueName(entry);
    myEntries.push_back(entry);
    unsigned index = unsigned(myEntries.size() - 1);
    recordUndo(parm, IMPORT_ADDED, index, index);
    tellOwners(parm, IMPORT_ADDED);
    return true;
}

bool
PRM_ExtraParms::redeclareSpare(const PRM_Id &id, const PRM_Decl &decl)
{
    int index = -1;
    // Looks at spare entries only, which findEntry() does not do. An import can have the same id
    // as a spare parameter, and the cast below is valid for spare entries alone.
    for (size_t i = 0; i < myEntries.size() && index < 0; ++i)
        if (myEntries[i]->isSpare() && myEntries[i]->getParm()
            && myEntries[i]->getParm()->getId() == id)
            index = int(i);
    if (index < 0)
        return false;
    SpareEntry *entry = static_cast<SpareEntry *>(myEntries[size_t(index)]);
    // Recorded before the change, because redeclare() deletes the parameter passed here.
    recordUndo(entry->getParm(), SPARE_CHANGED, unsigned(index), unsigned(index));
    // The declaration keeps the entry's name, as every spare declaration
    // does.
    PRM_Decl wanted(decl);
    // The spare flag, name and label are set as they are in the entry's declaration. Without this,
    // an otherwise identical declaration would compare as different and the parameter would be
    // remade for nothing.
    wanted.setFlags(wanted.getFlags() | PRM_FLAG_SPARE);
    wanted.setName(entry->getName().buffer());
    wanted.setLabel(entry->getName().buffer());
    if (!(wanted == entry->getDecl()) && !entry->redeclare(wanted))
        return false;
    // The parameter is fetched again, since redeclare() may have replaced it.
    tellOwners(entry->getParm(), SPARE_CHANGED);
    return true;
}

bool
PRM_ExtraParms::renameEntry(const PRM_Id &id, const char *name)
{
    int index = findEntry(id);
    if (index < 0)
        return false;
    Entry *entry = myEntries[size_t(index)];
    // Recorded while the entry still has its old name.
    recordUndo(entry->getParm(), ENTRY_RENAMED, unsigned(index), unsigned(index));
    entry->setName(name ? name : "");
    // Runs after the new name is set, so a clash changes this entry's name and not that of the
    // others.
    makeUniqueName(entry);
    tellOwners(entry->getParm(), ENTRY_RENAMED);
    return true;
}

bool
PRM_ExtraParms::moveEntry(unsigned from, unsigned to)
{
    size_t n = myEntries.size();
    // A target equal to the number of entries is accepted and stands for the end; the source must
    // be an existing entry.
    if (from >= n || to > n)
        return false;
    if (from + 1 == to || from == to + 1)
        std::swap(myEntries[from], myEntries[to < n ? to : from]);
    else if (from != to)
    {
        // Erasing first shifts the later entries down by one, so a target behind the source is
        // reduced by 1. Moving entry 0 to 3 in A, B, C, D leaves B, C, D and then inserts at 2,
        // which gives B, C, A, D.
        Entry *entry = myEntries[from];
        myEntries.erase(myEntries.begin() + from);
        myEntries.insert(myEntries.begin() + (from < to ? to - 1 : to), entry);
    }
    PRM_Base *parm = myEntries[from]->getParm();
    if (parm)
    {
        for (size_t i = 0; myOwners && i < myOwners->size(); ++i)
            if (PRM_Owner *owner = (*myOwners)[i])
                owner->listChanged(parm, ENTRY_MOVED, 0, from, to);
    }
    recordUndo(parm, ENTRY_MOVED, from, to);
    return true;
}

void
PRM_ExtraParms::removeEntry(const PRM_Id &id)
{
    int index = findEntry(id);
    if (index < 0)
        return;
    Entry *entry = myEntries[size_t(index)];
    int kind = entry->isSpare() ? SPARE_REMOVED : IMPORT_REMOVED;
    // Undo is recorded while the entry is still in the list and its parameter still exists.
    recordUndo(entry->getParm(), kind, unsigned(index), unsigned(index));
    myEntries.erase(myEntries.begin() + index);
    // Told after the entry has left the list but before it is deleted, so the owners see the
    // shorter list and still get a valid parameter pointer.
    tellOwners(entry->getParm(), kind);
    delete entry;
}

void
PRM_ExtraParms::forgetSource(PRM_Owner *source)
{
    if (!source)
        return;
    // The test for a spare entry also makes the cast valid. The entries stay in the list, so no
    // index changes and no undo is recorded.
    for (Entry *entry : myEntries)
        if (!entry->isSpare() && entry->getSource() == source)
            static_cast<ImportEntry *>(entry)->forget();
}

void
PRM_ExtraParms::collectImportsOf(PRM_Owner *source,
                                 std::vector<std::pair<PRM_ExtraParms *, PRM_Id>> &out)
{
    if (!source)
        return;
    // Only collects and changes no set. Results are added to what out already holds, and imports
    // already forgotten have no id to report.
    for (PRM_ExtraParms *set : prmLiveSets())
        for (const Entry *entry : set->myEntries)
            if (!entry->isSpare() && entry->getSource() == source && entry->getParm())
                out.emplace_back(set, entry->getParm()->getId());
}

void
PRM_ExtraParms::forgetSourceEverywhere(PRM_Owner *source)
{
    if (!source)
        return;
    // The imports hold plain pointers, so without this they would go on pointing at an owner and
    // parameters that no longer exist.
    for (PRM_ExtraParms *set : prmLiveSets())
        set->forgetSource(source);
}

PRM_Base *
PRM_ExtraParms::findByName(const char *name) const
{
    if (!name)
        return nullptr;
    for (const Entry *entry : myEntries)
    {
        PRM_Base *parm = entry->getParm();
        size_t n = size_t(entry->getName().length());
        // An entry with an empty name would match everything and is skipped. After a match of n
        // characters, name has at least n of them, so name[n] can be read.
        if (!parm || n == 0 || std::strncmp(name, entry->getName().buffer(), n) != 0)
            continue;
        if (name[n] == '\0')
            return parm;
        // For the entry "light", the name "light.color" asks its parameter for the child "color",
        // while "lighting" matches nothing here. If the child is not found, the later entries are
        // still tried.
        if (name[n] == '.')
            if (PRM_Base *found = parm->findChild(name + n + 1))
                return found;
    }
    return nullptr;
}

PRM_Base *
PRM_ExtraParms::findById(const PRM_Id &id) const
{
    for (const Entry *entry : myEntries)
        if (PRM_Base *parm = entry->getParm())
            if (PRM_Base *found = parm->findById(id))
                return found;
    return nullptr;
}

bool
PRM_ExtraParms::getPath(const PRM_Id &id, UT_CharString &out, const PRM_Base *root) const
{
    for (const Entry *entry : myEntries)
    {
        PRM_Base *parm = entry->getParm();
        if (!parm)
            continue;
        // The entry's own parameter answers with the entry's name, whether or not a root is given.
        if (parm->getId() == id)
        {
            out = entry->getName();
            return true;
        }
        const PRM_Base *found = parm->findById(id);
        if (!found)
            continue;
        if (root)
            found->getPath(out, root);
        else
        {
            // Without a root the path begins with the entry's name, and the rest is taken relative
            // to the entry's parameter.
            out = entry->getName();
            found->getPath(out, parm);
        }
        return true;
    }
    return false;
}

bool
PRM_ExtraParms::getLabel(const PRM_Id &id, UT_CharString &out) const
{
    for (const Entry *entry : myEntries)
    {
        PRM_Base *parm = entry->getParm();
        if (!parm)
            continue;
        if (parm->getId() == id)
        {
            out = entry->getName();
            return true;
        }
        const PRM_Base *found = parm->findById(id);
        const PRM_List *list = dynamic_cast<const PRM_List *>(parm);
        // The first member of a headed list stands for the whole list, so it answers with the
        // entry's name and not with its own label.
        if (found && parm->getDecl() && (parm->getDecl()->getFlags() & PRM_FLAG_HEADED) && list
            && list->getParm(0) == found)
        {
            out = entry->getName();
            return true;
        }
        if (found)
        {
            found->getLabel(out);
            return true;
        }
    }
    return false;
}

bool
PRM_ExtraParms::getFullPath(const PRM_Id &id, UT_CharString &out) const
{
    for (const Entry *entry : myEntries)
    {
        const PRM_Base *parm = entry->getParm();
        // No entry name is used here: the parameter found gives its own full path, which for an
        // import lies at its source.
        if (const PRM_Base *found = parm ? parm->findById(id) : nullptr)
        {
            found->getFullPath(out);
            return true;
        }
    }
    return false;
}

UT_Frame
PRM_ExtraParms::getPrevKeyTime(const UT_Frame &time) const
{
    UT_Frame r = time;
    for (const Entry *entry : myEntries)
    {
        if (!entry->getParm())
            continue;
        UT_Frame p = entry->getParm()->getPrevKeyTime(time);
        // Keeps the latest key before time. With time 10 and answers 4, 7 and 10, r goes from 10
        // to 4 and then 7, and the 10 is ignored because it is not earlier. Without an earlier
        // key, time itself is returned.
        if (p.compare(time) < 0 && (r.compare(time) >= 0 || p.compare(r) > 0))
            r = p;
    }
    return r;
}

UT_Frame
PRM_ExtraParms::getNextKeyTime(const UT_Frame &time) const
{
    UT_Frame r = time;
    for (const Entry *entry : myEntries)
    {
        if (!entry->getParm())
            continue;
        UT_Frame p = entry->getParm()->getNextKeyTime(time);
        // The mirror case keeps the earliest key after time: with time 10 and answers 20 and 15
        // the result is 15.
        if (p.compare(time) > 0 && (r.compare(time) <= 0 || p.compare(r) < 0))
            r = p;
    }
    return r;
}

bool
PRM_ExtraParms::isUserSet() const
{
    // One parameter is enough, and an imported one counts as well; an empty set gives false.
    for (const Entry *entry : myEntries)
        if (entry->getParm() && entry->getParm()->isUserSet())
            return true;
    return false;
}

bool
PRM_ExtraParms::isAnimated() const
{
    for (const Entry *entry : myEntries)
        if (entry->getParm() && entry->getParm()->isAnimated())
            return true;
    return false;
}

bool
PRM_ExtraParms::hasExpression() const
{
    for (const Entry *entry : myEntries)
        if (entry->getParm() && entry->getParm()->hasExpression())
            return true;
    return false;
}

void
PRM_ExtraParms::getNodeReferences(PRM_NodeRefSet &refs)
{
    for (Entry *entry : myEntries)
        if (entry->getParm())
            entry->getParm()->getNodeReferences(refs);
}

void
PRM_ExtraParms::revertToDefault()
{
    // Imported parameters are included, so this also resets the values at their source.
    for (Entry *entry : myEntries)
        if (entry->getParm())
            entry->getParm()->revertToDefault();
}

void
PRM_ExtraParms::saveForUndo()
{
    for (Entry *entry : myEntries)
        if (entry->getParm())
            entry->getParm()->saveForUndo();
}

void
PRM_ExtraParms::collectKeyTimes(PRM_KeyTimeSet &times) const
{
    for (const Entry *entry : myEntries)
        if (entry->getParm())
            entry->getParm()->collectKeyTimes(times);
}

bool
PRM_ExtraParms::save(int indent, OS_Stream &stream, PRM_ParmGroup *group, bool force,
                     bool inlined)
{
    for (Entry *entry : myEntries)
        if (!entry->save(indent, stream, group, force, inlined))
            return false;
    return true;
}

bool
PRM_ExtraParms::saveSelected(int indent, OS_Stream &stream, const PRM_Base *root, bool force)
{
    for (Entry *entry : myEntries)
        if (!entry->saveSelected(indent, stream, root, force))
            return false;
    return true;
}

bool
PRM_ExtraParms::removeSelected()
{
    for (Entry *entry : myEntries)
        if (!entry->removeSelected())
            return false;
    return true;
}
