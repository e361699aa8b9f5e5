#ifndef OP_TestNetwork_h
#define OP_TestNetwork_h

// A stand-in for the group network of the image-node layer, as small as the
// node tests need: it owns its children, listens to them, resolves their
// exported inputs and outputs through its own inputs and outputs, and
// applies the connection requests, undo records and queries addressed to
// it. A listener that records the notifications it is given, and a
// fixture that starts what nodes need, go with it.

#include "OP_Connections.h"
#include "OP_Node.h"
#include "OP_NodeFixture.h"
#include "OP_TestNode.h"
#include "OP_TestRecorder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class OP_ActionExport;
class OP_CreatorTable;
class OP_NotifyInputOutput;

class OP_TestNetwork : public OP_Node
{
public:
    OP_TestNetwork(const char *name, OP_Node *parent, OP_Operator *op);
    ~OP_TestNetwork() override;

    // A new child with only the connection layer, of the operator's type.
    OP_Connections *createChild(const char *name, OP_Operator *op);
    // Takes over a node made elsewhere (a creator's).
    OP_Connections *addChild(OP_Connections *child);
    void destroyChild(OP_Connections *child);
    int getNumChildren() const override { return int(myChildren.size()); }
    OP_Connections *getChild(int i) const { return myChildren[size_t(i)].get(); }

    // The child slots of the node class, over the children that are nodes
    // (in child order); createChild makes nodes through the table given.
    void setCreatorTable(const OP_CreatorTable *table) { myTable = table; }
    bool isNetwork() const override { return true; }
    bool isGroup() const override { return getParent() != nullptr; }
    OP_Node *createChild(const char *typeName, const char *nodeName) override;
    void addChild(OP_Node *node) override { addChild(static_cast<OP_Connections *>(node)); }
    // Releases the child without deleting it.
    void removeChild(OP_Node *node) override;
    OP_NodeChildren::iterator beginChildren() override { return myNodes.begin(); }
    OP_NodeChildren::iterator endChildren() override { return myNodes.end(); }
    OP_NodeChildren::const_iterator beginChildren() const override { return myNodes.begin(); }
    OP_NodeChildren::const_iterator endChildren() const override { return myNodes.end(); }
    OP_Node *findChild(const char *name) const override;
    bool reloadFromText(const char *) override { return false; }

    MSG_Message *handleMessage(MSG_Message *msg) override;
    OP_Connections *getExportedInput(const OP_Connections *child,
                                     unsigned index) const override;
    const OP_NodeList *getExportedOutputList(const OP_Connections *child,
                                             unsigned index) const override;

    // The children, in order, as text: the input list of each and the
    // consumers of each output ("*" after an exported output), in list
    // order or sorted by name.
    std::string state(bool sorted = false) const;
    // The node text of the last "delete_undo" applied to the network.
    std::string takeDeleteUndo()
    {
        std::string text;
        text.swap(myDeleteUndo);
        return text;
    }

private:
    typedef std::pair<MSG_Address, unsigned> Port;
    static int find(const std::vector<Port> &ports, const OP_Connections *child, unsigned index);
    // False for an action it does not apply.
    bool applyAction(MSG_Message *msg);
    // The exported ports (OP_TestNetworkPorts.cpp): a child's "exportinput"
    // or "exportoutput" applied with its undo record, and a child's
    // exported input or output kept as one of the network's own when it
    // says so, and dropped when it no longer is.
    void exportChildInput(OP_Connections *node, const OP_ActionExport &a);
    void exportChildOutput(OP_Connections *node, const OP_ActionExport &a);
    void trackExport(OP_Connections *child, const OP_NotifyInputOutput &note);

    std::vector<std::unique_ptr<OP_Connections>> myChildren;
    OP_NodeChildren myNodes;
    const OP_CreatorTable *myTable = nullptr;
    std::string myDeleteUndo;
    std::vector<Port> myExportedInputs;
    std::vector<Port> myExportedOutputs;
};

// A new test node of the operator, added to the network as its child.
OP_TestNode *OPaddTestNode(OP_TestNetwork *net, const char *name, OP_Operator *op);

#endif
