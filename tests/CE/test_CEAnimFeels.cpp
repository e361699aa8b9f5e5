// The key-time feels of curve-valued and shape parameters and the feel of
// a curve-valued parameter shown at the current frame, in the curve canvas,
// in-process: pointer events with the pick values of the curve look, and
// what reaches the node through the request recorder.

#include "CE_AnimCurve.h"
#include "CE_AnimFeel.h"
#include "CE_CanvasFixture.h"
#include "CE_CurveTypes.h"
#include "CE_Dock.h"
#include "CE_ShapeFeel.h"
#include "CE_TestSupport.h"
#include "COP_Network.h"
#include "FC_AnimCurve.h"
#include "FC_Shape.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PRM_AnimCurve.h"
#include "PRM_Shape.h"
#include "UI_Action.h"
#include "UI_ActionSelectMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A curve of points (x, y) with linear segments.
FC_Curve
pointCurve(const std::vector<std::pair<float, float>> &points)
{
    FC_Curve curve(UT_Value::FLOAT);
    for (const auto &p : points)
        curve.setKey(UT_Value(p.second), UT_Frame(p.first), 0);
    return curve;
}

class CEAnimFeels : public CE_CanvasFixture<CE_DrawFixture>
{
protected:
    void SetUp() override
    {
        CE_CanvasFixture<CE_DrawFixture>::SetUp();
        if (HasFatalFailure())
            return;
        CEaddCurveTypes();
        node = top->createChild("curvy", "curvy1");
        ASSERT_NE(node, nullptr);
        // Frames 0..100 across and up: key times sit on the diagonal.
        state->getViewport().setTimeRange(0.0f, 100.0f);
        state->getViewport().setValueRange(100.0f, 0.0f);
    }

    static int key(int index) { return CE_CurveLook::pickValue(CE_CurveLook::PICK_KEY, index); }

    PRM_AnimCurve *red() { return node->getParmAnimCurve("lut.red"); }

    // lut.red animated: keys at the frames, each holding the curve
    // (0, 0) (1, 1 - 0.1 * i).
    void animateRed(const std::vector<float> &frames)
    {
        FC_AnimCurve curve(*red()->getCurve());
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const unsigned k = curve.insertKey(UT_Frame(frames[i]), 0);
            ASSERT_TRUE(curve.setCurve(k, pointCurve({{0, 0}, {1, 1 - 0.1f * float(i)}})));
        }
        red()->setCurve(curve, true, false);
    }

    template <class Feel>
    Feel *showKeyFeel(PRM_Base *parm)
    {
        auto *feel = new Feel(state.get(), 0);
        feel->setParm(node, parm->getId().getValue());
        canvas->addCurve(feel, node, MSG_Address(parm->getId().getValue()));
        state->addCurve(feel);
        return feel;
    }

    CE_AnimCurve *showAnimCurve()
    {
        auto *feel = new CE_AnimCurve(env.get(), state.get(), 0);
        feel->setParm(node, red()->getId().getValue());
        canvas->addCurve(feel, node, MSG_Address(red()->getId().getValue()));
        state->addCurve(feel);
        return feel;
    }

    // The requests of the sub-type word sent to the node.
    int posts(const char *word)
    {
        int n = 0;
        for (const auto &e : recorder.getEntries())
            if (e.target == node->getAddress() &&
                e.text.rfind(std::string("op_action ") + word + " ", 0) == 0)
                ++n;
        return n;
    }

    std::vector<float> times(const CE_AbsCurve *feel)
    {
        std::vector<float> out;
        for (int i = 0; i < feel->getNumKeys(); ++i)
        {
            float t, v;
            feel->getKey(i, t, v);
            EXPECT_EQ(t, v) << "key " << i << " lies on the diagonal";
            out.push_back(t);
        }
        return out;
    }

    template <class Feel>
    void drag(Feel *feel, float f0, float v0, float f1, float v1, int pick)
    {
        RE_Event press = event(RE_Event::LEFT_PRESS, f0, v0, 0, pick);
        feel->leftPress(press);
        RE_Event step = event(RE_Event::MOTION, f1, v1, 0, pick);
        feel->leftDrag(step);
        RE_Event release = event(RE_Event::LEFT_RELEASE, f1, v1, 0, pick);
        feel->leftRelease(release);
    }

    void setFrame(float frame) { project->setCurrentSample(UT_Frame(frame)); }

    OP_Node *node = nullptr;
};

} // namespace

