// The gradient editor on a node's gradient parameter, in-process under X:
// presses and drags on the ramp at known pixels, drops of colours, the
// colour editor of the selected key, and the requests that reach the node.

#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_WidgetTestSupport.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "FC_AnimCurve.h"
#include "FC_Curve.h"
#include "GE_ColorEditor.h"
#include "GE_Editor.h"
#include "GE_Gradient.h"
#include "GE_State.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "PRM_AnimCurve.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "LO_Attributes.h"
#include "LO_Look.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ColorEditor.h"
#include "SI_TestSupport.h"
#include "UI_Action.h"
#include "UI_Value.h"
#include "UI_Vector.h"
#include "UT_PopupHelpMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Holds one node with a four-component gradient parameter, an editor on it and a recorder of the
// requests sent. A test loads the parameter with keys(), calls the ramp's event methods directly
// with events from at(), then compares positions() and sent() with what it expects.
class GEEditor : public COPUI_WidgetFixture
{
protected:
    // A ramp of 109 pixels: 100 steps between the borders, so that a
    // position p lies at x = 4 + 100 p and the tolerance T is 7 / 100.
    static constexpr int W = 109;

    void SetUp() override
    {
        COPUI_WidgetFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for before anything is built on it.
        if (HasFatalFailure())
            return;
        PRM_DeclList parms;
        parms.addGradient(PRM_FLAG_ANIMATE, 4, PRM_Name("ramp", "Ramp"));
        // The type has to be in the table before makeNode can ask for it by name.
        COP_Table::get()->add(new OP_Creator(
            &COPmakeTestNode<COP_TestSource>,
            new OP_Operator("gradtest", "Gradtest", &parms, nullptr, "", 0, 2, 1, 1, 0), nullptr));
        node = makeNode("gradtest", "g");
        ASSERT_NE(node, nullptr);
        env = std::make_unique<COPUI_Environment>(nullptr);
        editor = std::make_unique<GE_Editor>(env.get());
        state = editor->getState();
        ramp()->setGeometry(0, 0, W, 60);
        // Installed last, so that requests sent while the editor is being built would not be
        // counted.
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so the pointer to it must be withdrawn before
        // the fixture goes. A test that stopped in the middle of a drag may have left a grab,
        // which is released while the editor still exists. The editor goes before the environment
        // it was given.
        COPUI_Request::setRecorder(nullptr);
        if (UI_Feel *grab = UI_Feel::getGrabFeel())
            grab->setGrab(false);
        editor.reset();
        env.reset();
        COPUI_WidgetFixture::TearDown();
    }
    GE_Gradient *ramp() { return editor->getGradient(); }
    PRM_AnimCurve *parm() { return node->getParmAnimCurve("ramp"); }

    // The gradient's keys at the positions, grey levels equal to the
    // position, on the parameter; the editor reads it.
    void keys(const std::vector<float> &positions)
    {
        FC_Curve curve(UT_Value::FLOATVEC);
        for (float p : positions)
        {
            UT_Value v;
            // Three equal components make the grey; the fourth is 1 at every position, which the
            // colour checks rely on.
            v.setFloatVector(std::vector<float>{p, p, p, 1});
            // A key's position on the ramp is its time on the curve, in frames: position 0.5 is
            // frame 0.5.
            curve.setKey(v, UT_Frame(p), 0);
        }
        FC_AnimCurve channel(4);
        ASSERT_TRUE(channel.setCurve(0, curve));
        parm()->setCurve(channel, true, false);
        state->setParm(node, parm());
        // The last argument of setCurve is false here, but true in the test of node changes. The
        // explicit reload makes the state read the new keys at once, without a dispatch.
        state->reload();
    }
    // Reads the state's gradient, not the parameter's, so it shows what the editor holds. The
    // result is empty when the state has no gradient.
    std::vector<float> positions()
    {
        std::vector<float> out;
        const FC_Curve *g = state->getGradient();
        for (unsigned i = 0; g && i < g->getNumKeys(); ++i)
            out.push_back(float(g->getKey(i).getTime()));
        return out;
    }
    RE_Event at(int type, float position)
    {
        // Adding 0.5 rounds to the nearest pixel: 0.52 gives x = 56. Positions outside 0 to 1 are
        // allowed and land beyond the ramp, as 1.3 gives x = 134 on a width of 109.
        return RE_Event(MSG_Address(), type, nullptr, 0, int(4 + position * 100 + 0.5f), 30);
    }
    int sent() const
    {
        int n = 0;
        // rfind with position 0 matches at the start of the text only, and the comparison adds 1
        // or 0. Bloc requests are therefore not counted.
        for (const auto &e : recorder.getEntries())
            n += e.text.rfind("op_action setparmanimcurve", 0) == 0;
        return n;
    }
    bool editorEnabled() { return editor->getColorEditor()->getEditor()->isEnabled(); }

