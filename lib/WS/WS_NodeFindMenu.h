#ifndef WS_NodeFindMenu_h
#define WS_NodeFindMenu_h

#include "SI_DynMenuList.h"

#include <string>
#include <vector>

// One menu of "Find Nodes" whose value is the chosen index: the search
// kinds, the node types of the image-node table (each with its type name),
// the node-menu groups, or the node states. The items are taken when the
// menu is made.
class WS_NodeFindMenu : public SI_DynMenuList
{
public:
    enum Kind
    {
        SEARCH_TYPE = 0,
        NODE_TYPE,
        CATEGORY,
        STATUS
    };

    explicit WS_NodeFindMenu(int kind);
    ~WS_NodeFindMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    // The type name of a node-type item; the label for the other menus;
    // null past the end.
    const char *getItemName(int index) const;
    // The chosen item's name; null when none is chosen.
    const char *getChosenName();

private:
    std::vector<std::string> myLabels;
    std::vector<std::string> myNames;
};

#endif
