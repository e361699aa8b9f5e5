#ifndef NP_VarListButtonStrip_h
#define NP_VarListButtonStrip_h

#include "SI_ButtonStrip.h"

class OP_Node;
class PRM_Base;

// The "add layer" buttons of a variable list: one push button per item
// type the list declares, drawn as the type's icon when the catalogue has
// one ("<node type>/<list path>/<item type>"), else as its label, with the
// help tag "Add <label> layer". Built once, when node and list are known.
class NP_VarListButtonStrip : public SI_ButtonStrip
{
public:
    NP_VarListButtonStrip(OP_Node *node, PRM_Base *list);
    ~NP_VarListButtonStrip() override;

    // Rebinds; builds the buttons when there are none yet.
    void setList(OP_Node *node, PRM_Base *list);
    void rebuild();

    // The icon set of an item type of the list.
    static void getIconSet(UT_CharString &out, OP_Node *node, PRM_Base *list,
                           const char *itemLabel);

private:
    OP_Node *myNode;
    PRM_Base *myList;
};

#endif
