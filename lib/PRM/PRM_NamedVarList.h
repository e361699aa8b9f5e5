#ifndef PRM_NamedVarList_h
#define PRM_NamedVarList_h

#include "PRM_VarList.h"
#include "UT_CharString.h"

#include <vector>

// A variable list that also names its groups. Names are identifiers,
// unique within the list; a group is named by the list's path, "." and its
// name, as in strokes.outline. New groups are named after their label and
// position (Stroke3); clashing names get a numeric suffix. A rename is
// announced to the owners so that references to the old name follow.
class PRM_NamedVarList : public PRM_VarList
{
public:
    PRM_NamedVarList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_NamedVarList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_NamedVarList &source);
    ~PRM_NamedVarList() override;

    bool addGroup(const char *kind, PRM_Id &id) override;
    bool addDefaultGroup(PRM_Id &id) override;
    bool insertGroupAfter(const char *kind, const PRM_Id &existing, PRM_Id &id) override;
    bool insertGroupBefore(const char *kind, const PRM_Id &existing, PRM_Id &id) override;
    bool removeGroup(const PRM_Id &id) override;
    bool moveGroup(uint32_t from, uint32_t to) override;

    // The text made an identifier and unique becomes the group's name,
    // inside the undo block "parameter rename"; nameSet is stored in the
    // group's "name_set" flag and tellOwners lets the owners rewrite
    // references. Nothing for an index beyond the groups or an unchanged
    // name.
    void renameGroup(unsigned index, const char *text, bool nameSet, bool tellOwners);
    void renameGroupById(const PRM_Id &id, const char *text, bool nameSet, bool tellOwners);
    // Null when there is no such group.
    const char *getGroupName(unsigned index) const;
    const char *getGroupNameById(const PRM_Id &id) const;
    bool isGroupUserSet(unsigned index) const;
    bool isGroupNameSet(const PRM_Id &id) const;
    // The label of the group's declaration, or its name when it has none.
    void getGroupLabel(unsigned index, UT_CharString &out) const;

    bool saveSelected(int indent, OS_Stream &stream, const PRM_Base *root,
                      bool force) override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    // Keeps the group's name in the undo record.
    void saveChildForUndo(PRM_Base *child) override;
    // The header names the groups: "name" each, or "name(kind)" each when
    // there are several kinds; both forms load back. A plain count of
    // groups is also read. Groups whose names had to change are reported
    // to the fixups.
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;
    // Also "list.group" and "list.group.member".
    PRM_Base *findByName(const char *name) override;
    const PRM_Base *findByName(const char *name) const override;
    // "list.group" below root, or the group's name alone below the list.
    bool getChildName(UT_CharString &out, const PRM_Base *child,
                      const PRM_Base *root) const override;

protected:
    void groupInserted(unsigned index) override;
    void groupRemoved(unsigned index) override;
    void groupMoved(unsigned from, unsigned to) override;
    void writeHeader(OS_Stream &stream, const std::vector<unsigned> &groups) const override;

private:
    // Gives the new group at the index its label and position as name.
    void nameNewGroup(unsigned index, bool recorded);

    std::vector<UT_CharString> myNames;
};

#endif
