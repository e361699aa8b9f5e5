// The widget creator: the class each widget code picks, the choice by
// type under code 39, hidden declarations, registered functions, and the
// declarations that get no widget.

#include "NP_Empty.h"
#include "NP_ParmCreator.h"
#include "NP_Standin.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "PRM_Decl.h"

#include <memory>
#include <string>

namespace {

// The tests turn declarations into parameters, pass them to NP_ParmCreator::create and check the
// class of the widget or its absence. classFor() wraps this for the tests that also compare the
// terminal output.
class NPCreator : public NP_Fixture
{
protected:
    // The class made for a declaration ("" for none) and what the
    // terminal showed meanwhile.
    std::string classFor(const PRM_Decl &decl, std::string *printed = nullptr,
                         NP_State *state = nullptr)
    {
        // Declared before the widget, so that the widget is destroyed first, while its parameter
        // still exists.
        std::unique_ptr<PRM_Base> parm(NPmakeParm(&decl));
        // Every capture has to be ended before the next one starts, so nothing between these two
        // calls may return early.
        testing::internal::CaptureStdout();
        std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(nullptr, parm.get(), state));
        std::string out = testing::internal::GetCapturedStdout();
        if (printed)
            *printed = out;
        // A missing widget becomes an empty string, which lets the tables below state "no widget"
        // as an ordinary expected value.
        return widget ? widget->getClassName() : "";
    }
};

struct CodeRow
{
    int code;
    const char *className;
    int variant;
};

TEST_F(NPCreator, EachWidgetCodePicksItsClass)
{
    // Codes may share a class: 2 and 33 both give NP_ParmRange, while 16 and 17 give the same
    // class and differ only in the variant, 0 and 1. Codes 18 and 28 are left out because they
    // have no class, and 39 because it has a test of its own.
    const CodeRow rows[] = {
        {0, "NP_ParmPolarJack", 0},        {1, "NP_ParmAngleJack", 0},
        {2, "NP_ParmRange", 0},            {3, "NP_ParmHueCircle", 0},
        {4, "NP_ParmGreyRange", 0},        {5, "NP_ParmHueRange", 0},
        {6, "NP_ParmToggle", 0},           {7, "NP_ParmToggleIcon", 0},
        {8, "NP_ParmRGBASelect", 0},       {9, "NP_ParmRGBAEdit", 0},
        {10, "NP_ParmNumber", 0},          {11, "NP_FilePath", 0},
        {12, "NP_ImageInFilePath", 0},     {13, "NP_ImageOutFilePath", 0},
        {14, "NP_VonkFilePath", 0},        {15, "NP_ParmMenu", 0},
        {16, "NP_ParmRadioStrip", 0},      {17, "NP_ParmRadioStrip", 1},
        {19, "NP_ParmChannelSwapMenu", 0}, {20, "NP_ParmChannelSwapMenu", 1},
        {21, "NP_ParmChannelMenu", 1},     {22, "NP_ParmChannelMenu", 2},
        {23, "NP_ParmColorEditor", 0},     {24, "NP_ParmCurveEditor", 0},
        {25, "NP_ParmGradientEdit", 0},    {26, "NP_SizeList", 0},
        {27, "NP_StaticList", 0},          {29, "NP_StaticList", 0},
        {30, "NP_ParmChromaRange", 0},     {31, "NP_ParmColorPaletteMenu", 0},
        {32, "NP_SwitcherMenu", 0},        {33, "NP_ParmRange", 0},
        {34, "NP_ParmCallback", 0},        {35, "NP_ParmFontMenu", 0},
        {36, "NP_ParmEyeDropperMenu", 0},  {37, "NP_ParmMatrix", 0},
        {38, "NP_ParmCallbackIcon", 0},
    };
    for (const CodeRow &row : rows)
    {
        // The type is float for every row, so the class can only come from the code, even for the
        // file, menu and list widgets.
        PRM_Decl decl(PRM_TYPE_FLOAT, 0, PRM_Name("p"), row.code);
        std::unique_ptr<PRM_Base> parm(NPmakeParm(&decl));
        std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(nullptr, parm.get(), nullptr));
        // Fatal, because the lines below dereference the widget.
        ASSERT_NE(widget, nullptr) << row.code;
        EXPECT_STREQ(widget->getClassName(), row.className) << row.code;
        // Classes not built yet are stand-ins that keep the variant.
        if (auto *standin = dynamic_cast<NP_Standin *>(widget.get()))
        {
            EXPECT_EQ(standin->getVariant(), row.variant) << row.code;
        }
        // The widget must refer to the very parameter it was made for, not to a copy.
        EXPECT_EQ(widget->getParm(), parm.get());
    }
}

