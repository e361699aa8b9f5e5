#ifndef OP_NodeFixture_h
#define OP_NodeFixture_h

#include "OP_TestSupport.h"
#include "UT_ErrorList.h"

#include <string>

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
