// Film conversion nodes: the five film parameters, their reading and the
// rule that enables them by use and by input 0's channels.

#include "COP_Log.h"
#include "COP_TestNodes.h"

#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "UT_Value.h"

#include <memory>

namespace {

// The smallest concrete COP_Log: usesLogParms answers from a public member, so a test can switch
// the use of the film parameters off without a parameter for it.
class TestLog : public COP_Log
{
public:
    TestLog(const char *name, OP_Operator *op) : COP_Log(name, nullptr, op) {}
    bool reloadFromText(const char *) override { return false; }
    bool usesLogParms() override { return used; }
    bool used = true;
};

const char *const theLists[] = {"reference_black_list", "reference_white_list",
                                "linear_white_list", "display_gamma_list", "film_gamma_list"};

class COPLog : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        PRM_DeclList templates;
        COP_Log::addLogParms(&templates);
        // A null list has to be accepted; getting past this call is the whole check.
        COP_Log::addLogParms(nullptr);
        myOp.reset(new OP_Operator("log", "Log", &templates, nullptr, "", 1, 1, 1, 1, 0));
        mySourceOp.reset(new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
        node.reset(new TestLog("log", myOp.get()));
        image.reset(new COP_TestSource("image", nullptr, mySourceOp.get()));
    }
    void TearDown() override
    {
        // The nodes were built from raw operator pointers, so they go before the operators, and
        // all of them before the base fixture is taken down.
        node.reset();
        image.reset();
        myOp.reset();
        mySourceOp.reset();
        COP_Fixture::TearDown();
    }
    // The enabled flags of a list's members, master first.
    std::string flags(const char *name)
    {
        PRM_List *list = node->getParmList(name);
        std::string out;
        // A missing list gives an empty string, which fails the comparison with four flags instead
        // of crashing.
        for (unsigned i = 0; list && i < list->getNumParms(); ++i)
            out += (list->getParm(i)->getFlags() & PRM_Base::FLAG_ENABLED) ? '1' : '0';
        return out;
    }

    std::unique_ptr<OP_Operator> myOp, mySourceOp;
    std::unique_ptr<TestLog> node;
    std::unique_ptr<COP_TestSource> image;
};

} // namespace

TEST_F(COPLog, ReadsTheFilmParameters)
{
    std::vector<float> blacks, whites;
    std::vector<UT_Value> linear, display, film;
    ASSERT_TRUE(node->getLogParms(IM_Context(UT_Frame(1.0f)), blacks, whites, linear, display,
                                  film));
    ASSERT_EQ(blacks.size(), 4u);
    ASSERT_EQ(whites.size(), 4u);
    // Black and white come back as fractions of 65535: 95 / 65535 is about 0.00145 and 685 / 65535
    // about 0.01045, which the looser checks below repeat as decimals.
    EXPECT_NEAR(blacks[0], 95.0f / 65535.0f, 1e-7f);
    EXPECT_NEAR(whites[0], 685.0f / 65535.0f, 1e-7f);
    EXPECT_NEAR(blacks[0], 0.00145f, 1e-5f);
    EXPECT_NEAR(whites[0], 0.01045f, 1e-5f);
    ASSERT_EQ(linear.size(), 4u);
    EXPECT_FLOAT_EQ(linear[0].getFloat(), 1.0f);
    EXPECT_FLOAT_EQ(display[0].getFloat(), 1.7f);
    EXPECT_FLOAT_EQ(film[0].getFloat(), 0.6f);
    EXPECT_EQ(errors(), "");

    OP_Operator bare("bare", "Bare", nullptr, nullptr, "", 1, 1, 1, 1, 0);
    TestLog plain("plain", &bare);
    // Still filled by the successful read above; cleared so that the empty check shows the failed
    // read added nothing.
    blacks.clear();
    EXPECT_FALSE(plain.getLogParms(IM_Context(UT_Frame(1.0f)), blacks, whites, linear, display,
                                   film));
    EXPECT_TRUE(blacks.empty());
    // Reading errors() also empties it, otherwise the check after updateParmFlags would still see
    // this message. A node without the film parameters fails to read them but updates its flags
    // silently.
    EXPECT_NE(errors(), "");
    plain.updateParmFlags();
    EXPECT_EQ(errors(), "");
}

TEST_F(COPLog, EnableRules)
{
    // Zero channels stands for no input and leaves just the master on; one channel adds the first
    // member, three add the rest, and a fourth changes nothing.
    const struct
    {
        int channels;
        const char *expected;
    } cases[] = {{0, "1000"}, {1, "1100"}, {3, "1111"}, {4, "1111"}};
    for (const auto &t : cases)
    {
        SCOPED_TRACE(t.channels);
        if (t.channels == 0)
            node->setInput(0, nullptr);
        else
        {
            image->setDesc(IM_ImgDesc(IM_Region(8, 8), 0, t.channels));
            // The same image node is reused with a new description, so the change is announced
            // before the flags are worked out again.
            image->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
            node->setInput(0, image.get());
        }
        node->updateParmFlags();
        for (const char *list : theLists)
            EXPECT_EQ(flags(list), t.expected) << list;
    }
    // Not used: masters off, members left as they were.
    node->used = false;
    // The last case left "1111", so turning use off must clear the first flag alone and give
    // "0111".
    node->updateParmFlags();
    for (const char *list : theLists)
        EXPECT_EQ(flags(list), "0111") << list;
    node->setInput(0, nullptr);
    EXPECT_EQ(errors(), "");
}
