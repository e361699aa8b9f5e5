// The colour widgets: the colour editor's shape by component count and
// its field range by image depth, picked and dropped colours as member
// requests in "color change", and the colour drop list's eye dropper.

#include "COP_TestNodes.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "NP_ColorDrop.h"
#include "NP_EyeDropper.h"
#include "NP_ParmColorEditor.h"
#include "NP_ParmCreator.h"
#include "NP_ParmEyeDropperMenu.h"
#include "NP_WidgetTestSupport.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UI_Color.h"
#include "UI_Event.h"
#include "UI_Vector.h"

#include <string>
#include <vector>

namespace {

// Declares the parameters that the test nodes are built from; the tests find their widgets by
// these names, so a renamed group makes the lookups fail. Each group defaults to 0.5, which the
// shape test reads back through the editor's vector.
PRM_DeclList
colorParms()
{
    PRM_DeclList parms;
    // Three, four and five components, each with its pick-mode member.
    parms.addColorGroup(0, 3, PRM_Name("rgb", "RGB"), PRM_DeclDefault(0.5f), PRM_DeclRange(),
                        PRM_UI_COLOR_EDITOR);
    parms.addColorGroup(0, 4, PRM_Name("rgba", "RGBA"), PRM_DeclDefault(0.5f),
                        PRM_DeclRange(), PRM_UI_COLOR_EDITOR);
    parms.addColorGroup(0, 5, PRM_Name("rgbao", "RGBAO"), PRM_DeclDefault(0.5f),
                        PRM_DeclRange(), PRM_UI_COLOR_EDITOR);
    parms.addColorGroup(PRM_FLAG_COLOR_DROP, 3, PRM_Name("tint", "Tint"),
                        PRM_DeclDefault(0.5f), PRM_DeclRange(), PRM_UI_BY_TYPE);
    // The tests reach this group's list as "grade_list", not "grade". That list carries
    // PRM_FLAG_MASTER_DELTA_LIST, which the "tint" list does not, and its first member is the
    // master.
    parms.addRGBAGroup(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE, 3, PRM_Name("grade", "Grade"),
                       PRM_DeclDefault(0.5f), PRM_DeclRange(), PRM_UI_BY_TYPE, PRM_UI_BY_TYPE,
                       PRM_FLAG_COLOR_DROP);
    return parms;
}

// Holds one node and at most one built widget at a time. SetUp makes the node, each test builds
// the widgets it needs on it, and sentValues() reads back what the widget sent to the recorder.
class NPColors : public NP_WidgetFixture
{
protected:
    void SetUp() override
    {
        NP_WidgetFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before a node is made.
        if (HasFatalFailure())
            return;
        node = makeTestNode(colorParms());
        ASSERT_NE(node, nullptr);
        // The 8-bit depth is what gives the editors of this node their field maximum of 255.
        node->setDesc(IM_ImgDesc(IM_Region(8, 8), IM_BitDepth::UINT8, 4));
    }
    void TearDown() override
    {
        // Destroyed before the base fixture tears down; left to the member's own destructor, the
        // widget would outlive that teardown.
        widget.reset();
        NP_WidgetFixture::TearDown();
    }
    // Each call replaces the held widget, so a pointer from an earlier call dangles afterwards.
    // The result is null when the widget is not a T, and its feels are then not created.
    template <class T> T *build(OP_Node *on, const char *name)
    {
        widget = widgetOf(on, name);
        auto *as = dynamic_cast<T *>(widget.get());
        if (as)
            as->createFeels(0, nullptr, false, false);
        return as;
    }
    // The floats of the recorded "setparm" requests, in order.
    std::vector<std::string> sentValues() const
    {
        std::vector<std::string> out;
        for (const COPUI_RequestRecorder::Entry &e : myRecorder.getEntries())
        {
            const size_t at = e.text.find("{float ");
            // The prefix "{float " is seven characters long. In "{float 0.1}" it starts at 0 and
            // the brace is at 10, so three characters are taken from position 7: "0.1". Entries
            // without the prefix, such as "beginbloc", are skipped.
            if (at != std::string::npos)
                out.push_back(e.text.substr(at + 7, e.text.find('}', at) - at - 7));
        }
        return out;
    }