    OP_Node *node = nullptr;
    std::unique_ptr<COPUI_Environment> env;
    std::unique_ptr<GE_Editor> editor;
    GE_State *state = nullptr;
    COPUI_RequestRecorder recorder;
};

} // namespace

TEST_F(GEEditor, StartAddsTheRampHelpAndTheStateReadsTheParameter)
{
    ASSERT_TRUE(GE_Editor::start());
    const UT_PopupHelpEntry *help = UT_PopupHelpMgr::get()->find("gradient_view");
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help->text, "<Left> Select\n<Middle> Pan and scroll");
    GE_Editor::stop();

    keys({0, 0.5f, 1});
    EXPECT_EQ(positions(), (std::vector<float>{0, 0.5f, 1}));
    // By the scale above, (54 - 4) / 100 = 0.5, 7 / 100 = 0.07 and 4 + 100 * 0.25 = 29.
    EXPECT_FLOAT_EQ(ramp()->positionAt(54), 0.5f);
    EXPECT_FLOAT_EQ(ramp()->getTolerance(), 0.07f);
    EXPECT_EQ(ramp()->markerX(0.25f), 29);
    EXPECT_EQ(ramp()->getDrawCurve().getCurve()->getNumKeys(), 3u) << "the ramp follows";
    EXPECT_FALSE(editorEnabled());
}

TEST_F(GEEditor, PressSelectsTheRunWithinTheToleranceOrNothing)
{
    keys({0.2f, 0.5f, 0.55f, 0.9f});
    // The tolerance of 0.07 reaches from 0.45 to 0.59, which takes in the keys at 0.5 and 0.55,
    // numbers 1 and 2.
    RE_Event press = at(RE_Event::LEFT_PRESS, 0.52f);
    ramp()->leftPress(press);
    ramp()->leftRelease(press);
    EXPECT_EQ(state->getFirst(), 1);
    EXPECT_EQ(state->getLast(), 2);
    EXPECT_FALSE(editorEnabled()) << "two keys: no colour to edit";

    RE_Event one = at(RE_Event::LEFT_PRESS, 0.88f);
    ramp()->leftPress(one);
    ramp()->leftRelease(one);
    EXPECT_EQ(state->getFirst(), 3);
    EXPECT_TRUE(editorEnabled());
    UI_Vector *vector = editor->getColorEditor()->getVector();
    EXPECT_FLOAT_EQ(vector->getElement(0)->getFloat(), 0.9f) << "the key's colour is shown";
    EXPECT_FLOAT_EQ(vector->getElement(3)->getFloat(), 1.0f);

    RE_Event none = at(RE_Event::LEFT_PRESS, 0.7f);
    ramp()->leftPress(none);
    ramp()->leftRelease(none);
    // An empty selection has first and last both equal to the number of keys, here 4.
    EXPECT_EQ(state->getFirst(), 4);
    EXPECT_EQ(state->getLast(), 4);
    EXPECT_FALSE(editorEnabled());
}

TEST_F(GEEditor, DragsStopTBeforeANeighbourAndInsideTheRamp)
{
    struct Case
    {
        float press, to;
        std::vector<float> want;
    };
    const Case cases[] = {
        {0.5f, 0.85f, {0.2f, 0.83f, 0.9f}},  // T = 0.07 before 0.9
        {0.9f, 1.3f, {0.2f, 0.5f, 1.0f}},    // at most 1
        {0.2f, -0.4f, {0.0f, 0.5f, 0.9f}},   // at least 0
        {0.5f, 0.1f, {0.2f, 0.27f, 0.9f}},   // T after 0.2
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.press << " -> " << c.to);
        // Each case starts from fresh keys and an empty record, because the drag before it moved a
        // key and sent a request.
        keys({0.2f, 0.5f, 0.9f});
        recorder.clear();
        RE_Event press = at(RE_Event::LEFT_PRESS, c.press);
        ramp()->leftPress(press);
        RE_Event drag = at(RE_Event::MOTION, c.to);
        ramp()->leftDrag(drag);
        EXPECT_EQ(sent(), 0) << "live update is off";
        // The release comes at the point last dragged to, so it moves nothing further; it is what
        // sends the single request.
        ramp()->leftRelease(drag);
        const std::vector<float> got = positions();
        ASSERT_EQ(got.size(), c.want.size());
        // The limits come from float sums such as 0.9 - 0.07, so the positions are compared with a
        // margin.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-4f) << i;
        EXPECT_EQ(sent(), 1);
    }
}

