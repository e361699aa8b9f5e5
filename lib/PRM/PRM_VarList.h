#ifndef PRM_VarList_h
#define PRM_VarList_h

#include "PRM_List.h"

#include <cstdint>

// A list of groups that the user adds, inserts, removes and moves: the
// repeated entries of a node. Each group is made from one of the member
// declarations of the list's declaration, its kind, named by the
// declaration's name. A group is named by the list's name and its index,
// as in blurs[2], also relative to the list itself.
//
// Every change is recorded for undo through the first owner before it is
// made and announced to every owner after it, with the list change kinds.
class PRM_VarList : public PRM_List
{
public:
    PRM_VarList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_VarList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_VarList &source);
    ~PRM_VarList() override;

    // Appends a group of the kind; false for an empty or unknown kind or
    // when no group could be made.
    virtual bool addGroup(const char *kind, PRM_Id &id);
    // A group of the last kind.
    virtual bool addDefaultGroup(PRM_Id &id);
    // A group of the kind right after (at the place of) the group with the
    // id; false when no group has it.
    virtual bool insertGroupAfter(const char *kind, const PRM_Id &existing, PRM_Id &id);
    virtual bool insertGroupBefore(const char *kind, const PRM_Id &existing, PRM_Id &id);
    virtual bool removeGroup(const PRM_Id &id);
    // Moves the group at from in front of the group at to (to may be the
    // number of groups: to the end); the others keep their order.
    virtual bool moveGroup(uint32_t from, uint32_t to);

    unsigned getNumGroups() const { return getNumParms(); }
    // The index of the group with the id, or -1.
    int findGroup(const PRM_Id &id) const;
    // The number of kinds: member declarations of the list's declaration.
    int getNumKinds() const;

    // Removes every group inside one undo block.
    void revertToDefault() override;
    // The header line (the group count, or the kind names of the groups
    // when there are several kinds) and a block with the groups. Written
    // even without groups.
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    // Only the selected groups; nothing when none is selected.
    bool saveSelected(int indent, OS_Stream &stream, const PRM_Base *root,
                      bool force) override;
    // Removes the selected groups, last first.
    bool removeSelected() override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    // Records the removal of every group, then the list's own state.
    void saveForUndo() override;
    // One kind: the header is a count of groups; several: a kind name per
    // group. A count larger than the lists allow fails the load.
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;
    // "name", "name[i]" and "name[i].member" from the list's declaration
    // name; "name[i]" alone finds nothing.
    PRM_Base *findByName(const char *name) override;
    const PRM_Base *findByName(const char *name) const override;
    // A member named "name[i]" or below it is looked for at index i first,
    // not by asking every group: a load names thousands of them.
    PRM_Base *findChild(const char *name) override;
    const PRM_Base *findChild(const char *name) const override;
    // "list[index]" below root (the list's own name when it is the root).
    bool getChildName(UT_CharString &out, const PRM_Base *child,
                      const PRM_Base *root) const override;

    // The most groups a file may ask a list for.
    static const unsigned long MAX_GROUPS = 10000;

protected:
    // Called right after a group entered (left) the sequence at the index,
    // before anyone hears of it, so that lists that keep something per
    // group stay in step.
    virtual void groupInserted(unsigned index);
    virtual void groupRemoved(unsigned index);
    virtual void groupMoved(unsigned from, unsigned to);

    // The header value of a saved block for the groups given.
    virtual void writeHeader(OS_Stream &stream, const std::vector<unsigned> &groups) const;
    // The declaration of a kind, or null.
    const PRM_Decl *findKind(const char *kind) const;
    // The name of the kind of a group.
    const char *getKindName(unsigned index) const;
    // Writes the header line and the block with the given groups.
    bool saveGroups(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
                    const char *prefix, const std::vector<unsigned> &groups, bool flags);
    // Shared work of the two insertions.
    bool insertGroup(const char *kind, const PRM_Id &existing, PRM_Id &id, bool after);
    // A group of the kind's declaration for this list; null when none is
    // made.
    PRM_Base *makeGroup(const PRM_Decl *kindDecl);
    // Where a moved group ends: the result of a move of from to to.
    static unsigned movedIndex(unsigned from, unsigned to);
    // Reads the header and adds its groups; the list is marked as set
    // during the load by the caller.
    bool loadCount(const char *text);
};

#endif
