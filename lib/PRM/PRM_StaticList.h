#ifndef PRM_StaticList_h
#define PRM_StaticList_h

#include "PRM_List.h"

// A group of parameters fixed by its declaration: one member per member
// declaration, made with the list, in declaration order. Colour groups,
// pairs of numbers, file groups and the main parameter set of a node are
// static lists. Saved as a block when the list itself differs from its
// defaults or more than two members write something; otherwise each member
// writes its own full path.
class PRM_StaticList : public PRM_List
{
public:
    // Makes a member for each member declaration through the creation
    // function.
    PRM_StaticList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_StaticList(PRM_OwnerList *owners, PRM_Base *parent, const PRM_StaticList &source);
    ~PRM_StaticList() override;

    void revertToDefault() override;
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    bool saveSelected(int indent, OS_Stream &stream, const PRM_Base *root,
                      bool force) override;
    bool removeSelected() override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    // The members load themselves; the list is only marked.
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;
};

#endif
