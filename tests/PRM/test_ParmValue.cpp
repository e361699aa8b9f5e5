// Value parameters: rounding, clamping, frames, menus, keys, undo and
// notification order, save and load lines.

#include "test_ParmOwner.h"

#include "FC_Curve.h"
#include "MSG_Undo.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_LoadFixups.h"
#include "PRM_Parm.h"
#include "PRM_StaticList.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <climits>
#include <limits>
#include <memory>

using prmtest::ParmTest;
using prmtest::RecordingOwner;

namespace
{

PRM_Decl
rootOf(const PRM_Decl &decl)
{
    PRM_DeclList *members = new PRM_DeclList;
    members->append(decl);
    return PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("node"), members, PRM_UI_BY_TYPE);
}

// One parameter of a declaration in a root list, reverted, with a
// recording owner.
class OneParm
{
public:
    explicit OneParm(const PRM_Decl &decl) : myDecl(rootOf(decl))
    {
        owners.push_back(&owner);
        root.reset(dynamic_cast<PRM_StaticList *>(PRM_Base::create(&owners, nullptr, &myDecl)));
        parm = dynamic_cast<PRM_Parm *>(root->getParm(0));
        root->revertToDefault();
        owner.log.clear();
    }

    float floatAt(float frame) const
    {
        float f = -999.0f;
        EXPECT_TRUE(parm->getFloat(f, UT_Frame(frame)));
        return f;
    }
    int intAt(float frame) const
    {
        int i = -999;
        EXPECT_TRUE(parm->getInt(i, UT_Frame(frame)));
        return i;
    }
    std::string saved(bool force = false) const
    {
        UT_StrStream stream;
        EXPECT_TRUE(parm->save(1, stream, nullptr, force, nullptr));
        return stream.getString() ? stream.getString() : "";
    }

    // The declaration first: the parameters point to it.
    PRM_Decl myDecl;
    RecordingOwner owner;
    PRM_OwnerList owners;
    std::unique_ptr<PRM_StaticList> root;
    PRM_Parm *parm;
};

PRM_Decl
floatDecl(unsigned flags, float def, const PRM_DeclRange &range = PRM_DeclRange())
{
    return PRM_Decl(PRM_TYPE_FLOAT, flags, PRM_Name("size"), PRM_DeclDefault(def), range,
                    PRM_UI_BY_TYPE);
}

PRM_Decl
menuDecl(int def, unsigned flags = 0)
{
    PRM_NameList *items = new PRM_NameList{PRM_Name("linear"), PRM_Name("cubic"),
                                           PRM_Name("ease out")};
    return PRM_Decl(PRM_TYPE_INT, flags, PRM_Name("interp"), PRM_DeclDefault(def), items,
                    PRM_UI_MENU);
}

FC_Curve
constantCurve(float value)
{
    FC_Curve curve(UT_Value::FLOAT);
    curve.setValueAt(UT_Value(value), UT_Frame(1.0f));
    return curve;
}

} // namespace

TEST_F(ParmTest, IntegersRoundHalfUp)
{
    OneParm p(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("count"), PRM_DeclDefault(0),
                       PRM_DeclRange(), PRM_UI_BY_TYPE));
    struct Case
    {
        float stored;
        int read;
    };
    for (const Case &c : {Case{2.5f, 3}, Case{-2.5f, -2}, Case{2.4999f, 2}, Case{-0.4f, 0}})
    {
        p.parm->setCurve(constantCurve(c.stored), false, false);
        EXPECT_EQ(p.intAt(1.0f), c.read) << c.stored;
    }
    // A float written to an integer parameter is truncated.
    ASSERT_TRUE(p.parm->setFloat(-2.9f, true, true));
    EXPECT_EQ(p.intAt(1.0f), -2);
}

