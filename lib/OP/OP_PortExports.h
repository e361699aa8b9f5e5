#ifndef OP_PortExports_h
#define OP_PortExports_h

#include <utility>
#include <vector>

class OP_Node;
class UT_CharString;

// The exported ports of a network: entry k of the input list is the child
// input (child, index) that stands behind the network's input k, and entry
// k of the output list the child output behind its output k. The network
// keeps its ports and the entries equal in number; the entries hold the
// children by pointer, as the graph's own edges do.
class OP_PortExports
{
public:
    typedef std::pair<OP_Node *, unsigned> Entry;
    typedef std::vector<Entry> List;

    List &getInputs() { return myInputs; }
    const List &getInputs() const { return myInputs; }
    List &getOutputs() { return myOutputs; }
    const List &getOutputs() const { return myOutputs; }

    // The position of (child, index) in the list; -1 when it has none.
    static int find(const List &entries, const OP_Node *child, unsigned index);
    // False when k is beyond the list.
    bool getInputEntry(unsigned k, OP_Node *&child, unsigned &index) const;
    bool getOutputEntry(unsigned k, OP_Node *&child, unsigned &index) const;
    bool findOutput(const OP_Node *child, unsigned index, unsigned &position) const;

    // Brings a list in line with the child's exported flag of one port: the
    // entry of a port no longer exported goes (REMOVED, from position), one
    // of a port newly exported is appended (ADDED).
    enum Change
    {
        UNCHANGED,
        ADDED,
        REMOVED
    };
    static Change sync(List &entries, OP_Node *child, unsigned index, bool exported,
                       unsigned &position);

    // Moves entry "from" in front of entry "to" (to = size: last), as a
    // port moves; nothing when either is beyond the list.
    void moveInput(unsigned from, unsigned to);
    void moveOutput(unsigned from, unsigned to);

    // "child - label", or "Input k+1" ("Output k+1") without a child.
    static void makeInputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                               unsigned index);
    static void makeOutputLabel(UT_CharString &text, unsigned k, const OP_Node *child,
                                unsigned index);
    // The label of the network's port k.
    void getInputLabel(UT_CharString &text, unsigned k) const;
    void getOutputLabel(UT_CharString &text, unsigned k) const;

private:
    List myInputs;
    List myOutputs;
};

#endif