    COP_TestSource *node = nullptr;
    std::unique_ptr<NP_Base> widget;
};

TEST_F(NPColors, TheEditorsShapeAndRange)
{
    struct Row
    {
        const char *name;
        int components;
        bool alpha, opacity;
    };
    // Alpha appears from four components on, opacity only with the fifth.
    const Row rows[] = {{"rgb", 3, false, false}, {"rgba", 4, true, false},
                        {"rgbao", 5, true, true}};
    for (const Row &row : rows)
    {
        auto *editor = build<NP_ParmColorEditor>(node, row.name);
        ASSERT_TRUE(editor && editor->getTopFeel() && editor->getEditor()) << row.name;
        EXPECT_EQ(editor->getNumComponents(), row.components);
        ASSERT_TRUE(editor->getVector());
        EXPECT_EQ(editor->getVector()->getSize(), row.components);
        EXPECT_FLOAT_EQ(editor->getVector()->getElement(0)->getFloat(), 0.5f);
        EXPECT_EQ(editor->hasAlpha(), row.alpha) << row.name;
        EXPECT_EQ(editor->hasOpacity(), row.opacity) << row.name;
        ASSERT_NE(editor->getEyeDropper(), nullptr);
        // The header's eye dropper reads its mode from the list's menu.
        EXPECT_NE(editor->getEyeDropper()->getMenu(), nullptr);
        EXPECT_FLOAT_EQ(editor->getComponentMaximum(), 255.0f);
        // Built again (a panel rebuilding its rows): the header's menu is
        // the new member widget's.
        ASSERT_NE(editor->createFeels(0, nullptr, false, false), nullptr);
        ASSERT_NE(editor->getEyeDropper(), nullptr);
        // The components are children 0 to n-1 and the pick-mode member follows them, so for
        // "rgba" the menu is child 4. The cast compares both as NP_Base pointers.
        EXPECT_EQ(static_cast<NP_Base *>(editor->getEyeDropper()->getMenu()),
                  editor->getChild(row.components));
    }
    // The fields run to the largest value of the image's depth.
    struct Depth
    {
        int depth;
        float maximum;
    };
    for (const Depth &d : {Depth{IM_BitDepth::UINT8, 255.0f}, Depth{IM_BitDepth::UINT16, 65535.0f},
                           Depth{IM_BitDepth::FLOAT32, 1.0f}})
    {
        COP_TestSource *deep = makeTestNode(colorParms(), "deep");
        ASSERT_NE(deep, nullptr);
        // The depth is set before the editor is built, so this covers the range at building time,
        // not a later change of depth.
        deep->setDesc(IM_ImgDesc(IM_Region(8, 8), d.depth, 4));
        auto *editor = build<NP_ParmColorEditor>(deep, "rgba");
        ASSERT_NE(editor, nullptr);
        EXPECT_FLOAT_EQ(editor->getComponentMaximum(), d.maximum) << d.depth;
    }
    // An unknown depth gets the same maximum as floating point, 1.0.
    EXPECT_FLOAT_EQ(NP_ParmColorEditor::maximumOfDepth(IM_BitDepth::UNKNOWN), 1.0f);
}

TEST_F(NPColors, PickedAndDroppedColoursGoToTheComponents)
{
    auto *editor = build<NP_ParmColorEditor>(node, "rgb");
    ASSERT_NE(editor, nullptr);
    UI_Color picked;
    // More components than the colour has: only its three members (never
    // the pick mode, the list's last member) receive them.
    picked.setComponents({0.1f, 0.2f, 0.3f, 0.4f, 0.6f});
    // The pass without live updates must come first, because the increment below is not undone
    // within the test.
    for (bool live : {false, true})
    {
        if (live)
            env->incrementViewerUpdates();
        startRecording();
        // One whole drag: start, move, release. Without live updates the first two send nothing;
        // with them each of the three sends its own block.
        for (int reason : {UI_VALUE_START, UI_VALUE_ACTIVE, UI_VALUE_CHANGED})
            editor->pickDone(picked.getAddress(), reason);
        const std::vector<std::string> one = {"beginbloc", "setparm", "setparm", "setparm",
                                              "endbloc"};
        std::vector<std::string> want;
        if (live)
        {
            // The whole live drag sits inside an outer block: 1 + 3 * 5 + 1 = 17 words, against 5
            // for the other pass.
            want.push_back("beginbloc");
            for (int i = 0; i < 3; ++i)
                want.insert(want.end(), one.begin(), one.end());
            want.push_back("endbloc");
        }
        else
        {
            want = one;  // only the final colour
        }
        EXPECT_EQ(words(), want) << texts();
        const std::vector<std::string> values = sentValues();
        // Stops the test before the iterator arithmetic below would step in front of the first
        // element.
        ASSERT_GE(values.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(values.end() - 3, values.end()),
                  (std::vector<std::string>{"0.1", "0.2", "0.3"}));
        // The final reason must close the drag completely: no open block, no value drag in the
        // state, and the button released.
        EXPECT_FALSE(editor->isDragOpen());
        EXPECT_FALSE(state->isValueDrag());
        EXPECT_FALSE(editor->getEyeDropper()->isPressed());
        stopRecording();
    }
    // Something else than a colour changes nothing but releases the button.
    editor->getEyeDropper()->setPressed(true);
    UI_Value notAColor(1.0f);
    startRecording();
    editor->pickDone(notAColor.getAddress(), UI_VALUE_CHANGED);
    EXPECT_TRUE(words().empty()) << texts();
    EXPECT_FALSE(editor->getEyeDropper()->isPressed());
    // A dropped colour value spreads over the components in one block.
    UI_Value dropped(std::vector<float>{0.7f, 0.8f, 0.9f, 1.0f});
    // Four values meet three components, so three "setparm" requests are expected and the fourth
    // value has no member to go to.
    editor->dropValue(&dropped);
    EXPECT_EQ(words(), (std::vector<std::string>{"beginbloc", "setparm", "setparm", "setparm",
                                                 "endbloc"}))
        << texts();
    stopRecording();
}

TEST_F(NPColors, AColourDropFillsItsMembers)
{
    struct Row
    {
        const char *name;
        std::vector<std::string> values;
    };
    // The grouped list leaves its first member (the master) untouched.
    const Row rows[] = {{"tint", {"0.1", "0.2", "0.3"}}, {"grade_list", {"0.1", "0.2", "0.3"}}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        auto *drop = build<NP_ColorDrop>(node, row.name);
        ASSERT_TRUE(drop && drop->getTopFeel());
        ASSERT_NE(drop->getEyeDropper(), nullptr);
        const bool grouped = (drop->getDecl()->getFlags() & PRM_FLAG_MASTER_DELTA_LIST) != 0;
        EXPECT_EQ(grouped, std::string(row.name) == "grade_list");
        UI_Color picked;
        // Six components for three channels, so the surplus has to be dropped here as well.
        picked.setComponents({0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f});
        startRecording();
        drop->pickDone(picked.getAddress(), UI_VALUE_CHANGED);
        // One "setparm" for each expected value. A request to the master of the grouped list would
        // make a fourth and fail the comparison.
        std::vector<std::string> want = {"beginbloc"};
        want.insert(want.end(), row.values.size(), "setparm");
        want.push_back("endbloc");
        EXPECT_EQ(words(), want) << texts();
        EXPECT_EQ(sentValues(), row.values) << texts();
        if (grouped)
        {
            // Sent to the channels, not to the master.
            const PRM_Base *master = node->findParm("grade_list")
                                         ? dynamic_cast<PRM_List *>(node->findParm("grade_list"))
                                               ->getParm(0)
                                         : nullptr;
            ASSERT_NE(master, nullptr);
            // The master still has its widget as child 0, so code that walks the children of a
            // grouped list must start at 1 to reach the channels.
            EXPECT_EQ(drop->getChild(0)->getParm(), master);
        }
        stopRecording();
    }
}

} // namespace