TEST_F(CEAnimFeels, AnimFeelMovesOnlyKeyTimesInWholeFramesAndSendsAtEveryRelease)
{
    animateRed({10, 30, 50});
    CE_AnimFeel *feel = showKeyFeel<CE_AnimFeel>(red());
    EXPECT_EQ(times(feel), (std::vector<float>{10, 30, 50}));
    EXPECT_FALSE(feel->hasKeyValues());
    float v = -1;
    ASSERT_TRUE(feel->evaluate(5, v));
    EXPECT_EQ(v, 10.0f) << "clamped to the first key";
    ASSERT_TRUE(feel->evaluate(40, v));
    EXPECT_EQ(v, 40.0f);

    // A drag up and across by 6.8 frames: the key moves 7 frames in time
    // only, and stays on the diagonal.
    drag(feel, 30, 30, 36.8f, 60, key(1));
    EXPECT_EQ(times(feel), (std::vector<float>{10, 37, 50}));
    EXPECT_EQ(posts("setparmanimcurve"), 1);
    // The keys hold the same curves as before: only times moved.
    std::unique_ptr<FC_Curve> held(feel->getCurve().buildCurve(feel->getCurve().getKey(1).getValue()));
    ASSERT_NE(held, nullptr);
    EXPECT_FLOAT_EQ(held->getKey(1).getValue().getFloat(), 0.9f);

    // Never past a neighbour.
    drag(feel, 37, 37, 80, 80, key(1));
    EXPECT_EQ(times(feel), (std::vector<float>{10, 50, 50}));

    // A press and release at one point still sends.
    recorder.clear();
    RE_Event press = event(RE_Event::LEFT_PRESS, 10, 10, 0, key(0));
    feel->leftPress(press);
    feel->leftRelease(press);
    EXPECT_EQ(posts("setparmanimcurve"), 1);

    // setKey changes only the time, clamped between the neighbours.
    recorder.clear();
    feel->setKey(0, 4.0f, 99.0f);
    EXPECT_EQ(times(feel), (std::vector<float>{4, 50, 50}));
    EXPECT_EQ(posts("setparmanimcurve"), 1);
}

TEST_F(CEAnimFeels, AnimFeelCtrlInsertsTheCurveOfTheFrameAndCopyPasteCutDoNothing)
{
    animateRed({10, 30});
    CE_AnimFeel *feel = showKeyFeel<CE_AnimFeel>(red());
    RE_Event press = event(RE_Event::LEFT_PRESS, 19.6f, 0, RE_Event::CTRL_KEY);
    feel->leftPress(press);
    feel->leftRelease(press);
    ASSERT_EQ(times(feel), (std::vector<float>{10, 20, 30}));
    EXPECT_TRUE(feel->isKeySelected(1));
    std::unique_ptr<FC_Curve> mid(feel->getCurve().buildCurve(feel->getCurve().getKey(1).getValue()));
    ASSERT_NE(mid, nullptr);
    EXPECT_NEAR(mid->getKey(1).getValue().getFloat(), 0.95f, 1e-5f) << "halfway between the keys";

    const std::string before = [&] {
        UT_CharString text;
        feel->getCurveText(text);
        return std::string(text.buffer() ? text.buffer() : "");
    }();
    recorder.clear();
    state->setCopiedCurve(mid.get());
    for (int code : {UI_Action::COPY, UI_Action::PASTE, UI_Action::CUT})
    {
        UI_Action action(MSG_Address(), code);
        EXPECT_EQ(feel->handleMessage(&action), nullptr);
    }
    UT_CharString after;
    feel->getCurveText(after);
    EXPECT_EQ(before, after.buffer() ? after.buffer() : "");
    EXPECT_TRUE(recorder.getEntries().empty());
    ASSERT_NE(state->getCopiedCurve(), nullptr);
    EXPECT_TRUE(*state->getCopiedCurve() == *mid) << "copy did not replace the copied curve";

    // A segment conversion from the menu's action changes the animated
    // curve's own segment and sends.
    UI_ActionSelectMenu menu(UI_Action::SELECT_MENU);
    menu.setName("ease");
    feel->handleMessage(&menu);
    EXPECT_EQ(posts("setparmanimcurve"), 1);
}