TEST_F(ParmTest, ClampingFollowsTheRange)
{
    OneParm p(floatDecl(0, 0.0f, PRM_DeclRange(UT_Value(0.0f), UT_Value(1.0f), false, true)));
    p.parm->setFloat(5.0f, true, true);
    EXPECT_FLOAT_EQ(p.floatAt(1.0f), 1.0f);
    p.parm->setFloat(-3.0f, true, true);
    EXPECT_FLOAT_EQ(p.floatAt(1.0f), -3.0f);
    // The raw value is not clamped.
    std::vector<UT_Value> raw;
    p.parm->setFloat(5.0f, true, true);
    ASSERT_TRUE(p.parm->getRawValueList(raw, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(raw[0].getFloat(), 5.0f);
}

TEST_F(ParmTest, ReadsNeedAnExpressionContext)
{
    OneParm p(floatDecl(0, 4.0f));
    p.owner.withContext = false;
    float f = -1.0f;
    EXPECT_FALSE(p.parm->getFloat(f));
    EXPECT_FLOAT_EQ(f, -1.0f);
}

TEST_F(ParmTest, SetRecordsUndoAndNotifiesEveryOwner)
{
    OneParm p(floatDecl(PRM_FLAG_ANIMATE, 0.0f));
    p.owner.recordsUndo = true;
    RecordingOwner second("2:");
    p.owners.push_back(&second);
    int blocks = MSG_Undo::get()->getNumUndoBlocks();

    ASSERT_TRUE(p.parm->setFloat(2.0f, UT_Frame(7.0f), true, true));
    EXPECT_EQ(p.owner.text(),
              "undo size 0 @7\n"
              "flagundo size user_set 0\n"
              "changed size 4 2\n"
              "changed size 0 2\n");
    EXPECT_EQ(second.text(), "2:changed size 4 2\n2:changed size 0 2\n");
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks + 1);
    UT_CharString name;
    MSG_Undo::get()->getUndoName(name);
    EXPECT_STREQ(name.buffer(), "parameter change");

    // The same value again: nothing recorded, nothing sent.
    p.owner.log.clear();
    second.log.clear();
    EXPECT_TRUE(p.parm->setFloat(2.0f, UT_Frame(7.0f), true, true));
    EXPECT_EQ(p.owner.text(), "");
    EXPECT_EQ(MSG_Undo::get()->getNumUndoBlocks(), blocks + 1);

    // Without notification neither undo nor owners hear of it.
    EXPECT_TRUE(p.parm->setFloat(3.0f, UT_Frame(7.0f), false, false));
    EXPECT_EQ(p.owner.text(), "");
    EXPECT_FLOAT_EQ(p.floatAt(100.0f), 3.0f);
}

TEST_F(ParmTest, FramesAndKeys)
{
    // Not animatable: written at frame 1, read alike at any frame.
    OneParm still(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("n"), PRM_DeclDefault(0),
                           PRM_DeclRange(), PRM_UI_BY_TYPE));
    ASSERT_TRUE(still.parm->setInt(3, UT_Frame(7.0f), true, true));
    EXPECT_FALSE(still.parm->isAnimated());
    EXPECT_EQ(still.intAt(-50.0f), 3);

    OneParm p(floatDecl(PRM_FLAG_ANIMATE, 0.0f));
    // A key with the value the constant already has still announces itself.
    ASSERT_TRUE(p.parm->setKey(UT_Value(0.0f), UT_Frame(10.0f), true));
    EXPECT_NE(p.owner.text().find("changed size 0 2\n"), std::string::npos) << p.owner.text();
    ASSERT_TRUE(p.parm->setKey(UT_Value(10.0f), UT_Frame(20.0f), true));
    ASSERT_TRUE(p.parm->setKey(UT_Value(30.0f), UT_Frame(40.0f), true));
    EXPECT_TRUE(p.parm->isAnimated());
    EXPECT_FLOAT_EQ(p.floatAt(15.0f), 5.0f);
    EXPECT_TRUE(p.parm->isKeyAt(UT_Frame(20.0f)));
    EXPECT_FLOAT_EQ(float(p.parm->getPrevKeyTime(UT_Frame(20.0f))), 10.0f);
    EXPECT_FLOAT_EQ(float(p.parm->getNextKeyTime(UT_Frame(20.0f))), 40.0f);

    // A value between keys makes a key there and changes only the frames
    // between its neighbours.
    p.owner.log.clear();
    ASSERT_TRUE(p.parm->setFloat(0.0f, UT_Frame(30.0f), true, true));
    EXPECT_EQ(p.owner.log.back(), "changed size 0 2 [20,40]");
    EXPECT_TRUE(p.parm->isKeyAt(UT_Frame(30.0f)));
    EXPECT_FLOAT_EQ(p.floatAt(25.0f), 5.0f);

    EXPECT_FALSE(p.parm->removeKey(UT_Frame(30.00002f)));
    EXPECT_TRUE(p.parm->removeKey(UT_Frame(30.0f)));
    EXPECT_FLOAT_EQ(p.floatAt(30.0f), 20.0f);

    ASSERT_TRUE(p.parm->makeConstantAt(UT_Frame(30.0f)));
    EXPECT_FALSE(p.parm->isAnimated());
    EXPECT_FLOAT_EQ(p.floatAt(0.0f), 20.0f);
}

