// The tracker overlay: its value-table keys, the tracking steps through the
// executioner (a stand-in answering each list), the keys a step writes,
// box sizes at every zoom, the point's and boxes' drags in one undo step,
// and the rebuild on the points' flags.

#include "CIV_TestSupport.h"

#include "CIV_AllocationCount.h"
#include "CIV_FakeExec.h"
#include "CIV_LabelRecorder.h"
#include "CIV_State.h"
#include "CIV_TrackObject.h"
#include "CIV_TrackOverlay.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_TestNodes.h"
#include "COP_Track.h"
#include "FC_Curve.h"
#include "IM_Op.h"
#include "IM_Track.h"
#include "IM_ImgDesc.h"
#include "IV_Notify.h"
#include "IV_ViewInfo.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_VarList.h"
#include "RE_Event.h"
#include "UI_Feel.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

// The white square's corner in pixels at a frame: it moves 2 pixels right
// and 1 up per frame from (16, 16) at frame 1.
float
cornerX(float frame)
{
    return 16.0f + 2.0f * (frame - 1.0f);
}
float
cornerY(float frame)
{
    return 16.0f + (frame - 1.0f);
}

class CIVTrack : public CIV_Fixture
{
protected:
    void SetUp() override
    {
        CIV_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        state = std::make_unique<CIV_State>(env.get());
        addGenerators(*state);
        // A 64 by 64 white plate moved by a keyed translate: its lower-left
        // corner is the feature followed.
        OP_Node *plate = make("color", "plate");
        ASSERT_TRUE(plate);
        set(plate, "size.width", UT_Value(64));
        set(plate, "size.height", UT_Value(64));
        OP_Node *move = make("transform", "move");
        ASSERT_TRUE(move && move->setInput(0, plate));
        for (int f = 1; f <= 20; ++f)
        {
            ASSERT_TRUE(move->getParm("offset.x")->setKey(
                UT_Value(cornerX(float(f)) / 64.0f), UT_Frame(float(f)), true));
            ASSERT_TRUE(move->getParm("offset.y")->setKey(
                UT_Value(cornerY(float(f)) / 64.0f), UT_Frame(float(f)), true));
        }
        track = dynamic_cast<COP_Track *>(make("track", "tracker"));
        ASSERT_TRUE(track && track->setInput(0, move));
        addPoint();
        state->setBufferNode(track, 0);
        state->setPlayRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(12.0f)));
        state->setCurrentTime(UT_Frame(10.0f));
        state->setViewerSize(256, 256);
        state->updateViewInfo(64, 64);
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        overlay.reset();
        state.reset();
        CIV_Fixture::TearDown();
    }
    void set(OP_Node *node, const char *name, const UT_Value &value)
    {
        PRM_Parm *parm = node->getParm(name);
        ASSERT_TRUE(parm) << name;
        ASSERT_TRUE(parm->setValue(value, UT_Frame(1.0f), true, true)) << name;
    }
    PRM_Parm *pointParm(int point, const char *member)
    {
        const std::string name = "points.Point" + std::to_string(point) + "." + member;
        return track->getParm(name.c_str());
    }
    // A point at the corner at frame 10 with its reference frame there.
    void addPoint()
    {
        auto *points = dynamic_cast<PRM_VarList *>(track->getParmList("points"));
        ASSERT_TRUE(points);
        PRM_Id id(0);
        ASSERT_TRUE(points->addDefaultGroup(id));
        const int n = int(track->getNumPoints());
        const UT_Frame ten(10.0f);
        ASSERT_TRUE(pointParm(n, "position.x")->setKey(UT_Value(cornerX(10) / 64.0f), ten, true));
        ASSERT_TRUE(pointParm(n, "position.y")->setKey(UT_Value(cornerY(10) / 64.0f), ten, true));
        ASSERT_TRUE(pointParm(n, "method_list.ref_frame")->setKey(UT_Value(10), ten, true));
    }
    void open()
    {
        overlay = std::make_unique<CIV_TrackOverlay>(state.get());
        ASSERT_TRUE(overlay->attachSource(nullptr));
        ASSERT_FALSE(overlay->getPointObjects().empty());
    }
    int value(const char *key)
    {
        int v = -1;
        state->getExtraValues().getInt(key, v);
        return v;
    }
    void ask(int mode)
    {
        state->getExtraValues().set("track_tracking", UT_Value(mode), true);
        state->notify(IV_Notify::EXTRA_VALUE, 0);
    }
    CIV_TrackObject *object(size_t i = 0) { return overlay->getPointObjects()[i]; }
    static bool keyAt(const FC_Curve &curve, float frame)
    {
        for (unsigned k = 0; k < curve.getNumKeys(); ++k)
            if (curve.getKey(k).getTime().compare(UT_Frame(frame)) == 0)
                return true;
        return false;
    }
    RE_Event pointerAt(int type, float u, float v, int handle, unsigned keys = 0)
    {
        int x = 0, y = 0;
        state->getViewInfo().unitToViewer(u, v, x, y);
        RE_Event e(MSG_Address(), type, nullptr, keys, x, y);
        e.setData(int(CIV_TrackObject::makePick(handle, 0)));
        return e;
    }

    std::unique_ptr<CIV_State> state;
    std::unique_ptr<CIV_TrackOverlay> overlay;
    COP_Track *track = nullptr;
    CIV_LabelRecorder recorder;
    CIV_FakeExec exec;
};

