#ifndef COPUI_IOState_h
#define COPUI_IOState_h

#include "SI_State.h"
#include "UT_CharString.h"

#include <map>
#include <set>

class OP_Node;

// What input/output browsers show and tick: the nodes by name, and the
// ticked inputs and outputs as (node, is-input, index). Every change of a
// tick is posted to the listeners as an input/output-browser notification
// from the state.
class COPUI_IOState : public SI_State
{
public:
    struct Tick
    {
        OP_Node *node;
        bool input;
        int index;
    };
    // By the node's message address, outputs before inputs, then index.
    struct TickLess
    {
        bool operator()(const Tick &a, const Tick &b) const;
    };
    // Byte-wise order of the names.
    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const;
    };
    typedef std::map<UT_CharString, OP_Node *, NameLess> NodeMap;
    typedef std::set<Tick, TickLess> TickSet;

    COPUI_IOState();
    ~COPUI_IOState() override;

    void addNode(OP_Node *node);
    void removeNode(OP_Node *node);
    void select(OP_Node *node, bool input, int index);
    void deselect(OP_Node *node, bool input, int index);
    bool isSelected(OP_Node *node, bool input, int index) const;

    const NodeMap &getNodes() const { return myNodes; }
    const TickSet &getSelections() const { return myTicks; }
    void clear();
    void clearSelections() { myTicks.clear(); }

private:
    void post(OP_Node *node, bool input, int index);

    NodeMap myNodes;
    TickSet myTicks;
};

#endif
