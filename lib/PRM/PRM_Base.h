#ifndef PRM_Base_h
#define PRM_Base_h

#include "PRM_Id.h"
#include "PRM_Owner.h"
#include "UT_DependencyMgr.h"
#include "UT_Frame.h"
#include "UT_MemPool.h"

#include <set>
#include <vector>

class FRD_Value;
class OS_Stream;
class PRM_Decl;
class PRM_LoadFixups;
class UT_CharString;
class UT_FrameRange;
class UT_Value;
class XPR_NodeParm;

// Key times of parameters, one entry per 0.00001 grid point.
typedef std::set<UT_Frame, UT_FrameLess> PRM_KeyTimeSet;
// The parameters a parameter refers to, each once.
typedef std::set<XPR_NodeParm> PRM_NodeRefSet;
// The variable names a parameter uses, in order, duplicates kept.
typedef std::vector<UT_CharString> PRM_VarNameList;

// The base of every parameter object. It ties a parameter to its
// declaration, to the list that contains it (its parent), to the owners
// that hear of its changes, and to the dependency manager, through which a
// parameter that refers to another one hears when that one changes. It
// carries a process-unique id and a word of state flags.
//
// Every parameter object comes from "prm_MemPool". Nothing here locks: one
// thread at a time works on parameters.
class PRM_Base : public UT_DependencyMgr::Slave
{
public:
    UT_POOL_ALLOCATION(UTgetPrmPool())

    // State flags; their written names are in the flag name table.
    enum : unsigned
    {
        FLAG_NONE = 0x0,
        FLAG_ENABLED = 0x1,
        FLAG_USER_SET = 0x2,
        FLAG_EXPANDED = 0x4,
        FLAG_ACTIVE = 0x8,
        FLAG_VISIBLE = 0x10,
        FLAG_LOCKED = 0x20,
        FLAG_SELECTED = 0x40,
        FLAG_CURVES = 0x80,
        FLAG_SCALED_AS_FLOAT = 0x100,
        FLAG_NAME_SET = 0x200,
        FLAG_SET_DURING_LOAD = 0x10000000
    };

    // Change kinds, shared with the owners. Kinds 12 to 18 belong to the
    // extra parameters of groups and pass through unchanged.
    enum ChangeKind
    {
        VALUE_CHANGED = 0,
        KEYS_CHANGED = 1,
        KEY_VALUE_CHANGED = 2,
        CURVE_CHANGED = 3,
        FLAG_CHANGED = 4,
        DEPENDENCY_CHANGED = 5,
        LIST_ITEM_ADDED = 6,
        LIST_ITEM_REMOVED = 7,
        LIST_ITEM_MOVED = 8,
        LIST_ITEM_RENAMED = 9,
        TREE_ITEM_ADDED = 10,
        TREE_ITEM_REMOVED = 11
    };

    // The function through which lists make their members.
    typedef PRM_Base *(*CreateFunction)(PRM_OwnerList *owners, PRM_Base *parent,
                                        const PRM_Decl *decl);

    // --- Virtual operations -------------------------------------------------

    // Something this parameter depends on changed: a DEPENDENCY_CHANGED
    // notification over all frames.
    void dependencyChanged() override;
    // Removes this parameter from the dependency manager.
    virtual ~PRM_Base();