TEST_F(CIVTrack, KeysAreMadeOnlyWhenAbsentAndRemovedWithTheOverlay)
{
    state->getExtraValues().set("track_path", UT_Value(0), true);
    open();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(value(CIV_TrackOverlay::theKeys[i]),
                  i == 3 ? 0 : CIV_TrackOverlay::theDefaults[i])
            << CIV_TrackOverlay::theKeys[i];
    overlay.reset();
    EXPECT_EQ(value("track_tracking"), -1);
    EXPECT_EQ(value("track_path"), -1);
}

TEST_F(CIVTrack, OneStepForwardKeysTheNextFrameAndStops)
{
    open();
    COPUI_Request::setRecorder(&recorder);
    ask(1);
    ASSERT_EQ(exec.requests.size(), 1u);
    EXPECT_EQ(exec.requests[0].requester, overlay->getAddress());
    EXPECT_EQ(exec.requests[0].priority, 10);
    EXPECT_EQ(exec.requests[0].sliceLimit, 1);
    EXPECT_EQ(exec.requests[0].list->getCacheDepth(), 2);
    EXPECT_TRUE(overlay->isBusy());
    EXPECT_TRUE(recorder.getEntries().empty()) << "nothing before the answer";

    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    EXPECT_FALSE(overlay->isBusy());
    EXPECT_EQ(float(state->getCurrentTime()), 11.0f) << "the viewer moved to the tracked frame";
    EXPECT_EQ(value("track_tracking"), 2);
    // One bloc with the twelve curves.
    const auto &entries = recorder.getEntries();
    ASSERT_EQ(entries.size(), 14u) << recorder.texts();
    EXPECT_EQ(entries.front().text.rfind("op_action beginbloc", 0), 0u);
    EXPECT_EQ(entries.back().text.rfind("op_action endbloc", 0), 0u);
    EXPECT_EQ(recorder.myLabels, std::vector<std::string>{"track point change"});
    for (size_t i = 1; i + 1 < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].text.rfind("op_action setparmcurve", 0), 0u) << entries[i].text;
        EXPECT_EQ(entries[i].blocDepth, 1);
        EXPECT_EQ(entries[i].target, track->getAddress());
    }

    // Delivered, the step keys the position and error of the point at the
    // frame tracked.
    COPUI_Request::setRecorder(nullptr);
    ask(1);
    ASSERT_EQ(exec.requests.size(), 2u);
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    dispatch();
    EXPECT_EQ(float(state->getCurrentTime()), 12.0f);
    for (const char *member : {"position.x", "position.y", "error"})
        EXPECT_TRUE(pointParm(1, member)->isKeyAt(UT_Frame(12.0f))) << member;
    EXPECT_FALSE(pointParm(1, "ftr_size.x")->isKeyAt(UT_Frame(12.0f)));
}

