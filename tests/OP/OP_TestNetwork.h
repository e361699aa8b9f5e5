#ifndef OP_TestNetwork_h
#define OP_TestNetwork_h

// A stand-in for the group network of the image-node layer, as small as the
// node tests need: it owns its children, listens to them, resolves their
// exported inputs and outputs through its own inputs and outputs, and
// applies the connection requests, undo records and queries addressed to
// it. A listener that records the notifications it is given, and a
// fixture that starts what nodes need, go with it.

#include "MSG_OwnedInterface.h"
#include "OP_Connections.h"
#include "OP_Node.h"
#include "OP_TestSupport.h"
#include "PRM_Decl.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class OP_CreatorTable;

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

    std::vector<std::unique_ptr<OP_Connections>> myChildren;
    OP_NodeChildren myNodes;
    const OP_CreatorTable *myTable = nullptr;
    std::string myDeleteUndo;
    std::vector<Port> myExportedInputs;
    std::vector<Port> myExportedOutputs;
};

// A node: it keeps the ranges it was made out of date over ("start-last"
// each). Its cook adds one step whose operation passes input 0's image on
// (or, without inputs, makes an image of the node's size and depth) and
// counts the cooks.
class OP_TestNode : public OP_Node
{
public:
    using OP_Node::OP_Node;
    bool reloadFromText(const char *) override { return false; }
    void setOutOfDate(const UT_FrameRange &range, uint64_t stamp) override;
    // The ranges joined by ", ", and forgotten.
    std::string takeOutOfDate();

    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // Without inputs, the image size scaled by the context.
    bool computeFullSize(int &width, int &height, const IM_Context &context) override;
    int getCookCount() const { return myCooks; }
    // What a node without inputs makes.
    void setImage(int width, int height, int depth)
    {
        myWidth = width;
        myHeight = height;
        myDepth = depth;
    }
    // Cook fails (null) while set.
    void setFailCook(bool fail) { myFailCook = fail; }

    // A creator's function.
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op)
    {
        return new OP_TestNode(name, parent, op);
    }

private:
    std::vector<std::string> myOutOfDate;
    int myCooks = 0;
    int myWidth = 8;
    int myHeight = 4;
    int myDepth = 0;
    bool myFailCook = false;
};

// Gives the parameter a curve whose whole range is the expression.
void OPsetExpression(PRM_Parm *parm, const char *text);

// The animated float "size", 10 by default, that test node types declare.
PRM_Decl OPsizeDecl();

// A new test node of the operator, added to the network as its child.
OP_TestNode *OPaddTestNode(OP_TestNetwork *net, const char *name, OP_Operator *op);

// Records what it is given (make it after the message system has started) as "keyword index" ("keyword" for notifications
// without an index).
class OP_TestRecorder
{
public:
    OP_TestRecorder() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // With names on, a record from a node starts with "name:".
    void setNamed(bool named) { myNamed = named; }
    MSG_Message *handleMessage(MSG_Message *msg);
    // The records joined by ", ", and forgotten.
    std::string take();

private:
    MSG_OwnedInterface<OP_TestRecorder> myInterface;
    std::vector<std::string> myRecords;
    bool myNamed = false;
};

// The message system, the command manager and the popup help; an error list
// pushed for the test, whose messages errors() takes.
class OP_NodeFixture : public OP_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string errors();
    // Delivers what was posted.
    void dispatch();

    UT_ErrorList myErrors;
};

#endif
