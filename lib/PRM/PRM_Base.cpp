/*
 * Implements the behaviour parameter objects share: state flags, change announcements, dependency
 * records, naming, and the flag words of a saved line. A change goes through notifyChanged, which
 * first tells the dependency manager about this parameter and its ancestors and then tells the
 * owners in the shared list. References reported by subclasses through collectReferences become
 * dependency edges in rebuildDependencies, which therefore has to run after the new value is in
 * place. Undo records go to the first owner only, and they have to be made before the state
 * changes. Many virtuals are neutral defaults for subclasses to override.
 */
#include "PRM_Base.h"

#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_ParmFinder.h"
#include "PRM_ParmGroup.h"
#include "UT_CharString.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"
#include "XPR_NodeParm.h"

#include <cstring>
#include <memory>

namespace {

struct FlagName
{
    const char *name;
    unsigned value;
};

// The position in this table is the index that getFlagEntry takes, and announceFlags records the
// flags in this order. A new flag needs a row here to have a name and to take part in undo
// snapshots.
const FlagName theFlagNames[] = {
    {"none", PRM_Base::FLAG_NONE},
    {"enabled", PRM_Base::FLAG_ENABLED},
    {"user_set", PRM_Base::FLAG_USER_SET},
    {"expanded", PRM_Base::FLAG_EXPANDED},
    {"active", PRM_Base::FLAG_ACTIVE},
    {"visible", PRM_Base::FLAG_VISIBLE},
    {"locked", PRM_Base::FLAG_LOCKED},
    {"selected", PRM_Base::FLAG_SELECTED},
    {"curves", PRM_Base::FLAG_CURVES},
    {"scaled_as_float", PRM_Base::FLAG_SCALED_AS_FLOAT},
    {"name_set", PRM_Base::FLAG_NAME_SET},
    {"set_during_load", PRM_Base::FLAG_SET_DURING_LOAD},
};
const int theNumFlags = int(sizeof(theFlagNames) / sizeof(theFlagNames[0]));

// One function for the whole process; while it is null, create() makes nothing.
PRM_Base::CreateFunction theCreateFunction = nullptr;

bool
isListType(int type)
{
    return type == PRM_TYPE_VAR_LIST || type == PRM_TYPE_NAMED_VAR_LIST
        || type == PRM_TYPE_STATIC_LIST || type == PRM_TYPE_TREE;
}

unsigned
initialFlags(const PRM_Decl *decl)
{
    unsigned flags = PRM_Base::FLAG_ENABLED | PRM_Base::FLAG_ACTIVE | PRM_Base::FLAG_VISIBLE;
    if (decl && (decl->getFlags() & PRM_FLAG_EXPANDED))
        flags |= PRM_Base::FLAG_EXPANDED;
    // Lists start as user set, and setFlag refuses to change that, so the base isUserSet() answers
    // true for a list for its whole life.
    if (decl && isListType(decl->getBaseType()))
        flags |= PRM_Base::FLAG_USER_SET;
    return flags;
}

// Opens " (" before the first flag word.
void
openFlags(OS_Stream &stream, bool &open)
{
    if (!open)
        stream << " (";
    open = true;
}

// A value of a spare declaration in the flag words; texts are quoted so that
// they cannot end the flag list or the statement.
void
writeFlagValue(OS_Stream &stream, const UT_Value &value)
{
    UT_CharString text;
    if (value.getType() == UT_Value::STRING)
        UTquoteString(text, value.getString());
    else
        value.toString(text, false);
    stream << text;
}

} // namespace