    // Registers (unregisters) the name "node path:parameter path" of this
    // parameter for the owner, so that references by name bind to it.
    virtual void addDependencyName(PRM_Owner *owner);
    virtual void removeDependencyName(PRM_Owner *owner);
    virtual void setFlag(unsigned flag, bool on);
    virtual bool isUserSet() const;
    virtual bool isNonDefault(bool force) const;
    // 1 when this parameter writes something, else 0 (lists count).
    virtual unsigned shouldSave(const PRM_Base *root, bool force) const;
    virtual PRM_Base *findById(const PRM_Id &id);
    virtual const PRM_Base *findById(const PRM_Id &id) const;
    virtual PRM_Base *findChild(const char *name);
    virtual const PRM_Base *findChild(const char *name) const;
    // The latest key time before (earliest after) the time; the time itself
    // when there is none.
    virtual UT_Frame getPrevKeyTime(const UT_Frame &time) const;
    virtual UT_Frame getNextKeyTime(const UT_Frame &time) const;
    virtual void collectKeyTimes(PRM_KeyTimeSet &times) const;
    virtual bool isAtDefault() const = 0;
    virtual bool isAnimated() const = 0;
    virtual bool hasExpression() const = 0;
    virtual void getNodeReferences(PRM_NodeRefSet &refs);
    // True when this parameter depends on the other one.
    virtual bool dependsOn(const PRM_Base *other) const;
    virtual void revertToDefault() = 0;
    // After a load: a parameter that received no value from the file goes
    // back to a comparable default; every one ends marked as set during the
    // load.
    virtual void finishLoad();
    // Writes this parameter's lines of a node block; the path is written
    // below root, after prefix.
    virtual bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
                      const char *prefix);
    virtual bool saveSelected(int indent, OS_Stream &stream, const PRM_Base *root,
                              bool force);
    virtual bool removeSelected();
    // The flag words of a saved line: " ( locked !user_set )".
    virtual bool writeFlags(OS_Stream &stream) const;
    // A copy with a new id, the same declaration and flags and a copy of
    // the value, for the owners and the parent given.
    virtual PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const = 0;
    virtual void notifyChanged(int kind, int detail, const UT_FrameRange &range);
    virtual void notifyListChanged(int kind, unsigned arg1, unsigned arg2, unsigned arg3);
    virtual void saveForUndo();
    virtual void saveChildForUndo(PRM_Base *child);
    // Loads the value from the value tree of the text after the ": " of the
    // parameter's line.
    virtual bool load(const FRD_Value &item, PRM_LoadFixups *fixups) = 0;
    // Asks every parameter that depends on this one to rewrite its
    // references to a renamed node or parameter.
    virtual void notifyDependentsRenamed(const char *oldNodePath, const char *newNodePath,
                                         const char *oldName, const char *newName);
    virtual void renameReferences(const char *oldNodePath, const char *newNodePath,
                                  const char *oldName, const char *newName);
    virtual PRM_Base *findByName(const char *name);
    virtual const PRM_Base *findByName(const char *name) const;
    virtual void getLabel(UT_CharString &out) const;
    virtual void updateReferences(const char *oldNodePath, const char *newNodePath,
                                  const char *oldName, const char *newName);
    // Lists that name their entries themselves append the name of the
    // child below root and answer true.
    virtual bool getChildName(UT_CharString &out, const PRM_Base *child,
                              const PRM_Base *root) const;
    virtual void collectReferences(PRM_NodeRefSet &refs, PRM_VarNameList &variables);
    // Appends the values a list's value list takes from this member: a
    // value parameter's own value, a list's members' values. Nothing (and
    // true) here. False when a value cannot be had.
    virtual bool appendValues(std::vector<UT_Value> &values, const UT_Frame &time) const;
    // True when every value appendValues gives is a constant float: a
    // value parameter's PRM_Parm::isConstantFloat, a list's
    // PRM_List::hasConstantFloats. False here (nothing is appended).
    virtual bool appendsConstantFloats() const;

    // --- Other operations ---------------------------------------------------

    PRM_Base *getParent() const { return myParent; }
    PRM_OwnerList *getOwners() const { return myOwners; }
    // The first owner, or null.
    PRM_Owner *getOwner() const;
    const PRM_Decl *getDecl() const { return myDecl; }
    const PRM_Id &getId() const { return myId; }
    unsigned getFlags() const { return myFlags; }
    // True when every bit of the flag is set.
    bool hasFlag(unsigned flag) const { return (myFlags & flag) == flag; }
    int getBaseType() const;

    // True when the ancestor lies above this parameter.
    bool isUnder(const PRM_Base *ancestor) const;
    // Appends the dotted path of this parameter below root.
    void getPath(UT_CharString &out, const PRM_Base *root) const;
    // Appends the declaration names of every ancestor and of this parameter,
    // joined by ".".
    void getFullPath(UT_CharString &out) const;

    void markSetDuringLoad() { myFlags |= FLAG_SET_DURING_LOAD; }
    void clearUserSet() { setFlag(FLAG_USER_SET, false); }
    // Depends anew on every parameter and global this one refers to.
    void rebuildDependencies();

    void saveFlagUndo(unsigned flag);
    void saveUndo(int kind, const UT_Frame &time);
    void saveListUndo(int kind, unsigned arg1, unsigned arg2, unsigned arg3);
    // Records the state of all twelve flags for undo.
    void announceFlags();

    // The key under which the dependency manager knows this parameter.
    UT_DependencyMgr::Key getDependencyKey() const
    { return reinterpret_cast<UT_DependencyMgr::Key>(this); }

    // The flag name table: "none", "enabled", ... "set_during_load".
    static void getFlagName(unsigned value, const char *&name);
    static bool getFlagValue(const char *name, unsigned &value);
    static int getNumFlags();
    static void getFlagEntry(int index, unsigned &value, const char *&name);

    // The creation function; create() answers null while none is set.
    static void setCreateFunction(CreateFunction function);
    static CreateFunction getCreateFunction();
    static PRM_Base *create(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);

    PRM_Base(const PRM_Base &) = delete;
    PRM_Base &operator=(const PRM_Base &) = delete;

protected:
    // The member's name under its parent ("" without one), made in
    // scratch only where the parent names its children itself.
    const char *nameInParent(UT_CharString &scratch) const;
    PRM_Base(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    // A new id, the source's declaration and flags.
    PRM_Base(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Base &source);

    // The dependency name for the owner; false when there is none.
    bool getDependencyName(PRM_Owner *owner, UT_CharString &name) const;
    // Tells the dependency manager that this parameter and each ancestor
    // changed.
    void notifyDependents();

    void setParent(PRM_Base *parent) { myParent = parent; }

private:
    PRM_Base *myParent;
    PRM_OwnerList *myOwners;
    const PRM_Decl *myDecl;
    PRM_Id myId;
    unsigned myFlags;
};

#endif
