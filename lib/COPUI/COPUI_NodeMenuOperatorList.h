#ifndef COPUI_NodeMenuOperatorList_h
#define COPUI_NodeMenuOperatorList_h

#include "COPUI_NodeMenuGroupList.h"

#include <vector>

// A group of node types. The operators belong to their creators in the
// image-node table; an item shows the type's label (its name when the label
// is empty) and runs the type's "Create " command.
class COPUI_NodeMenuOperatorList : public COPUI_NodeMenuGroupList
{
public:
    explicit COPUI_NodeMenuOperatorList(const char *name);
    ~COPUI_NodeMenuOperatorList() override;

    void clear() override;
    // By label without regard to case.
    void sort() override;
    int getNumItems() const override { return int(myOperators.size()); }
    const char *getItemLabel(int index) const override;
    OP_Operator *getItemOperator(int index) const override;
    CMD_Command *getItemCommand(int index) const override;

    // Appends the operator of the image-node type of that name; a name the
    // table does not know prints "CREATOR NOT AVAILABLE FOR '<name>'" and
    // adds nothing.
    void addOperatorByName(const char *typeName);
    void addOperator(OP_Operator *op) { myOperators.push_back(op); }

private:
    std::vector<OP_Operator *> myOperators;
};

#endif