PRM_Base::PRM_Base(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
    : myParent(parent), myOwners(owners), myDecl(decl), myFlags(initialFlags(decl))
{
}

// The flags are copied as they stand, including "selected" and "set_during_load", without undo or
// notification. No dependencies are made here: the copy has no edges until rebuildDependencies
// runs for it.
PRM_Base::PRM_Base(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Base &source)
    : myParent(parent), myOwners(owners), myDecl(source.myDecl), myFlags(source.myFlags)
{
}

PRM_Base::~PRM_Base()
{
    // The manager knows this object by its address, so its entries as a reader have to go before
    // the memory is released. The manager may not exist, hence the test.
    if (UT_DependencyMgr *mgr = UT_DependencyMgr::get())
        mgr->removeSlave(this);
    myParent = nullptr;
    myOwners = nullptr;
    myDecl = nullptr;
    myFlags = 0;
}

void
PRM_Base::dependencyChanged()
{
    notifyChanged(DEPENDENCY_CHANGED, 0, UTfullFrameRange);
}

PRM_Owner *
PRM_Base::getOwner() const
{
    // The first entry can itself be null, so callers test the result even when the list is not
    // empty.
    return myOwners && !myOwners->empty() ? (*myOwners)[0] : nullptr;
}

bool
PRM_Base::appendValues(std::vector<UT_Value> &, const UT_Frame &) const
{
    return true;
}

bool
PRM_Base::appendsConstantFloats() const
{
    return false;
}

int
PRM_Base::getBaseType() const
{
    return myDecl ? myDecl->getBaseType() : PRM_TYPE_NONE;
}

// Joins the node path and the parameter path: node "/comp/blur" and parameter "size" give
// "/comp/blur:size". An owner without a group, or a group that finds no path for this id, gives
// false and leaves name untouched.
bool
PRM_Base::getDependencyName(PRM_Owner *owner, UT_CharString &name) const
{
    if (!owner)
        return false;
    PRM_ParmGroup *group = owner->getParmGroup();
    if (!group)
        return false;
    UT_CharString path;
    group->getPathOfId(myId, path, nullptr);
    if (path.isEmpty())
        return false;
    owner->getNodePath(name);
    name.append(':');
    name.append(path.buffer());
    return true;
}

void
PRM_Base::addDependencyName(PRM_Owner *owner)
{
    UT_DependencyMgr *mgr = UT_DependencyMgr::get();
    UT_CharString name;
    if (mgr && getDependencyName(owner, name))
        mgr->bindName(getDependencyKey(), name.buffer());
}

void
PRM_Base::removeDependencyName(PRM_Owner *owner)
{
    UT_DependencyMgr *mgr = UT_DependencyMgr::get();
    UT_CharString name;
    if (!mgr || !getDependencyName(owner, name))
        return;
    // The parameters that read this one now read a name with nothing
    // behind it: they are told, so that their nodes show the broken
    // reference at once instead of the last image made with it.
    UT_DependencyMgr::SlaveSet readers;
    // The readers are taken into a local set before the unbinding, so the loop below works from
    // those that were attached while the name was still bound.
    mgr->getSlaves(getDependencyKey(), readers);
    mgr->unbindKey(getDependencyKey(), name.buffer());
    for (UT_DependencyMgr::Slave *reader : readers)
        reader->dependencyChanged();
}

// Expects a single flag bit. When the flag already has the wanted state nothing happens at all: no
// undo record and no notification.
void
PRM_Base::setFlag(unsigned flag, bool on)
{
    // A list's "user_set" never changes after construction.
    if (flag == FLAG_USER_SET && isListType(getBaseType()))
        return;
    // Only these three flags are recorded for undo here; the others, such as "selected" or
    // "expanded", change without a record.
    bool undoable = flag == FLAG_USER_SET || flag == FLAG_ACTIVE || flag == FLAG_NAME_SET;
    if (hasFlag(flag))
    {
        if (on)
            return;
        // Has to come before the bit changes, because saveFlagUndo passes on the state the flag
        // has at that moment.
        if (undoable)
            saveFlagUndo(flag);
        myFlags &= ~flag;
    }
    else
    {
        if (!on)
            return;
        if (undoable)
            saveFlagUndo(flag);
        myFlags |= flag;
    }
    notifyChanged(FLAG_CHANGED, int(flag), UTfullFrameRange);
}

bool
PRM_Base::isUserSet() const
{
    return hasFlag(FLAG_USER_SET);
}

// Flags are tested first, and isAtDefault() is asked only at the end and only for a comparable
// default. "enabled", "selected" and "user_set" play no part here; shouldSave looks at "user_set"
// itself.
bool
PRM_Base::isNonDefault(bool force) const
{
    if (force)
        return true;
    unsigned declFlags = myDecl ? myDecl->getFlags() : 0;
    // Being expanded is no deviation in itself; only a difference from the declaration counts.
    if (hasFlag(FLAG_EXPANDED) != ((declFlags & PRM_FLAG_EXPANDED) != 0))
        return true;
    if (!hasFlag(FLAG_ACTIVE) || !hasFlag(FLAG_VISIBLE))
        return true;
    if (myFlags & (FLAG_LOCKED | FLAG_CURVES | FLAG_SCALED_AS_FLOAT | FLAG_NAME_SET))
        return true;
    int type = getBaseType();
    if (type == PRM_TYPE_VAR_LIST || type == PRM_TYPE_NAMED_VAR_LIST)
        return true;
    if (declFlags & PRM_FLAG_SPARE)
        return true;
    if (myDecl && myDecl->getDefault().getCompare())
        return !isAtDefault();
    return false;
}

unsigned
PRM_Base::shouldSave(const PRM_Base *, bool force) const
{
    // Keys are written whatever their values: a key at the default value
    // is still the user's animation (a default that is itself a curve of
    // keys is not).
    return isUserSet() || (isAnimated() && !isAtDefault()) || isNonDefault(force) ? 1 : 0;
}

PRM_Base *
PRM_Base::findById(const PRM_Id &id)
{
    return id == myId ? this : nullptr;
}

const PRM_Base *
PRM_Base::findById(const PRM_Id &id) const
{
    return id == myId ? this : nullptr;
}

PRM_Base *
PRM_Base::findChild(const char *)
{
    return nullptr;
}

const PRM_Base *
PRM_Base::findChild(const char *) const
{
    return nullptr;
}

UT_Frame
PRM_Base::getPrevKeyTime(const UT_Frame &time) const
{
    return time;
}

UT_Frame
PRM_Base::getNextKeyTime(const UT_Frame &time) const
{
    return time;
}

void
PRM_Base::collectKeyTimes(PRM_KeyTimeSet &) const
{
}

void
PRM_Base::getNodeReferences(PRM_NodeRefSet &refs)
{
    PRM_VarNameList scratch;
    collectReferences(refs, scratch);
}

bool
PRM_Base::dependsOn(const PRM_Base *other) const
{
    UT_DependencyMgr *mgr = UT_DependencyMgr::get();
    if (!mgr || !other)
        return false;
    UT_DependencyMgr::SlaveSet slaves;
    mgr->getSlaves(other->getDependencyKey(), slaves);
    // The cast only serves the lookup, since the set holds non-const pointers; nothing is modified
    // through it.
    return slaves.count(const_cast<PRM_Base *>(this)) != 0;
}

// The mark set at the end makes a second call return at once. A default that is not comparable is
// left alone, so the value stays as it is, but the parameter is still marked.
void
PRM_Base::finishLoad()
{
    if (hasFlag(FLAG_SET_DURING_LOAD))
        return;
    if (myDecl && myDecl->getDefault().getCompare() && !isAtDefault())
        revertToDefault();
    markSetDuringLoad();
}

bool
PRM_Base::save(int, OS_Stream &, const PRM_Base *, bool, const char *)
{
    return true;
}

bool
PRM_Base::saveSelected(int, OS_Stream &, const PRM_Base *, bool)
{
    return true;
}

bool
PRM_Base::removeSelected()
{
    return true;
}

// Writes nothing for a parameter in its ordinary state. A user-set parameter that is inactive and
// locked, and expanded as declared, gives " ( !active locked )": the bracket opens with the first
// word and closes only if it was opened.
bool
PRM_Base::writeFlags(OS_Stream &stream) const
{
    bool open = false;
    unsigned declFlags = myDecl ? myDecl->getFlags() : 0;
    if (hasFlag(FLAG_EXPANDED) != ((declFlags & PRM_FLAG_EXPANDED) != 0))
    {
        openFlags(stream, open);
        stream << (hasFlag(FLAG_EXPANDED) ? " expanded" : " !expanded");
    }
    struct Word
    {
        bool holds;
        const char *text;
    };
    // The row order is the order of the words in the text. Active, visible and user set are the
    // ordinary states, so they are written only when they do not hold.
    const Word words[] = {
        {!hasFlag(FLAG_ACTIVE), " !active"},
        {!hasFlag(FLAG_VISIBLE), " !visible"},
        {hasFlag(FLAG_LOCKED), " locked"},
        {hasFlag(FLAG_CURVES), " curves"},
        {!hasFlag(FLAG_USER_SET), " !user_set"},
        {hasFlag(FLAG_NAME_SET), " name_set"},
        {hasFlag(FLAG_SCALED_AS_FLOAT), " scaled_as_float"},
    };
    for (const Word &w : words)
    {
        if (!w.holds)
            continue;
        openFlags(stream, open);
        stream << w.text;
    }
    // A spare declaration's default is written with the parameter, and for int and float its range
    // too. declFlags is 0 without a declaration, so myDecl is not null inside this block.
    if (declFlags & PRM_FLAG_SPARE)
    {
        openFlags(stream, open);
        PRM_Owner *owner = getOwner();
        stream << " default=";
        writeFlagValue(stream, myDecl->getDefault().getValue(owner ? owner->getRootName()
                                                                   : nullptr));
        int type = getBaseType();
        const PRM_DeclRange *range = myDecl->getRange();
        if (range && (type == PRM_TYPE_INT || type == PRM_TYPE_FLOAT))
        {
            stream << " min=";
            writeFlagValue(stream, range->getMin());
            stream << " max=";
            writeFlagValue(stream, range->getMax());
        }
    }
    if (open)
        stream << " )";
    return true;
}

// Ancestors are included so that a reader of a whole list also hears when one member changes: a
// change of "size.x" is reported for x, for size and for everything above.
void
PRM_Base::notifyDependents()
{
    UT_DependencyMgr *mgr = UT_DependencyMgr::get();
    if (!mgr)
        return;
    mgr->notify(getDependencyKey());
    for (PRM_Base *p = myParent; p; p = p->myParent)
        mgr->notify(p->getDependencyKey());
}

void
PRM_Base::notifyChanged(int kind, int detail, const UT_FrameRange &range)
{
    // The references may differ after a new value, so the edges are rebuilt. Kinds other than this
    // one and DEPENDENCY_CHANGED go to the owners alone; dependents do not hear of them from here.
    if (kind == VALUE_CHANGED)
    {
        notifyDependents();
        rebuildDependencies();
    }
    else if (kind == DEPENDENCY_CHANGED)
    {
        // This parameter's own references are the same as before, so no rebuild is needed. Owners
        // see an ordinary VALUE_CHANGED and cannot tell the two cases apart.
        notifyDependents();
        kind = VALUE_CHANGED;
    }
    // By index: an owner may add owners while it hears of the change.
    for (size_t i = 0; myOwners && i < myOwners->size(); ++i)
        if (PRM_Owner *owner = (*myOwners)[i])
            owner->parmChanged(this, kind, detail, range);
}

void
PRM_Base::notifyListChanged(int kind, unsigned arg1, unsigned arg2, unsigned arg3)
{
    for (size_t i = 0; myOwners && i < myOwners->size(); ++i)
        if (PRM_Owner *owner = (*myOwners)[i])
            owner->listChanged(this, kind, arg1, arg2, arg3);
}

// The parent records first, through its saveChildForUndo, and then the state of the flags goes to
// the owner.
void
PRM_Base::saveForUndo()
{
    if (myParent)
        myParent->saveChildForUndo(this);
    announceFlags();
}

void
PRM_Base::saveChildForUndo(PRM_Base *)
{
}

void
PRM_Base::notifyDependentsRenamed(const char *oldNodePath, const char *newNodePath,
                                  const char *oldName, const char *newName)
{
    UT_DependencyMgr *mgr = UT_DependencyMgr::get();
    if (!mgr)
        return;
    // A local set, so updateReferences may change dependencies while the loop runs. Slaves that
    // are not parameters are skipped by the cast.
    UT_DependencyMgr::SlaveSet slaves;
    mgr->getSlaves(getDependencyKey(), slaves);
    for (UT_DependencyMgr::Slave *slave : slaves)
        if (PRM_Base *parm = dynamic_cast<PRM_Base *>(slave))
            parm->updateReferences(oldNodePath, newNodePath, oldName, newName);
}

void
PRM_Base::renameReferences(const char *oldNodePath, const char *newNodePath,
                           const char *oldName, const char *newName)
{
    updateReferences(oldNodePath, newNodePath, oldName, newName);
}

PRM_Base *
PRM_Base::findByName(const char *name)
{
    // Calls the const overload virtually, so a subclass that overrides only that one serves both.
    return const_cast<PRM_Base *>(static_cast<const PRM_Base *>(this)->findByName(name));
}

const PRM_Base *
PRM_Base::findByName(const char *name) const
{
    // A parameter without a parent has no name to be found by, so the topmost one never matches.
    if (!myParent || !name)
        return nullptr;
    UT_CharString scratch;
    return std::strcmp(nameInParent(scratch), name) == 0 ? this : nullptr;
}

// The result is never null, but it may point into scratch or into the declaration, so it is valid
// only as long as those are.
const char *
PRM_Base::nameInParent(UT_CharString &scratch) const
{
    // A parent that names its children (an entry of a named or indexed
    // list) makes the name; any other member is named by its declaration,
    // read in place without making a path.
    if (myParent && myParent->getChildName(scratch, this, myParent))
        return scratch.buffer() ? scratch.buffer() : "";
    const char *own = myDecl ? myDecl->getName().buffer() : nullptr;
    return own ? own : "";
}

void
PRM_Base::getLabel(UT_CharString &out) const
{
    out.clear();
    if (myDecl)
        out = myDecl->getLabel().isEmpty() ? myDecl->getName() : myDecl->getLabel();
    if (myParent && myParent != this && myParent->getBaseType() == PRM_TYPE_NAMED_VAR_LIST)
        myParent->getChildName(out, this, myParent);
}

void
PRM_Base::updateReferences(const char *, const char *, const char *, const char *)
{
}

bool
PRM_Base::getChildName(UT_CharString &, const PRM_Base *, const PRM_Base *) const
{
    return false;
}

void
PRM_Base::collectReferences(PRM_NodeRefSet &, PRM_VarNameList &)
{
}

// Strict: a parameter is not under itself, and nothing is under null.
bool
PRM_Base::isUnder(const PRM_Base *ancestor) const
{
    if (!ancestor || ancestor == this)
        return false;
    for (const PRM_Base *p = myParent; p; p = p->myParent)
        if (p == ancestor)
            return true;
    return false;
}

// With a topmost list that is not spare, its member "size" and that member's child "x", the result
// is "size.x"; with size as root it is "x". Pass an empty string in: text already there is treated
// as the start of the path and gets a dot after it.
void
PRM_Base::getPath(UT_CharString &out, const PRM_Base *root) const
{
    if (this == root)
        return;
    if (!myParent)
    {
        // The topmost parameter usually adds nothing to a path; only a spare one gives its name.
        if (myDecl && (myDecl->getFlags() & PRM_FLAG_SPARE))
            out.append(myDecl->getName().buffer());
        return;
    }
    // A parent that names its children is given root and supplies the path itself, so the
    // recursion stops here.
    if (myParent->getChildName(out, this, root))
        return;
    myParent->getPath(out, root);
    if (!out.isEmpty())
        out.append('.');
    if (myDecl)
        out.append(myDecl->getName().buffer());
}

// Unlike getPath, this includes the topmost name and takes no root: a topmost "parms" above "size"
// and "x" gives "parms.size.x".
void
PRM_Base::getFullPath(UT_CharString &out) const
{
    if (myParent)
    {
        myParent->getFullPath(out);
        out.append('.');
    }
    if (myDecl)
        out.append(myDecl->getName().buffer());
}

// Drops the old edges together and adds the current ones, so a reference that has left the value
// leaves no edge behind.
void
PRM_Base::rebuildDependencies()
{
    UT_DependencyMgr *mgr = UT_DependencyMgr::get();
    if (!mgr)
        return;
    PRM_NodeRefSet refs;
    PRM_VarNameList variables;
    PRM_Owner *owner = getOwner();
    const char *rootName = owner ? owner->getRootName() : nullptr;
    std::unique_ptr<PRM_ParmFinder> finder(owner ? owner->createParmFinder() : nullptr);

    collectReferences(refs, variables);
    mgr->removeSlave(this);

    for (const XPR_NodeParm &ref : refs)
    {
        PRM_Base *source = finder ? finder->findParm(ref) : nullptr;
        if (source)
        {
            // A reference to itself makes no edge, as the parameter would otherwise be its own
            // dependent.
            if (source != this)
                mgr->addDependency(this, source->getDependencyKey());
            continue;
        }
        // The target does not exist yet or cannot be found, so the edge is made by name instead of
        // by key. The "node path:parameter" form is the one addDependencyName binds, which lets a
        // parameter that appears later be connected.
        UT_CharString name("/");
        name.append(rootName);
        ref.appendPathText(name);
        name.append(':');
        ref.appendParmNameText(name);
        mgr->addDependency(this, name.buffer());
    }

    // Leaves before the context is pushed, so push and pop below stay paired. Any new return
    // further down would have to pop first.
    if (variables.empty())
        return;
    XPR_EvalContext *context = owner ? owner->getExprContext() : nullptr;
    if (context)
        XPR_EvalContext::push(context);
    // Without a context from the owner, this is whatever context was already current, possibly
    // none.
    XPR_EvalContext *current = XPR_EvalContext::getCurrent();
    for (const UT_CharString &variable : variables)
    {
        PREF_Value *global = current ? current->findGlobal(variable.buffer()) : nullptr;
        if (global)
        {
            // Globals are known by their address, in the same way as parameters are by
            // getDependencyKey().
            mgr->addDependency(this, reinterpret_cast<UT_DependencyMgr::Key>(global));
            continue;
        }
        // A variable that is not found is waited for by name: with root name "comp" and variable
        // "gain" that is "comp/Globals/gain".
        UT_CharString name(rootName);
        name.append("/Globals/");
        name.append(variable.buffer());
        mgr->addDependency(this, name.buffer());
    }
    if (context)
        XPR_EvalContext::pop();
}

// Passes the state the flag has now, so call it before changing the flag. Without an owner nothing
// is recorded.
void
PRM_Base::saveFlagUndo(unsigned flag)
{
    if (PRM_Owner *owner = getOwner())
        owner->saveFlagUndo(this, flag, hasFlag(flag));
}

void
PRM_Base::saveUndo(int kind, const UT_Frame &time)
{
    if (PRM_Owner *owner = getOwner())
        owner->saveUndo(this, kind, time);
}

void
PRM_Base::saveListUndo(int kind, unsigned arg1, unsigned arg2, unsigned arg3)
{
    if (PRM_Owner *owner = getOwner())
        owner->saveListUndo(this, kind, arg1, arg2, arg3);
}

void
PRM_Base::announceFlags()
{
    for (const FlagName &entry : theFlagNames)
        saveFlagUndo(entry.value);
}

// Needs an exact value: a combination such as 0x3 matches no row. An unknown value leaves name
// untouched, so the caller has to initialise it.
void
PRM_Base::getFlagName(unsigned value, const char *&name)
{
    for (const FlagName &entry : theFlagNames)
        if (entry.value == value)
        {
            name = entry.name;
            return;
        }
}

// The comparison is case-sensitive, and value is written only when the answer is true.
bool
PRM_Base::getFlagValue(const char *name, unsigned &value)
{
    if (!name)
        return false;
    for (const FlagName &entry : theFlagNames)
        if (std::strcmp(entry.name, name) == 0)
        {
            value = entry.value;
            return true;
        }
    return false;
}

int
PRM_Base::getNumFlags()
{
    return theNumFlags;
}

// An index outside 0 to getNumFlags() - 1 leaves both outputs as they were.
void
PRM_Base::getFlagEntry(int index, unsigned &value, const char *&name)
{
    if (index < 0 || index >= theNumFlags)
        return;
    value = theFlagNames[index].value;
    name = theFlagNames[index].name;
}

void
PRM_Base::setCreateFunction(CreateFunction function)
{
    theCreateFunction = function;
}

PRM_Base::CreateFunction
PRM_Base::getCreateFunction()
{
    return theCreateFunction;
}

// Also answers null for a null declaration, so the creation function is never called without one.
PRM_Base *
PRM_Base::create(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl)
{
    return theCreateFunction && decl ? theCreateFunction(owners, parent, decl) : nullptr;
}