TEST_F(CIVTrack, StepsThatEndWithoutResultsWriteNothing)
{
    struct Case
    {
        const char *what;
        float time;
        int mode;
        int answer;  // -1: no request is expected
    };
    const Case cases[] = {
        {"backwards from the range start", 1.0f, 5, -1},
        {"forwards from the range end", 12.0f, 0, -1},
        {"error", 10.0f, 1, EXEC_Notify::ERROR},
        {"user abort", 10.0f, 0, EXEC_Notify::USERABORT},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        state->setCurrentTime(UT_Frame(c.time));
        open();
        exec.requests.clear();
        COPUI_Request::setRecorder(&recorder);
        recorder.clear();
        ask(c.mode);
        if (c.answer < 0)
            EXPECT_TRUE(exec.requests.empty());
        else
        {
            ASSERT_EQ(exec.requests.size(), 1u);
            exec.answer(*overlay, c.answer);
        }
        EXPECT_FALSE(overlay->isBusy());
        EXPECT_EQ(value("track_tracking"), 2);
        EXPECT_EQ(float(state->getCurrentTime()), c.time);
        EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
        COPUI_Request::setRecorder(nullptr);
        overlay.reset();
    }
}

TEST_F(CIVTrack, ContinuousTrackingRunsToTheRangeEndOneListPerFrame)
{
    open();
    const CIV_TrackObject *first = object();
    ask(0);
    ASSERT_EQ(exec.requests.size(), 1u);
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    EXPECT_EQ(value("track_tracking"), 0) << "still tracking";
    dispatch();
    ASSERT_EQ(exec.requests.size(), 2u) << "the next frame's list";
    EXPECT_EQ(float(overlay->getTrackFrame()), 12.0f);
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    dispatch();
    EXPECT_EQ(exec.requests.size(), 2u) << "frame 13 lies past the range";
    EXPECT_EQ(value("track_tracking"), 2);
    EXPECT_EQ(float(state->getCurrentTime()), 12.0f);
    ASSERT_EQ(overlay->getPointObjects().size(), 1u);
    EXPECT_EQ(object(), first) << "no new handle object per tracked frame";

    // A stop asked for while a step runs ends after that step, its result
    // still applied.
    state->setCurrentTime(UT_Frame(10.0f));
    ask(0);
    ASSERT_EQ(exec.requests.size(), 3u);
    ask(2);
    EXPECT_TRUE(overlay->isBusy());
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    dispatch();
    EXPECT_EQ(exec.requests.size(), 3u);
    EXPECT_EQ(float(state->getCurrentTime()), 11.0f);
    EXPECT_EQ(value("track_tracking"), 2);
}

TEST_F(CIVTrack, AStepAllocatesAsMuchAtTheHundredthFrameAsAtTheFirst)
{
    // Continuous tracking from frame 10 to the range's end at 100, one
    // list per frame (the plate ends there). What one step
    // allocates (its list and operations, the keys' requests, the
    // notices) is the same however many frames came before; no handle
    // object is made again.
    state->setPlayRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)));
    open();
    const CIV_TrackObject *first = object();
    exec.requests.reserve(200);
    ask(0);
    std::vector<long> perStep;
    for (int step = 0; step < 200 && overlay->isBusy(); ++step)
    {
        CIV_AllocationCount count;
        exec.answer(*overlay, EXEC_Notify::ALLDONE);
        dispatch();
        perStep.push_back(count.get());
    }
    ASSERT_EQ(exec.requests.size(), 90u) << "one list per frame";
    EXPECT_EQ(object(), first);
    // About 330 each once the first few frames have set the curves up
    // (the last builds no next list); a curve's keys grow now and then by
    // doubling, hence the slack.
    ASSERT_GE(perStep.size(), 80u);
    EXPECT_GT(perStep[10], 0) << "counted";
    for (size_t i = 10; i + 1 < perStep.size(); ++i)
        EXPECT_NEAR(double(perStep[i]), double(perStep[10]), 8.0) << "step " << i;
}

TEST_F(CIVTrack, ANodeDeletedDuringAStepEndsTracking)
{
    open();
    ask(0);
    ASSERT_EQ(exec.requests.size(), 1u);
    COPUI_Request::setRecorder(&recorder);
    state->setBufferNode(nullptr, 0);
    top->removeChild(track);
    track->notifyDeleted();
    delete track;
    track = nullptr;
    dispatch();
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    dispatch();
    EXPECT_EQ(exec.requests.size(), 1u);
    EXPECT_EQ(value("track_tracking"), 2);
    EXPECT_EQ(float(state->getCurrentTime()), 10.0f);
    EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
}