TEST_F(ParmTest, Menus)
{
    OneParm p(menuDecl(0));
    // No exact match: the item is found ignoring case, at frame 1.
    ASSERT_TRUE(p.parm->setValue(UT_Value("Cubic"), UT_Frame(5.0f), true, true));
    EXPECT_EQ(p.intAt(1.0f), 1);
    ASSERT_TRUE(p.parm->setValue(UT_Value(2.9f), UT_Frame(1.0f), true, true));
    EXPECT_EQ(p.intAt(1.0f), 2);
    UT_CharString text;
    ASSERT_TRUE(p.parm->getString(text));
    EXPECT_STREQ(text.buffer(), "ease out");
    ASSERT_TRUE(p.parm->setString("linear", true, true));
    EXPECT_EQ(p.intAt(1.0f), 0);
    EXPECT_FALSE(p.parm->setValue(UT_Value(true), UT_Frame(1.0f), true, true));

    // Saved by item name, quoted when it is no identifier.
    p.parm->setInt(1, true, true);
    EXPECT_EQ(p.saved(), "  interp: cubic;\n");
    p.parm->setInt(2, true, true);
    EXPECT_EQ(p.saved(), "  interp: \"ease out\";\n");
    // An index beyond the items is saved as a number.
    p.parm->setInt(7, true, true);
    EXPECT_EQ(p.saved(), "  interp: 7;\n");

    // A default given as an item name in another case: reverting and the
    // comparison with a fresh copy tell the owners nothing.
    PRM_Decl named = menuDecl(0);
    named = PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("interp"), PRM_DeclDefault("CUBIC"),
                     new PRM_NameList{PRM_Name("linear"), PRM_Name("cubic")}, PRM_UI_MENU);
    OneParm q(named);
    EXPECT_EQ(q.intAt(1.0f), 1);
    EXPECT_TRUE(q.parm->isAtDefault());
    q.parm->revertToDefault();
    EXPECT_EQ(q.owner.text(), "undo interp 0 @1\nchanged interp 0 0\n");
}

TEST_F(ParmTest, RevertToDefault)
{
    PRM_Decl decl = rootOf(floatDecl(PRM_FLAG_ANIMATE, 2.0f));
    RecordingOwner owner;
    PRM_OwnerList owners{&owner};
    std::unique_ptr<PRM_StaticList> root(
        dynamic_cast<PRM_StaticList *>(PRM_Base::create(&owners, nullptr, &decl)));
    PRM_Parm *p = dynamic_cast<PRM_Parm *>(root->getParm(0));
    EXPECT_FALSE(p->isAnimated());
    p->setFlag(PRM_Base::FLAG_USER_SET, true);
    owner.log.clear();
    // The first revert makes the curve: no value change, but the flag goes.
    p->revertToDefault();
    EXPECT_EQ(owner.text(), "flagundo size user_set 1\nchanged size 4 2\n");
    EXPECT_TRUE(p->isAtDefault());
    p->setFloat(5.0f, true, true);
    EXPECT_FALSE(p->isAtDefault());
    owner.log.clear();
    p->revertToDefault();
    EXPECT_EQ(owner.text(), "undo size 0 @1\nflagundo size user_set 1\nchanged size 4 2\n"
                            "changed size 0 0\n");
    float f = 0.0f;
    p->getFloat(f);
    EXPECT_FLOAT_EQ(f, 2.0f);
}

TEST_F(ParmTest, SaveAndLoadLines)
{
    OneParm p(floatDecl(PRM_FLAG_ANIMATE, 1.0f));
    // Default flags, default value, never set: no line.
    EXPECT_EQ(p.saved(), "");
    EXPECT_EQ(p.saved(true), "  size ( !user_set ): 1;\n");
    p.parm->setKey(UT_Value(0.0f), UT_Frame(1.0f), true);
    p.parm->setKey(UT_Value(10.0f), UT_Frame(100.0f), true);
    p.parm->setFlag(PRM_Base::FLAG_LOCKED, true);
    std::string line = p.saved();
    EXPECT_EQ(line, "  size ( locked ): constant 0@1 linear 10@100 constant;\n");

    OneParm q(floatDecl(PRM_FLAG_ANIMATE, 1.0f));
    auto lines = prmtest::readLines(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "size");
    EXPECT_TRUE(q.parm->load(lines[0].second, nullptr));
    EXPECT_TRUE(q.parm->hasFlag(PRM_Base::FLAG_SET_DURING_LOAD));
    EXPECT_FLOAT_EQ(q.floatAt(50.5f), 5.0f);
    EXPECT_EQ(q.owner.log.back(), "changed size 0 0");

    // A string value survives any text through the format's quoting.
    OneParm s(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("text"), PRM_UI_BY_TYPE));
    s.parm->setString("a \"b\"; c", true, true);
    std::string textLine = s.saved();
    OneParm t(PRM_Decl(PRM_TYPE_STRING, 0, PRM_Name("text"), PRM_UI_BY_TYPE));
    lines = prmtest::readLines(textLine);
    ASSERT_EQ(lines.size(), 1u) << textLine;
    EXPECT_TRUE(t.parm->load(lines[0].second, nullptr));
    UT_CharString text;
    t.parm->getString(text);
    EXPECT_STREQ(text.buffer(), "a \"b\"; c");
}

