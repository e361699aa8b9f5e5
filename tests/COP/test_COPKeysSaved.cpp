// A parameter with keys is written with its keys whatever their values: a
// single key at the default value of each kind of parameter (a number, a
// pair, a colour, an angle, a menu) is saved, read back and saved again as
// the same text.

#include "COP_TestNodeTypes.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <string>

namespace {

class COPKeysSaved : public COP_NodeTypesFixture
{
};

} // namespace

TEST_F(COPKeysSaved, KeyAtTheDefaultValueIsWrittenAndReadBack)
{
    struct Case
    {
        const char *kind;
        const char *type;
        const char *parm;
        // The statement the key is written as.
        const char *written;
    } cases[] = {
        {"number", "blur", "kernel_size", "kernel_size: constant 0.00999999978@1 constant;"},
        {"pair", "transform", "scale.width", "width: constant 1@1 constant;"},
        {"pair at zero", "transform", "offset.x", "x: constant 0@1 constant;"},
        {"angle", "transform", "rotate", "rotate: constant 0@1 constant;"},
        {"colour", "color", "color.red", "red: constant 1@1 constant;"},
        {"menu", "blur", "border", "border: constant 1@1 constant;"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.kind);
        resetProject();
        const std::string text = std::string("src = src( )\n{\n}\n\nn = ") + c.type
            + (std::string(c.type) == "color" ? "( )" : "( src )") + "\n{\n}\n\n";
        ASSERT_TRUE(read(text));
        ASSERT_EQ(errors(), "");
        OP_Node *n = node("n");
        ASSERT_NE(n, nullptr);
        PRM_Parm *parm = n->getParm(c.parm);
        ASSERT_NE(parm, nullptr) << c.parm;
        UT_Value value;
        ASSERT_TRUE(parm->getValue(value, UT_Frame(1.0f)));
        ASSERT_TRUE(parm->setKey(value, UT_Frame(1.0f), true));
        ASSERT_TRUE(parm->isAnimated());

        const std::string first = write();
        EXPECT_NE(first.find(c.written), std::string::npos) << first;
        resetProject();
        ASSERT_TRUE(read(first));
        EXPECT_EQ(errors(), "");
        PRM_Parm *back = node("n") ? node("n")->getParm(c.parm) : nullptr;
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isAnimated());
        EXPECT_EQ(write(), first);
    }
}