TEST_F(CIVTrack, RealStepsKeyWhatTheTrackerFound)
{
    // The real chain, computed on this thread: each step keys, at its
    // frame, the position its tracker found (in pixels of the 64 by 64
    // input, less the feature offset) and its match error.
    exec.run = true;
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(2));
    open();
    ask(0);
    std::vector<std::array<float, 3>> found;
    for (int guard = 0; guard < 5 && overlay->isBusy(); ++guard)
    {
        ASSERT_TRUE(exec.requests.back().computed);
        IM_Track *op = object()->getTrackOp();
        ASSERT_TRUE(op);
        float x = 0, y = 0, error = 1;
        ASSERT_TRUE(op->getPosition(x, y) && op->getMatchError(error));
        found.push_back({x, y, error});
        exec.answer(*overlay, EXEC_Notify::ALLDONE);
        dispatch();
    }
    ASSERT_EQ(found.size(), 2u) << "frames 11 and 12, then the range ends";
    EXPECT_EQ(value("track_tracking"), 2);
    for (size_t i = 0; i < found.size(); ++i)
    {
        const UT_Frame f(11.0f + float(i));
        SCOPED_TRACE(float(f));
        float px = 0, py = 0, error = -1;
        ASSERT_TRUE(pointParm(1, "position.x")->isKeyAt(f));
        ASSERT_TRUE(pointParm(1, "position.x")->getFloat(px, f));
        ASSERT_TRUE(pointParm(1, "position.y")->getFloat(py, f));
        ASSERT_TRUE(pointParm(1, "error")->getFloat(error, f));
        EXPECT_NEAR(px, found[i][0] / 64.0f, 1e-5);
        EXPECT_NEAR(py, found[i][1] / 64.0f, 1e-5);
        EXPECT_NEAR(error, found[i][2], 1e-5);
        // What was found is where the corner went, though the moved
        // plate's data window holds only the plate and not the dark
        // ground about its corner.
        EXPECT_NEAR(found[i][0], cornerX(float(f)), 0.1f);
        EXPECT_NEAR(found[i][1], cornerY(float(f)), 0.1f);
        EXPECT_LT(found[i][2], 0.2f);
    }
    IM_Op::stop();
}

// A point without a reference frame (its position typed, never dragged)
// cannot be tracked: the step asks for nothing, keys nothing, stays at its
// frame and says why in the status line.
TEST_F(CIVTrack, APointWithoutAReferenceFrameSaysSoInTheStatusLine)
{
    ASSERT_TRUE(pointParm(1, "method_list.ref_frame")->removeKey(UT_Frame(10.0f)));
    UI_Value status("");
    UI_Feel::setHelpTextValue(&status);
    open();
    exec.requests.clear();
    COPUI_Request::setRecorder(&recorder);
    recorder.clear();
    for (int mode : {1, 0})
    {
        SCOPED_TRACE(mode);
        status.setString("");
        ask(mode);
        EXPECT_TRUE(exec.requests.empty());
        EXPECT_FALSE(overlay->isBusy());
        EXPECT_EQ(value("track_tracking"), 2);
        EXPECT_EQ(float(state->getCurrentTime()), 10.0f);
        EXPECT_STREQ(status.getString(), "Tracker \"Point1\" needs a reference frame: drag its "
                                         "point in the viewer to set one");
    }
    EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
    COPUI_Request::setRecorder(nullptr);
    UI_Feel::setHelpTextValue(nullptr);
}

TEST_F(CIVTrack, APointPlacedWithoutKeysIsTrackedFromWhereItWas)
{
    // The point's position a plain value (placed by hand without auto
    // key): the first tracked key must not move it at frame 10, where the
    // pattern is taken, or the next steps follow a pattern beside the
    // corner (each found one frame's motion ahead, with error 0).
    for (const char *axis : {"position.x", "position.y"})
    {
        float v = 0;
        ASSERT_TRUE(pointParm(1, axis)->getFloat(v, UT_Frame(10.0f)));
        ASSERT_TRUE(pointParm(1, axis)->removeKey(UT_Frame(10.0f)));
        ASSERT_TRUE(pointParm(1, axis)->setValue(UT_Value(v), UT_Frame(10.0f), true, true));
        ASSERT_FALSE(pointParm(1, axis)->isKeyAt(UT_Frame(10.0f)));
    }
    exec.run = true;
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(2));
    open();
    ask(0);
    for (int guard = 0; guard < 5 && overlay->isBusy(); ++guard)
    {
        exec.answer(*overlay, EXEC_Notify::ALLDONE);
        dispatch();
    }
    IM_Op::stop();
    for (float f : {10.0f, 11.0f, 12.0f})
    {
        SCOPED_TRACE(f);
        float px = 0, py = 0, error = -1;
        ASSERT_TRUE(pointParm(1, "position.x")->getFloat(px, UT_Frame(f)));
        ASSERT_TRUE(pointParm(1, "position.y")->getFloat(py, UT_Frame(f)));
        ASSERT_TRUE(pointParm(1, "error")->getFloat(error, UT_Frame(f)));
        EXPECT_NEAR(px * 64.0f, cornerX(f), 0.1f);
        EXPECT_NEAR(py * 64.0f, cornerY(f), 0.1f);
        EXPECT_LT(error, 0.2f);
    }
}