TEST_F(ParmTest, LoadMenus)
{
    OneParm p(menuDecl(0));
    auto lines = prmtest::readLines("interp: cubic;\nother: 2;\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(p.parm->load(lines[0].second, nullptr));
    EXPECT_EQ(p.intAt(1.0f), 1);
    EXPECT_TRUE(p.parm->isUserSet());
    EXPECT_TRUE(p.parm->load(lines[1].second, nullptr));
    EXPECT_EQ(p.intAt(1.0f), 2);

    // Two children: refused, yet marked and announced.
    OneParm q(menuDecl(0));
    FRD_Value two;
    two.appendChild(FRD_Value("a"));
    two.appendChild(FRD_Value("b"));
    EXPECT_FALSE(q.parm->load(two, nullptr));
    EXPECT_TRUE(q.parm->hasFlag(PRM_Base::FLAG_SET_DURING_LOAD));
    EXPECT_EQ(q.owner.log.back(), "changed interp 0 0");
}

// An integer parameter's stored float that no int stands for is never
// converted: it is refused with a report naming the node and the
// parameter, unless a hard bound of the range lies on its side.
TEST_F(ParmTest, IntegersBeyondTheIntRange)
{
    OneParm plain(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("count"), PRM_DeclDefault(0),
                           PRM_DeclRange(), PRM_UI_BY_TYPE));
    OneParm bounded(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("width"), PRM_DeclDefault(1),
                             PRM_DeclRange(UT_Value(1), UT_Value(5000), true), PRM_UI_BY_TYPE));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        OneParm *p;
        float stored;
        bool read;
        int value;          // when read
        const char *report; // otherwise
    } cases[] = {
        {&plain, 2147483520.0f, true, 2147483520, ""},
        {&plain, -2147483648.0f, true, INT_MIN, ""},
        {&plain, 2147483648.0f, false, 0, "Parameter count of node node is out of range (2147483648)"},
        {&plain, 1e30f, false, 0, "Parameter count of node node is out of range (1e+30)"},
        {&plain, -inf, false, 0, "Parameter count of node node is out of range (-inf)"},
        {&plain, nan, false, 0, "Parameter count of node node is not a finite number"},
        // The range's hard minimum takes what lies below the int range,
        // the soft maximum nothing.
        {&bounded, -inf, true, 1, ""},
        {&bounded, -1e30f, true, 1, ""},
        {&bounded, 2147483648.0f, false, 0, "Parameter width of node node is out of range"},
        {&bounded, nan, false, 0, "Parameter width of node node is not a finite number"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.stored);
        c.p->parm->setCurve(constantCurve(c.stored), false, false);
        UT_ErrorList errors;
        UT_ErrorMgr::get()->pushErrorList(&errors);
        int i = -999;
        bool read = c.p->parm->getInt(i, UT_Frame(1.0f));
        UT_ErrorMgr::get()->popErrorList();
        UT_CharString text;
        errors.getMessages(text);
        std::string messages = text.buffer() ? text.buffer() : "";
        EXPECT_EQ(read, c.read);
        if (c.read)
        {
            EXPECT_EQ(i, c.value);
            EXPECT_EQ(messages, "");
        }
        else
            EXPECT_NE(messages.find(c.report), std::string::npos) << messages;
    }
    // A float written to an integer parameter beyond the int range is
    // refused and leaves the value.
    plain.parm->setInt(7, true, true);
    for (float f : {nan, inf, 3e9f})
        EXPECT_FALSE(plain.parm->setValue(UT_Value(f), UT_Frame(1.0f), true, true)) << f;
    EXPECT_EQ(plain.intAt(1.0f), 7);
}

