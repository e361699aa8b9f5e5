#ifndef COP_RetimeTest_h
#define COP_RetimeTest_h

// A retime node "retiming1" of a definition of its own, in the image
// input and output tests' setting.

#include "COP_ImageIOTest.h"
#include "COP_Retime.h"
#include "OP_Operator.h"

#include <memory>

class COP_RetimeFixture : public COP_ImageIOFixture
{
protected:
    void SetUp() override
    {
        COP_ImageIOFixture::SetUp();
        myType.reset(COP_Retime::buildOperator());
        ASSERT_TRUE(myType);
        myNode.reset(new COP_Retime("retiming1", nullptr, myType.get()));
    }
    void TearDown() override
    {
        myNode.reset();
        myType.reset();
        COP_ImageIOFixture::TearDown();
    }

    std::unique_ptr<OP_Operator> myType;
    std::unique_ptr<COP_Retime> myNode;
};

#endif