TEST_F(GEEditor, ADropWithinTheToleranceRecoloursAndOneFarAddsAKey)
{
    keys({0.2f, 0.9f});
    UI_Value red(UT_Value::FLOATVEC);
    red.setFloatVector(std::vector<float>{1, 0, 0});
    RE_Event near = at(RE_Event::LEFT_RELEASE, 0.25f);
    // 0.25 is 0.05 from the key at 0.2, inside the tolerance, so that key takes the colour and
    // keeps its position. The red has three components; alpha is still 1 afterwards.
    ramp()->dropped(red.getAddress(), near);
    EXPECT_EQ(positions(), (std::vector<float>{0.2f, 0.9f}));
    float color[4];
    ASSERT_TRUE(state->getKeyColor(0, color));
    EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(state->getFirst(), 0);

    UI_Value grey(UT_Value::FLOAT);
    grey.setFloat(0.5f);
    RE_Event far = at(RE_Event::LEFT_RELEASE, 0.6f);
    // 0.6 is 0.3 away from the nearest key, so a key is added between the two, becomes number 1
    // and is selected. A single number fills red, green and blue, with alpha 1.
    ramp()->dropped(grey.getAddress(), far);
    ASSERT_EQ(positions().size(), 3u);
    EXPECT_NEAR(positions()[1], 0.6f, 1e-4f);
    ASSERT_TRUE(state->getKeyColor(1, color));
    EXPECT_EQ(std::vector<float>(color, color + 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(state->getFirst(), 1);
    EXPECT_EQ(sent(), 2);

    // A value without components adds nothing.
    UI_Value text("red");
    ramp()->dropped(text.getAddress(), far);
    EXPECT_EQ(sent(), 2);
}

TEST_F(GEEditor, DeletingEveryKeyKeepsOne)
{
    struct Case
    {
        int first, last;
        std::vector<float> want;
    };
    const Case cases[] = {
        {0, 2, {0.9f}},
        {1, 1, {0.2f, 0.9f}},
        {3, 3, {0.2f, 0.5f, 0.9f}},  // empty selection
    };
    for (const Case &c : cases)
    {
        keys({0.2f, 0.5f, 0.9f});
        recorder.clear();
        state->setSelection(c.first, c.last);
        UI_Action del(MSG_Address(), UI_Action::DELETE);
        // The reply to the message is the caller's to delete; deleting null would do nothing.
        delete ramp()->handleMessage(&del);
        EXPECT_EQ(positions(), c.want) << c.first << ".." << c.last;
        // Deleting all three keys spares the last one, at 0.9, and still sends a request. With the
        // empty selection nothing changes and nothing is sent.
        EXPECT_EQ(sent(), c.want.size() < 3 ? 1 : 0);
    }
    keys({0.4f});
    state->setSelection(0, 0);
    state->deleteSelectedKeys();
    EXPECT_EQ(positions(), (std::vector<float>{0.4f})) << "the last key stays";
}

TEST_F(GEEditor, ColourSlidersSendOnceAtTheEndWithoutLiveUpdate)
{
    keys({0.2f, 0.9f});
    state->setSelection(1, 1);
    // The colour editor is expected to take up the selected key after this notice, so it comes
    // before the check that the editor is enabled.
    state->notifyChanged();
    ASSERT_TRUE(editorEnabled());
    UI_Vector *vector = editor->getColorEditor()->getVector();
    UI_Object source;
    recorder.clear();
    const float reds[] = {0.8f, 0.6f, 0.4f, 0.3f};
    // The reason passed with each change decides when to send: without live update, the request
    // goes out with the 1 that ends the row, not with the 3 or the 2s.
    const int reasons[] = {3, 2, 2, 1};
    for (int i = 0; i < 4; ++i)
    {
        // As the red slider announces its element.
        vector->getElement(0)->setFloat(reds[i]);
        vector->getElement(0)->changed(&source, reasons[i]);
        SIdispatch();
        float color[4];
        ASSERT_TRUE(state->getKeyColor(1, color));
        EXPECT_FLOAT_EQ(color[0], reds[i]) << "the ramp follows at once";
        EXPECT_EQ(sent(), i == 3 ? 1 : 0) << "step " << i;
    }
    // One entry of any kind: without live update no bloc requests surround the change either.
    EXPECT_TRUE(recorder.getEntries().size() == 1u) << recorder.texts();

    // With a viewer updating live, every step goes inside one bloc.
    env->incrementViewerUpdates();
    recorder.clear();
    for (int i = 0; i < 4; ++i)
    {
        vector->getElement(0)->setFloat(reds[i]);
        vector->getElement(0)->changed(&source, reasons[i]);
        SIdispatch();
    }
    EXPECT_EQ(sent(), 4);
    // Four curve requests plus the opening and the closing of the bloc make at least six.
    ASSERT_GE(recorder.getEntries().size(), 6u);
    EXPECT_EQ(recorder.getEntries().front().text.rfind("op_action beginbloc", 0), 0u)
        << recorder.texts();
    EXPECT_EQ(recorder.getEntries().back().text.rfind("op_action endbloc", 0), 0u);
    // The depth is back at 0, so the series has closed the bloc it opened.
    EXPECT_EQ(state->getDragDepth(), 0);
    env->decrementViewerUpdates();
}

TEST_F(GEEditor, NodeChangesReloadUnlessABlocIsOpen)
{
    keys({0.2f, 0.9f});
    COPUI_Request::setRecorder(nullptr);
    state->beginChange();
    keys({0.2f, 0.9f});
    FC_Curve curve(UT_Value::FLOATVEC);
    UT_Value v;
    v.setFloatVector(std::vector<float>{0, 0, 0, 1});
    curve.setKey(v, UT_Frame(0.5f), 0);
    FC_AnimCurve channel(4);
    ASSERT_TRUE(channel.setCurve(0, curve));
    // This curve has one key where the state holds two, so the count of keys tells whether the
    // state has reloaded.
    parm()->setCurve(channel, true, true);
    SIdispatch();
    EXPECT_EQ(positions().size(), 2u) << "a bloc is open";
    state->endChange();
    // The curve is set again because the first notice was passed over while the bloc was open; the
    // test does not count on endChange to catch up.
    parm()->setCurve(channel, true, true);
    SIdispatch();
    EXPECT_EQ(positions(), (std::vector<float>{0.5f}));
}

// The ramp as drawn: the gradient above the bottom strip, one triangle per
// key in the strip at its position, the selected key's lighter.
TEST_F(GEEditor, TheRampDrawsAMarkerPerKeyTheSelectedOneLighter)
{
    keys({0.2f, 0.5f, 0.9f});
    state->setSelection(1, 1);
    state->notifyChanged();
    TEST_Owner painter;
    TEST_TopWindow target(painter.address(), 0, 0, W, 60);
    target.open(nullptr);
    ASSERT_NE(target.getXWindow(), 0u);
    ramp()->setOpen(true);
    RE_Render *r = RE_Render::get();
    ASSERT_TRUE(r->begin(&target, RE_Rect(), false));
    // Black underneath gives a known value to pixels that the ramp leaves undrawn.
    r->setColor(UT_Color(UT_Color::RGB, 0, 0, 0));
    r->fillRectI(0, 0, W, 60);
    ramp()->draw(*r);
    const LO_Attributes *attributes = ramp()->getLook()->getAttributes();
    ASSERT_NE(attributes, nullptr);
    UT_Color light = attributes->getForeground();
    RE_brightenColor(light);
    const unsigned long marker = r->colorToPixel(attributes->getForeground());
    const unsigned long selected = r->colorToPixel(light);
    const unsigned long strip = r->colorToPixel(attributes->getBackground());
    r->end();
    // If both colours came out as the same pixel value, the checks below could not tell the
    // selected marker from the others.
    ASSERT_NE(marker, selected);
    const std::vector<unsigned long> p =
        readBack(RE_Server::get()->getDisplay(), target.getBackPixmap(), W, 60);
    ASSERT_EQ(p.size(), size_t(W) * 60);
    // Hides the fixture's at() within this test; pixels are stored row by row from the top.
    auto at = [&](int x, int y) { return p[size_t(y) * W + size_t(x)]; };
    // Keys at 0.2, 0.5 and 0.9: x = 4 + 100 p.
    EXPECT_EQ(at(24, 58), marker);
    EXPECT_EQ(at(54, 58), selected);
    EXPECT_EQ(at(94, 58), marker);
    // The strip is rows 50 to 59. A marker narrows upwards: in row 53 its centre x = 54 is
    // covered, but x = 50, four pixels to the side, is not.
    EXPECT_EQ(at(54, 53), selected) << "towards the apex";
    EXPECT_EQ(at(50, 53), strip) << "beside the narrow top";
    EXPECT_EQ(at(54, 50), strip) << "the strip's top row";
    EXPECT_NE(at(54, 49), strip) << "the ramp's last row";
    EXPECT_EQ(at(40, 58), strip) << "between markers";
    EXPECT_EQ(at(1, 20), strip) << "the side border";
    EXPECT_NE(at(54, 20), strip) << "the ramp";
    // Closed here because the target window is local to the test and is gone before TearDown runs.
    ramp()->setOpen(false);
}