TEST_F(CIVTrack, BoxSizesFollowTheZoomAndStayWhole)
{
    ASSERT_TRUE(pointParm(1, "ftr_size.x")->setValue(UT_Value(20), UT_Frame(1.0f), true, true));
    ASSERT_TRUE(pointParm(1, "ftr_size.y")->setValue(UT_Value(20), UT_Frame(1.0f), true, true));
    ASSERT_TRUE(pointParm(1, "search_size.x")->setValue(UT_Value(40), UT_Frame(1.0f), true, true));
    ASSERT_TRUE(pointParm(1, "search_size.y")->setValue(UT_Value(40), UT_Frame(1.0f), true, true));
    state->setZoomFactor(-2, -2);
    state->updateViewInfo(64, 64);
    open();
    CIV_TrackObject *point = object();
    const UT_Frame t(10.0f);
    const IV_ViewInfo &view = state->getViewInfo();
    float w = 0, h = 0;
    point->featureSize(t, w, h);
    EXPECT_NEAR(w * view.myDisplayWidthF, 10.0f, 1e-4) << "20 pixels at half size";

    // Growing the feature box by 10 pixels grows the search box by as much.
    const float pixel = w / 20.0f;
    point->setFeatureSize(t, w + 10.3f * pixel, h);
    EXPECT_EQ(point->value(CIV_TrackObject::FEATURE_W, t), 30.0f) << "whole pixels";
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_W, t), 50.0f);
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_H, t), 40.0f);
    // The search box never shrinks below the feature box.
    point->setSearchSize(t, 5.0f * pixel, -50.0f * pixel);
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_W, t), 30.0f);
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_H, t), 50.0f);
}

TEST_F(CIVTrack, BoxSizesAreTheNodesPixelsAtANonSquarePixelRatio)
{
    // A source of pixels twice as wide as tall, shown widened (by the
    // image in the accurate pixel ratio, by the zoom in the cheap one): a
    // box of 20 by 20 of the node's pixels is drawn 40 screen pixels wide
    // and 20 high at zoom 1, 20 by 10 at zoom -2, and a resize writes the
    // node's pixels again.
    COPaddTestType<COP_TestSource>("civ_track_source", "Track Source", 0, 0, 1, 1);
    auto *source = dynamic_cast<COP_TestSource *>(make("civ_track_source", "wide"));
    ASSERT_TRUE(source);
    IM_ImgDesc desc(IM_Region(64, 64), 0, 4);
    desc.setPixelAspect(2.0f);
    source->setDesc(desc);
    ASSERT_TRUE(track->setInput(0, source));
    dispatch();
    for (const char *member : {"ftr_size.x", "ftr_size.y"})
        ASSERT_TRUE(pointParm(1, member)->setValue(UT_Value(20), UT_Frame(1.0f), true, true));
    for (const char *member : {"search_size.x", "search_size.y"})
        ASSERT_TRUE(pointParm(1, member)->setValue(UT_Value(40), UT_Frame(1.0f), true, true));
    const UT_Frame t(10.0f);
    const struct
    {
        int mode;  // widened image (accurate) or widening zoom (cheap)
        int zoom;
        float width, height;  // the feature box in screen pixels
    } cases[] = {{IV_State::RATIO_ACCURATE, 1, 40.0f, 20.0f},
                 {IV_State::RATIO_ACCURATE, -2, 20.0f, 10.0f},
                 {IV_State::RATIO_ACCURATE, 2, 80.0f, 40.0f},
                 {IV_State::RATIO_CHEAP, 1, 40.0f, 20.0f},
                 {IV_State::RATIO_CHEAP, -2, 20.0f, 10.0f}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " zoom " << c.zoom);
        state->setPixelRatioMode(c.mode);
        state->setZoomFactor(c.zoom, c.zoom);
        state->updateViewInfo();
        const IV_ViewInfo &view = state->getViewInfo();
        ASSERT_NEAR(view.myDisplayWidthF, 2.0f * view.myDisplayHeightF, 1e-3)
            << "the image is shown widened";
        open();
        CIV_TrackObject *point = object();
        float w = 0, h = 0;
        point->featureSize(t, w, h);
        EXPECT_NEAR(w * view.myDisplayWidthF, c.width, 1e-3);
        EXPECT_NEAR(h * view.myDisplayHeightF, c.height, 1e-3);
        // Widening the box by 4 pixels of the node (8 on screen at zoom 1)
        // writes 24 by 20 and grows the search box by as much.
        point->setFeatureSize(t, w * 24.0f / 20.0f, h);
        EXPECT_EQ(point->value(CIV_TrackObject::FEATURE_W, t), 24.0f);
        EXPECT_EQ(point->value(CIV_TrackObject::FEATURE_H, t), 20.0f);
        EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_W, t), 44.0f);
        EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_H, t), 40.0f);
        overlay.reset();
    }
}

