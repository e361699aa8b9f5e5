#ifndef COPUI_ParmState_h
#define COPUI_ParmState_h

#include "SI_State.h"
#include "UT_CharString.h"

#include <map>
#include <set>

class OP_Node;
class PRM_Id;

// What parameter browsers show and tick, shared by the browsers and the
// editor that owns them: the nodes by name, and the ticked parameters as
// (node, parameter id) pairs. Every change of a tick is posted to the
// listeners as a parameter-browser notification from the state.
class COPUI_ParmState : public SI_State
{
public:
    struct Tick
    {
        OP_Node *node;
        uint32_t parm;  // the parameter's id
    };
    // By the node's message address, then the parameter's id.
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

    COPUI_ParmState();
    ~COPUI_ParmState() override;

    // A node of a name already present is not added.
    void addNode(OP_Node *node);
    void removeNode(OP_Node *node);
    // Each posts the change, and only a change.
    void select(OP_Node *node, const PRM_Id &parm);
    void deselect(OP_Node *node, const PRM_Id &parm);
    bool isSelected(OP_Node *node, const PRM_Id &parm) const;

    const NodeMap &getNodes() const { return myNodes; }
    const TickSet &getSelections() const { return myTicks; }
    // Nothing is notified by either.
    void clear();
    void clearSelections() { myTicks.clear(); }

private:
    void post(OP_Node *node, const PRM_Id &parm);

    NodeMap myNodes;
    TickSet myTicks;
};

#endif
