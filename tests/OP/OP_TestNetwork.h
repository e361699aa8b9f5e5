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
#include "OP_Parameters.h"
#include "OP_TestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class OP_TestNetwork : public OP_Connections
{
public:
    OP_TestNetwork(const char *name, OP_Connections *parent, OP_Operator *op);
    ~OP_TestNetwork() override;

    // A new child node of the operator's type.
    OP_Connections *createChild(const char *name, OP_Operator *op);
    // Takes over a node made elsewhere (a creator's).
    OP_Connections *addChild(OP_Connections *child);
    void destroyChild(OP_Connections *child);
    int getNumChildren() const { return int(myChildren.size()); }
    OP_Connections *getChild(int i) const { return myChildren[size_t(i)].get(); }

    MSG_Message *handleMessage(MSG_Message *msg) override;
    OP_Connections *getExportedInput(const OP_Connections *child,
                                     unsigned index) const override;
    const OP_NodeList *getExportedOutputList(const OP_Connections *child,
                                             unsigned index) const override;

    // The children, in order, as text: the input list of each and the
    // consumers of each output ("*" after an exported output), in list
    // order or sorted by name.
    std::string state(bool sorted = false) const;

private:
    typedef std::pair<MSG_Address, unsigned> Port;
    static int find(const std::vector<Port> &ports, const OP_Connections *child, unsigned index);
    // False for an action it does not apply.
    bool applyAction(MSG_Message *msg);

    std::vector<std::unique_ptr<OP_Connections>> myChildren;
    std::vector<Port> myExportedInputs;
    std::vector<Port> myExportedOutputs;
};

// A node with parameters: it keeps the ranges it was made out of date over
// ("start-last" each) and has an expression context that knows nothing.
class OP_TestNode : public OP_Parameters
{
public:
    using OP_Parameters::OP_Parameters;
    PRM_ParmFinder *createParmFinder() override { return nullptr; }
    bool reloadFromText(const char *) override { return false; }
    XPR_EvalContext *createExprContext() override;
    void setOutOfDate(const UT_FrameRange &range, uint64_t stamp) override;
    // The ranges joined by ", ", and forgotten.
    std::string takeOutOfDate();

private:
    std::vector<std::string> myOutOfDate;
};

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
