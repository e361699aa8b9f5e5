#ifndef COPUI_NodeMenuCustomList_h
#define COPUI_NodeMenuCustomList_h

#include "COPUI_NodeMenuGroupList.h"

// The custom group files (the automatic "Custom"): an item is a custom
// group by name, with no node type, running the group's merge command.
class COPUI_NodeMenuCustomList : public COPUI_NodeMenuGroupList
{
public:
    explicit COPUI_NodeMenuCustomList(const char *name);
    ~COPUI_NodeMenuCustomList() override;

    // Looks for the files on disk again.
    void fill() override;
    // The catalogue is the list: nothing to clear.
    void clear() override;
    void sort() override;
    int getNumItems() const override;
    const char *getItemLabel(int index) const override;
    OP_Operator *getItemOperator(int index) const override;
    CMD_Command *getItemCommand(int index) const override;
};

#endif