TEST_F(CEAnimFeels, ShapeFeelDragsInWholeFramesBetweenNeighboursAndSendsSetShape)
{
    PRM_Shape *outline = node->getParmShape("outline");
    ASSERT_NE(outline, nullptr);
    outline->setShape(CEshapeWithKeys({10, 20, 40}), false);
    CE_ShapeFeel *feel = showKeyFeel<CE_ShapeFeel>(outline);
    EXPECT_STREQ(feel->getCurveName(), "outline");
    EXPECT_EQ(times(feel), (std::vector<float>{10, 20, 40}));

    struct Case
    {
        float from, to;
        std::vector<float> want;
    };
    const Case cases[] = {
        {20, 26.6f, {10, 27, 40}},  // rounded to a whole frame
        {27, 55, {10, 40, 40}},     // stopped at the right neighbour
        {40, 2, {10, 10, 40}},      // key 1 stops at key 0
    };
    int sent = 0;
    for (const Case &c : cases)
    {
        drag(feel, c.from, c.from, c.to, 3, key(1));
        EXPECT_EQ(times(feel), c.want) << c.from << " -> " << c.to;
        EXPECT_EQ(posts("setshape"), ++sent);
        const FC_Shape &shape = feel->getCurve();
        EXPECT_FLOAT_EQ(shape.getKey(1).getValue()[0].getFloatElement(0), 20.0f)
            << "the key keeps its shape";
    }
    EXPECT_EQ(posts("setparmanimcurve"), 0);

    // Copy, paste and cut are taken and change nothing.
    recorder.clear();
    const FC_Shape before = feel->getCurve();
    for (int code : {UI_Action::COPY, UI_Action::PASTE, UI_Action::CUT})
    {
        UI_Action action(MSG_Address(), code);
        feel->handleMessage(&action);
    }
    EXPECT_TRUE(feel->getCurve() == before);
    EXPECT_TRUE(recorder.getEntries().empty());
}

TEST_F(CEAnimFeels, KeyTimeMenusDisableConversionsOnOneKey)
{
    ASSERT_TRUE(CE_Dock::start());
    canvas->setOpen(true);
    PRM_Shape *outline = node->getParmShape("outline");
    outline->setShape(CEshapeWithKeys({50}), false);
    CE_ShapeFeel *feel = showKeyFeel<CE_ShapeFeel>(outline);
    int x, y;
    state->getViewport().toPixel(70, 70, x, y);
    RE_Event right = at(RE_Event::RIGHT_PRESS, x, y);
    feel->rightPress(right);
    ASSERT_NE(feel->getSegmentMenu(), nullptr) << "a one-key shape still opens the menu";
    for (const char *label : {"Bezier", "Constant", "Cubic", "Ease", "Ease in", "Ease out",
                              "Linear", "Quintic"})
        EXPECT_FALSE(feel->isMenuEntryEnabled(label)) << label;
    RE_Event up = at(RE_Event::RIGHT_RELEASE, x, y);
    feel->rightRelease(up);

    // The rules by key count and copied curve, every row.
    for (int row = 0; row < CE_KeyTimeFeel::theMenuSize; ++row)
    {
        const char *label = CE_KeyTimeFeel::theMenu[row].label;
        if (!label)
            continue;
        const bool conversion = CE_KeyTimeFeel::theMenu[row].kind != 0;
        const bool paste = std::string(label) == "Paste";
        for (int keys : {1, 2})
            for (bool copied : {false, true})
                EXPECT_EQ(CE_KeyTimeFeel::isMenuRowEnabled(row, keys, copied),
                          conversion ? keys > 1 : paste ? copied : true)
                    << label << " keys " << keys << " copied " << copied;
        EXPECT_NE(std::string(label), "Expression");
    }
    CE_Dock::stop();
}

TEST_F(CEAnimFeels, AnimCurvePointsMoveExactlyAndOneDragSendsOnceAtRelease)
{
    state->setParmMode(false);
    state->getViewport().setTimeRange(-0.1f, 1.1f);
    state->getViewport().setValueRange(1.1f, -0.1f);
    animateRed({1, 20});
    setFrame(1);
    CE_AnimCurve *feel = showAnimCurve();
    ASSERT_EQ(feel->getNumKeys(), 2);
    float t, v;
    feel->getKey(1, t, v);
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_FLOAT_EQ(v, 1.0f) << "the curve of the key at frame 1";

    // Press point 1 and drag it in three steps: one send, at the release.
    RE_Event press = event(RE_Event::LEFT_PRESS, 1.0f, 1.0f, 0, key(1));
    feel->leftPress(press);
    for (float f : {0.9f, 0.8f, 0.73f})
    {
        RE_Event step = event(RE_Event::MOTION, f, 0.61f, 0, key(1));
        feel->leftDrag(step);
        EXPECT_EQ(posts("setparmanimcurve"), 0);
    }
    EXPECT_EQ(feel->getChangeDepth(), 1);
    RE_Event release = event(RE_Event::LEFT_RELEASE, 0.73f, 0.61f, 0, key(1));
    feel->leftRelease(release);
    EXPECT_EQ(posts("setparmanimcurve"), 1);
    EXPECT_EQ(feel->getChangeDepth(), 0);
    // The exact offset of the pointer in curve space, not a whole frame.
    float f0, v0, f1, v1;
    state->getViewport().fromPixel(press.getX(), press.getY(), f0, v0);
    state->getViewport().fromPixel(release.getX(), release.getY(), f1, v1);
    feel->getKey(1, t, v);
    EXPECT_FLOAT_EQ(t, 1.0f + (f1 - f0));
    EXPECT_FLOAT_EQ(v, 1.0f + (v1 - v0));
    EXPECT_NE(t, std::floor(t));
    // Stored as the key at frame 1.
    std::unique_ptr<FC_Curve> stored(
        feel->getAnimCurve().buildCurve(feel->getAnimCurve().getKey(0).getValue()));
    ASSERT_NE(stored, nullptr);
    EXPECT_FLOAT_EQ(float(stored->getKey(1).getTime()), t);

    // A press on a handle and a release at the same point still sends.
    recorder.clear();
    RE_Event handle =
        event(RE_Event::LEFT_PRESS, 0.5f, 0.5f, 0,
              CE_CurveLook::pickValue(CE_CurveLook::PICK_OUT_HANDLE, 0));
    feel->leftPress(handle);
    feel->leftRelease(handle);
    EXPECT_EQ(posts("setparmanimcurve"), 1);
    EXPECT_EQ(feel->getChangeDepth(), 0);

    // A key press without a move sends nothing.
    recorder.clear();
    RE_Event still = event(RE_Event::LEFT_PRESS, 0, 0, 0, key(0));
    feel->leftPress(still);
    feel->leftRelease(still);
    EXPECT_TRUE(recorder.getEntries().empty());
}