TEST_F(CIVTrack, EmptyBoxesAreGrownByHandAndNeverTracked)
{
    // A feature box of no size (typed in, or read from a project): a drag
    // from the point grows it again, a resize never makes it smaller than
    // one pixel, and a tracking step over an empty box stops with nothing
    // written rather than keying the search centre with error 1.
    for (const char *member : {"ftr_size.x", "ftr_size.y", "search_size.x", "search_size.y"})
        ASSERT_TRUE(pointParm(1, member)->setValue(UT_Value(0), UT_Frame(1.0f), true, true));
    open();
    CIV_TrackObject *point = object();
    const UT_Frame t(10.0f);
    float w = -1, h = -1;
    point->featureSize(t, w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);
    const float x = point->value(CIV_TrackObject::POS_X, t);
    const float y = point->value(CIV_TrackObject::POS_Y, t);
    RE_Event press = pointerAt(RE_Event::LEFT_PRESS, x, y, CIV_TrackObject::FEATURE_PART);
    point->leftPress(press);
    RE_Event drag = pointerAt(RE_Event::MOTION, x + 8.0f / 64.0f, y - 5.0f / 64.0f, 0);
    point->leftDrag(drag);
    point->leftRelease(drag);
    // Twice the drag from the point, to the viewer pixel the pointer
    // lands on.
    EXPECT_NEAR(point->value(CIV_TrackObject::FEATURE_W, t), 16.0f, 2.0f);
    EXPECT_NEAR(point->value(CIV_TrackObject::FEATURE_H, t), 10.0f, 2.0f);
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_W, t),
              point->value(CIV_TrackObject::FEATURE_W, t))
        << "grown with it";
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_H, t),
              point->value(CIV_TrackObject::FEATURE_H, t));
    point->setFeatureSize(t, 0.0f, 0.0f);
    EXPECT_EQ(point->value(CIV_TrackObject::FEATURE_W, t), 1.0f) << "at least one pixel";
    EXPECT_EQ(point->value(CIV_TrackObject::FEATURE_H, t), 1.0f);
    point->setSearchSize(t, 0.0f, 0.0f);
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_W, t), 1.0f) << "never below the feature";
    EXPECT_EQ(point->value(CIV_TrackObject::SEARCH_H, t), 1.0f);

    // Empty in the node, now or at the reference frame: the step builds
    // no tracker, tracking stops and nothing is written.
    overlay.reset();
    const struct
    {
        const char *what;
        float frame;  // where the feature size is 0 on x
    } cases[] = {{"at the frame tracked", 11.0f}, {"at the reference frame", 10.0f}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char *member : {"ftr_size.x", "ftr_size.y"})
        {
            ASSERT_TRUE(pointParm(1, member)->setKey(UT_Value(16), UT_Frame(10.0f), true));
            ASSERT_TRUE(pointParm(1, member)->setKey(UT_Value(16), UT_Frame(11.0f), true));
        }
        ASSERT_TRUE(pointParm(1, "ftr_size.x")->setKey(UT_Value(0), UT_Frame(c.frame), true));
        state->setCurrentTime(UT_Frame(10.0f));
        open();
        exec.requests.clear();
        COPUI_Request::setRecorder(&recorder);
        recorder.clearAll();
        ask(1);
        EXPECT_TRUE(exec.requests.empty());
        EXPECT_FALSE(overlay->isBusy());
        EXPECT_EQ(value("track_tracking"), 2);
        EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
        COPUI_Request::setRecorder(nullptr);
        overlay.reset();
    }
}

