#ifndef PRM_Tree_h
#define PRM_Tree_h

#include "PRM_List.h"

// A list with the fixed members of its declaration and, besides them, any
// number of items: sub-trees of the same declaration, added and removed at
// run time. Every item has the tree's owners, the tree as parent and the
// tree's declaration. Trees are not written to files.
class PRM_Tree : public PRM_List
{
public:
    PRM_Tree(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_Tree(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Tree &source);
    ~PRM_Tree() override;

    // Appends a new item, recorded for undo and announced to the owners.
    bool addItem();
    // Deletes the first item with the id; false when none has it.
    bool removeItem(const PRM_Id &id);
    unsigned getNumItems() const { return unsigned(myItems.size()); }
    // Null when the index is not below getNumItems().
    PRM_Tree *getItem(unsigned index) const
    { return index < myItems.size() ? myItems[index] : nullptr; }

    bool getValueList(std::vector<UT_Value> &values, const UT_Frame &time) const override;
    PRM_Base *findById(const PRM_Id &id) override;
    const PRM_Base *findById(const PRM_Id &id) const override;
    // Reverting keeps members and items as they are.
    void revertToDefault() override;
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    void saveForUndo() override;
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;
    // An item is named by the tree's path, "[", its index and "]".
    bool getChildName(UT_CharString &out, const PRM_Base *child,
                      const PRM_Base *root) const override;

private:
    void makeMembers();

    std::vector<PRM_Tree *> myItems;
};

#endif
