#ifndef COPUI_NodeMenuAllList_h
#define COPUI_NodeMenuAllList_h

#include "COPUI_NodeMenuOperatorList.h"

// Every node type of the image-node table (the automatic "Favorites").
class COPUI_NodeMenuAllList : public COPUI_NodeMenuOperatorList
{
public:
    explicit COPUI_NodeMenuAllList(const char *name);
    ~COPUI_NodeMenuAllList() override;

    // Appends every type of the table in the table's order.
    void fill() override;
};

#endif
