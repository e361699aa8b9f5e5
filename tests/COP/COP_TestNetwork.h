#ifndef COP_TestNetwork_h
#define COP_TestNetwork_h

// A fixture for reader tests: the project is a group network, and the
// node types that the conversion rules name are registered in the image
// node table, each with the parameters the rules touch. It reads and
// writes project text.

#include "COP_Network.h"
#include "COP_TestNodes.h"
#include "OP_TestNetwork.h"

#include <memory>
#include <string>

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

    std::unique_ptr<COP_Network> myProject;
};

#endif