TEST_F(CEAnimFeels, AnimCurveFollowsTheCurrentFrameKeepingTheSelection)
{
    state->setParmMode(false);
    animateRed({1, 21});
    setFrame(1);
    CE_AnimCurve *feel = showAnimCurve();
    const int built = feel->getBuildCount();
    feel->selectKey(1, true);
    setFrame(11);
    PJ_Notify notice(project->getAddress(), PJ_Notify::CURRENT_SAMPLE_CHANGED);
    feel->handleMessage(&notice);
    EXPECT_EQ(feel->getBuildCount(), built + 1);
    float t, v;
    feel->getKey(1, t, v);
    EXPECT_NEAR(v, 0.95f, 1e-5f) << "halfway between the keys' curves";
    EXPECT_TRUE(feel->isKeySelected(1));
    EXPECT_FALSE(feel->isKeySelected(0));
    EXPECT_TRUE(recorder.getEntries().empty());
}

// What storing the shown curve at the current frame does to the animated
// curve, by whether it has keys and whether auto-key is on.
TEST_F(CEAnimFeels, AutoKeyStoreTable)
{
    struct Case
    {
        bool keyed, autoKey;
        unsigned keysAfter;   // keys of the animated curve afterwards
        bool asConstant;      // the value went into the constant
    };
    const Case cases[] = {
        {false, false, 0, true},
        {false, true, 1, false},
        {true, false, 3, false},
        {true, true, 3, false},
    };
    state->setParmMode(false);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "keyed " << c.keyed << " auto-key " << c.autoKey);
        red()->revertToDefault();
        if (c.keyed)
            animateRed({1, 21});
        setFrame(11);
        state->setAutoKey(c.autoKey);
        CE_AnimCurve *feel = showAnimCurve();
        recorder.clear();
        feel->setKey(1, 1.0f, 0.25f);
        EXPECT_EQ(posts("setparmanimcurve"), 1);
        const FC_AnimCurve &curve = feel->getAnimCurve();
        EXPECT_EQ(curve.getNumKeys(), c.keysAfter);
        std::unique_ptr<FC_Curve> held;
        if (c.asConstant)
            held.reset(curve.buildCurve(curve.getDefaultValue()));
        else
        {
            int k = curve.getNearestKeyIndex(UT_Frame(11));
            ASSERT_GE(k, 0);
            EXPECT_FLOAT_EQ(float(curve.getKey(unsigned(k)).getTime()), 11.0f);
            held.reset(curve.buildCurve(curve.getKey(unsigned(k)).getValue()));
        }
        ASSERT_NE(held, nullptr);
        EXPECT_FLOAT_EQ(held->getKey(1).getValue().getFloat(), 0.25f);
        canvas->removeCurve(node, MSG_Address(red()->getId().getValue()));
    }
}

TEST_F(CEAnimFeels, AShownCurveThatNoLongerPacksStoresNothingButStillSends)
{
    state->setParmMode(false);
    animateRed({1, 21});
    setFrame(1);
    CE_AnimCurve *feel = showAnimCurve();
    const FC_AnimCurve before = feel->getAnimCurve();
    // Pasting a curve of three points: its structure does not fit.
    FC_Curve three = pointCurve({{0, 0}, {0.5f, 0.2f}, {1, 1}});
    state->setCopiedCurve(&three);
    UI_Action paste(MSG_Address(), UI_Action::PASTE);
    feel->handleMessage(&paste);
    EXPECT_EQ(feel->getShownCurve().getNumKeys(), 3u);
    EXPECT_TRUE(feel->getAnimCurve() == before) << "nothing stored";
    EXPECT_EQ(posts("setparmanimcurve"), 1) << "the unchanged curve still goes out";
}