TEST_F(CIVTrack, DraggingThePointIsOneChangeWithAReferenceKey)
{
    state->setAutoKey(true, 0);
    state->setCurrentTime(UT_Frame(12.0f));
    open();
    COPUI_Request::setRecorder(&recorder);
    CIV_TrackObject *point = object();
    const UT_Frame t(12.0f);
    const float x = point->value(CIV_TrackObject::POS_X, t);
    const float y = point->value(CIV_TrackObject::POS_Y, t);
    RE_Event press = pointerAt(RE_Event::LEFT_PRESS, x, y, CIV_TrackObject::POINT_PART);
    point->leftPress(press);
    RE_Event drag = pointerAt(RE_Event::MOTION, x + 0.125f, y + 0.0625f, 0);
    point->leftDrag(drag);
    EXPECT_TRUE(recorder.getEntries().empty()) << "nothing while dragging";
    RE_Event release = pointerAt(RE_Event::LEFT_RELEASE, x + 0.125f, y + 0.0625f, 0);
    point->leftRelease(release);
    EXPECT_NEAR(point->value(CIV_TrackObject::POS_X, t), x + 0.125f, 0.01f);
    EXPECT_NEAR(point->value(CIV_TrackObject::POS_Y, t), y + 0.0625f, 0.01f);
    EXPECT_EQ(point->value(CIV_TrackObject::ERROR, t), 0.0f);
    EXPECT_TRUE(keyAt(point->getCurve(CIV_TrackObject::REF_FRAME), 12.0f));
    EXPECT_EQ(recorder.getEntries().size(), 14u) << recorder.texts();
    EXPECT_EQ(recorder.getBlocDepth(), 0);
    EXPECT_EQ(recorder.myLabels, std::vector<std::string>{"track point change"});

    // Ctrl at a reference frame removes its key, but never the last one.
    recorder.clearAll();
    RE_Event ctrl = pointerAt(RE_Event::LEFT_PRESS, x, y, CIV_TrackObject::POINT_PART,
                              RE_Event::CTRL_KEY);
    point->leftPress(ctrl);
    point->leftRelease(release);
    EXPECT_FALSE(keyAt(point->getCurve(CIV_TrackObject::REF_FRAME), 12.0f));
    state->setCurrentTime(UT_Frame(10.0f));
    point->leftPress(ctrl);
    point->leftRelease(release);
    EXPECT_TRUE(keyAt(point->getCurve(CIV_TrackObject::REF_FRAME), 10.0f)) << "the only key";
}

TEST_F(CIVTrack, FlagsChooseWhatIsShownAndTracked)
{
    addPoint();
    open();
    ASSERT_EQ(overlay->getPointObjects().size(), 2u);
    PRM_List *second = track->getPoint(1);
    second->setFlag(PRM_Base::FLAG_ACTIVE, false);
    dispatch();
    ASSERT_EQ(overlay->getPointObjects().size(), 2u) << "inactive stays shown";
    EXPECT_FALSE(overlay->getPointObjects()[1]->isActive());
    ask(1);
    ASSERT_EQ(exec.requests.size(), 1u);
    EXPECT_EQ(object(0)->getTrackOp() != nullptr, true);
    EXPECT_EQ(overlay->getPointObjects()[1]->getTrackOp(), nullptr) << "left out of tracking";
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    dispatch();

    track->getPoint(0)->setFlag(PRM_Base::FLAG_VISIBLE, false);
    dispatch();
    ASSERT_EQ(overlay->getPointObjects().size(), 1u) << "invisible goes";
    EXPECT_EQ(overlay->getPointObjects()[0]->getIndex(), 1);
}


} // namespace
