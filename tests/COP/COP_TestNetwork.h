#ifndef COP_TestNetwork_h
#define COP_TestNetwork_h

// A network type for reader tests until group nodes exist: the node layer's
// stand-in network, with child names made unique and children made by
// type name through the fixture's table. The fixture registers the test
// node types that the conversion rules name, each with the parameters the
// rules touch, and reads and writes project text.

#include "COP_TestNodes.h"
#include "OP_CreatorTable.h"
#include "OP_TestNetwork.h"

#include <memory>
#include <string>

class COP_TestNetwork : public OP_TestNetwork
{
public:
    COP_TestNetwork(const char *name, OP_Node *parent, OP_Operator *op);
    using OP_TestNetwork::createChild;
    OP_Node *createChild(const char *typeName, const char *nodeName) override;

    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    // The table every test network makes its children through.
    static const OP_CreatorTable *theTable;
};

class COP_ReaderFixture : public COP_Fixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the text into the network (the project's top one when null)
    // and destroys the reader; true when the text parsed.
    bool read(const std::string &text, OP_Node *network = nullptr);
    // The project text of the network: its node statements, "%% Node GUI"
    // and the GUI entries.
    std::string write(OP_Node *network = nullptr);
    OP_Node *node(const char *path);
    // A fresh empty project network, replacing the old one.
    void resetProject();

    std::unique_ptr<OP_CreatorTable> myTable;
    std::unique_ptr<COP_TestNetwork> myProject;
};

#endif