TEST_F(NPCreator, CodeThirtyNineChoosesByType)
{
    // An empty className means that no widget is made; printed is the exact text expected on the
    // terminal, empty for silence.
    struct TypeRow
    {
        int type;
        unsigned flags;
        const char *className;
        const char *printed;
    };
    // Having no widget does not imply a message: an animation curve is skipped silently, while
    // tree, transform and colour each print a line. For a static list either of the two colour
    // drop flags is enough to turn it into an NP_ColorDrop.
    const TypeRow rows[] = {
        {PRM_TYPE_INT, 0, "NP_ParmNumber", ""},
        {PRM_TYPE_FLOAT, 0, "NP_ParmNumber", ""},
        {PRM_TYPE_INT_VECTOR, 0, "NP_ParmNumVector", ""},
        {PRM_TYPE_FLOAT_VECTOR, 0, "NP_ParmNumVector", ""},
        {PRM_TYPE_ANIM_CURVE, 0, "", ""},
        {PRM_TYPE_STRING, 0, "NP_ParmString", ""},
        {PRM_TYPE_VAR_LIST, 0, "NP_VarList", ""},
        {PRM_TYPE_NAMED_VAR_LIST, 0, "NP_VarList", ""},
        {PRM_TYPE_STATIC_LIST, 0, "NP_StaticList", ""},
        {PRM_TYPE_STATIC_LIST, PRM_FLAG_COLOR_DROP, "NP_ColorDrop", ""},
        {PRM_TYPE_STATIC_LIST, PRM_FLAG_COLOR_DROP2, "NP_ColorDrop", ""},
        {PRM_TYPE_TREE, 0, "", "Need NP thingie for a Tree parm\n"},
        {PRM_TYPE_SHAPE, 0, "NP_Empty", ""},
        {PRM_TYPE_TRANSFORM, 0, "", "Need NP thingie for a Transform parm\n"},
        {PRM_TYPE_COLOR, 0, "", "Need NP thingie for a color parm\n"},
        {PRM_TYPE_SAMPLE_REMAP, 0, "NP_ParmSampleRemap", ""},
        {PRM_TYPE_BUTTON, 0, "NP_ParmCallback", ""},
        {PRM_TYPE_DISPLAY_STRING, 0, "NP_ParmDisplayString", ""},
    };
    for (const TypeRow &row : rows)
    {
        std::string printed;
        PRM_Decl decl(row.type, row.flags, PRM_Name("p"), PRM_UI_BY_TYPE);
        EXPECT_EQ(classFor(decl, &printed), row.className) << row.type;
        EXPECT_EQ(printed, row.printed) << row.type;
    }
    // A shape's widget builds no row.
    PRM_Decl shape(PRM_TYPE_SHAPE, 0, PRM_Name("s"), PRM_UI_BY_TYPE);
    std::unique_ptr<PRM_Base> parm(NPmakeParm(&shape));
    std::unique_ptr<NP_Base> widget(NP_ParmCreator::create(nullptr, parm.get(), nullptr));
    ASSERT_NE(dynamic_cast<NP_Empty *>(widget.get()), nullptr);
    // A widget can exist and still return null from createFeels, so a null row is not by itself a
    // sign of failure.
    EXPECT_EQ(widget->createFeels(0, nullptr, false, false), nullptr);
}

TEST_F(NPCreator, TypesWithoutAWidgetAreReportedAndSkipped)
{
    // A plug-in can declare such types: reported as an internal failure,
    // the parameter gets no widget, and the program goes on.
    for (int type : {int(PRM_TYPE_BINARY), int(PRM_TYPE_NONE), 40})
    {
        std::string printed;
        PRM_Decl decl(type, 0, PRM_Name("p"), PRM_UI_BY_TYPE);
        EXPECT_EQ(classFor(decl, &printed), "") << type;
        // Searched for in pieces rather than compared whole, since the message also holds a source
        // line number that moves with edits.
        EXPECT_NE(printed.find("should not have been reached:\n\tUnknown base type"),
                  std::string::npos)
            << printed;
        EXPECT_NE(printed.find("lib/NP/NP_ParmCreator, line "), std::string::npos) << printed;
    }
    // Widget codes without a class.
    for (int code : {18, 28, 40, 255})
    {
        std::string printed;
        PRM_Decl decl(PRM_TYPE_FLOAT, 0, PRM_Name("p"), code);
        EXPECT_EQ(classFor(decl, &printed), "") << code;
        // Here the whole text is compared: code 18 must print exactly "Unknown user type 18" and a
        // newline.
        EXPECT_EQ(printed, "Unknown user type " + std::to_string(code) + "\n");
    }
}