// A text value holding NaN or an infinity is refused, and so is one an
// integer parameter cannot hold: the fixups give the reader the problem to
// name, the value stays. A large finite float is taken, and so is what a
// hard bound takes in.
TEST_F(ParmTest, LoadRefusesValuesTheParameterCannotHold)
{
    OneParm size(floatDecl(PRM_FLAG_ANIMATE, 2.0f));
    OneParm count(PRM_Decl(PRM_TYPE_INT, PRM_FLAG_ANIMATE, PRM_Name("count"),
                           PRM_DeclDefault(3), PRM_DeclRange(), PRM_UI_BY_TYPE));
    OneParm width(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("width"), PRM_DeclDefault(4),
                           PRM_DeclRange(UT_Value(1), UT_Value(5000), true), PRM_UI_BY_TYPE));
    const char *const notFinite = "is not a finite number";
    struct Case
    {
        OneParm *p;
        const char *line;
        const char *refusal; // null when the value loads
        float value;         // read at frame 50
    } cases[] = {
        {&size, "size: nan;", notFinite, 2.0f},
        {&size, "size: inf;", notFinite, 2.0f},
        {&size, "size: 1e39;", notFinite, 2.0f}, // beyond the float range
        {&size, "size: constant 0@1 linear 1e39@100 constant;", notFinite, 2.0f},
        {&size, "size: 1e30;", nullptr, 1e30f},
        {&count, "count: nan;", notFinite, 3.0f},
        {&count, "count: 2147483648;", "is out of range (2147483648)", 3.0f},
        {&count, "count: -1e30;", "is out of range (-1e+30)", 3.0f},
        {&count, "count: constant 0@1 linear 3e9@100 constant;",
         "is out of range (3000000000)", 3.0f},
        {&count, "count: 2147483520;", nullptr, 2147483520.0f},
        // The hard minimum takes what lies below the int range, the soft
        // maximum nothing.
        {&width, "width: -1e30;", nullptr, 1.0f},
        {&width, "width: 2147483648;", "is out of range (2147483648)", 4.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.line);
        c.p->parm->revertToDefault();
        auto lines = prmtest::readLines(c.line);
        ASSERT_EQ(lines.size(), 1u);
        PRM_LoadFixups fixups;
        EXPECT_EQ(c.p->parm->load(lines[0].second, &fixups), c.refusal == nullptr);
        EXPECT_STREQ(fixups.getRefusal(), c.refusal);
        if (c.p == &size)
            EXPECT_FLOAT_EQ(c.p->floatAt(50.0f), c.value);
        else
            EXPECT_EQ(c.p->intAt(50.0f), int(c.value));
    }

    // A menu takes an item's name or an index; a number no index stands
    // for is refused as such, a name it lacks is no refusal of a value.
    OneParm menu(menuDecl(1));
    const struct
    {
        const char *line;
        bool loads;
        const char *refusal;
        int value;
    } items[] = {
        {"interp: \"ease out\";", true, nullptr, 2},
        {"interp: 0;", true, nullptr, 0},
        {"interp: nan;", false, notFinite, 1},
        {"interp: inf;", false, notFinite, 1},
        {"interp: 2147483648;", false, "is out of range (2147483648)", 1},
        {"interp: nosuchitem;", false, nullptr, 1},
    };
    for (const auto &c : items)
    {
        SCOPED_TRACE(c.line);
        menu.parm->revertToDefault();
        auto lines = prmtest::readLines(c.line);
        ASSERT_EQ(lines.size(), 1u);
        PRM_LoadFixups fixups;
        EXPECT_EQ(menu.parm->load(lines[0].second, &fixups), c.loads);
        EXPECT_STREQ(fixups.getRefusal(), c.refusal);
        EXPECT_EQ(menu.intAt(1.0f), c.value);
    }
}

// A NaN set again is no change: owners that copy a NaN from their input
// each time a value changes come to rest.
TEST_F(ParmTest, NaNSetAgainIsNoChange)
{
    OneParm p(floatDecl(0, 0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(p.parm->setFloat(nan, true, true));
    EXPECT_NE(p.owner.text(), "");
    p.owner.log.clear();
    EXPECT_TRUE(p.parm->setFloat(nan, true, true));
    EXPECT_EQ(p.owner.text(), "");
    // A number after the NaN is a change.
    EXPECT_TRUE(p.parm->setFloat(1.0f, true, true));
    EXPECT_NE(p.owner.text(), "");
}