TEST_F(NPCreator, HiddenStopsOnlyTheDefaultChoice)
{
    // The widget code is a valid one, so the hidden flag alone prevents the widget; the same
    // declaration without the flag gives an NP_ParmNumber further down.
    PRM_Decl hidden(PRM_TYPE_FLOAT, PRM_FLAG_HIDDEN, PRM_Name("size"), PRM_UI_NUMBER);
    EXPECT_EQ(classFor(hidden), "");

    // A registered function decides first, also for a hidden declaration,
    // and only for its own node type and parameter.
    OP_Node *plate = makeNode("plate", "a");
    OP_Node *filter = makeNode("filter", "b");
    // The function is registered under the pair of node type and parameter name. It returns a new
    // widget that the caller of create() then owns.
    NP_ParmCreator::get()->registerCreator(
        "plate", "size", [](OP_Node *node, PRM_Base *parm, NP_State *state) -> NP_Base * {
            return new NP_Empty(node, parm, state);
        });
    std::unique_ptr<PRM_Base> parm(NPmakeParm(&hidden));
    std::unique_ptr<NP_Base> mine(NP_ParmCreator::create(plate, parm.get(), nullptr));
    ASSERT_NE(mine, nullptr);
    EXPECT_STREQ(mine->getClassName(), "NP_Empty");
    // The filter node has no function for "size", so the default choice applies and the hidden
    // flag stops it.
    EXPECT_EQ(NP_ParmCreator::create(filter, parm.get(), nullptr), nullptr);

    // A function that makes nothing is the answer too.
    NP_ParmCreator::get()->registerCreator(
        "plate", "size", [](OP_Node *, PRM_Base *, NP_State *) -> NP_Base * { return nullptr; });
    PRM_Decl shown(PRM_TYPE_FLOAT, 0, PRM_Name("size"), PRM_UI_NUMBER);
    std::unique_ptr<PRM_Base> shownParm(NPmakeParm(&shown));
    EXPECT_EQ(NP_ParmCreator::create(plate, shownParm.get(), nullptr), nullptr);
    // The same parameter on the other node does get a number widget, so the null above comes from
    // the function and not from the declaration.
    std::unique_ptr<NP_Base> other(NP_ParmCreator::create(filter, shownParm.get(), nullptr));
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->getClassName(), "NP_ParmNumber");
}

TEST_F(NPCreator, CallbacksOfEmbeddedPanelsGetNoWidget)
{
    PRM_Decl decl(PRM_TYPE_BUTTON, 0, PRM_Name("go"), PRM_UI_CALLBACK);
    NP_State state(myEnv.get());
    EXPECT_EQ(classFor(decl, nullptr, &state), "NP_ParmCallback");
    // Only this flag changes between the two calls, so it alone decides whether the callback gets
    // its widget.
    state.setEmbedded(true);
    EXPECT_EQ(classFor(decl, nullptr, &state), "");
}

TEST_F(NPCreator, StartInstallsTheHookAndTheEyeDropperColour)
{
    PRM_Decl decl(PRM_TYPE_FLOAT, 0, PRM_Name("p"), PRM_UI_NUMBER);
    std::unique_ptr<PRM_Base> parm(NPmakeParm(&decl));
    EXPECT_NE(NP_ParmCreator::getEyeDropperColor(), nullptr);
    // Goes through NP_Base::create instead of the creator itself, so a widget here shows that the
    // hook is installed.
    std::unique_ptr<NP_Base> widget(NP_Base::create(nullptr, parm.get(), nullptr));
    EXPECT_NE(widget, nullptr);
    // Stopping must clear the instance, the colour and the hook together. NP_Base::create then
    // returns null for the same parameter that gave a widget above.
    NP_ParmCreator::stopCreator();
    EXPECT_EQ(NP_ParmCreator::get(), nullptr);
    EXPECT_EQ(NP_ParmCreator::getEyeDropperColor(), nullptr);
    EXPECT_EQ(NP_Base::create(nullptr, parm.get(), nullptr), nullptr);
    // Has to stay last: it leaves the creator running again, as the test found it.
    EXPECT_TRUE(NP_ParmCreator::startCreator());
}

} // namespace
