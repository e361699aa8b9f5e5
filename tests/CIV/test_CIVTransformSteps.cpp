// The cost of a drag step of the transform-family handles: with
// continuous updating off a step changes only what is drawn and
// allocates nothing; with it on a step posts one write per bound
// parameter, and its requests and undo blocs come from the message pool
// rather than the heap.

#include "CIV_TestSupport.h"

#include "CIV_HandleTestSupport.h"

#include "CIV_AllocationCount.h"

#include "CIV_CornerPinObject.h"
#include "CIV_CropObject.h"
#include "CIV_GradientObject.h"
#include "CIV_State.h"
#include "CIV_TransformObject.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "IV_ViewInfo.h"
#include "OP_ActionParmSet.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "UI_Feel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>

namespace {

// Counts the allocations of this thread from its making to its end.
typedef CIV_AllocationCount AllocationCount;

} // namespace

namespace {

typedef CIV_TransformWidget W;

// Keeps the parameter of every write, which the request's text leaves out.
class ParmRecorder : public COPUI_RequestRecorder
{
public:
    void inspect(const MSG_Message &msg, const Entry &) override
    {
        if (auto *set = dynamic_cast<const OP_ActionParmSet *>(&msg))
            myParms.push_back(set->getParmId().getValue());
    }
    std::vector<uint32_t> myParms;
};

class CIVTransformSteps : public CIV_HandleFixture<ParmRecorder>
{
};

} // namespace

TEST_F(CIVTransformSteps, DragStepsAllocateNothingAndWriteEachParameterOnce)
{
    OP_Node *xf = make("transform", "xf"), *pin = make("cornerpin", "pin"),
            *crop = make("crop", "crop"), *gradient = make("gradient", "g");
    ASSERT_TRUE(xf && pin && crop && gradient);
    for (OP_Node *node : {xf, pin, crop})
        ASSERT_TRUE(node->setInput(0, plate));
    typedef std::unique_ptr<CIV_OverlayObject> Made;
    auto transform = [&] { return Made(new CIV_TransformObject(state.get())); };
    auto cornerPin = [&] { return Made(new CIV_CornerPinObject(state.get())); };
    auto cropBox = [&] { return Made(new CIV_CropObject(state.get())); };
    struct Case
    {
        const char *what;
        OP_Node *node;
        std::function<Made()> made;
        int handle, part;
        unsigned keys;
        int writes;  // parameters a continuous step writes; 0: none
    };
    const Case cases[] = {
        {"translate", xf, transform, W::TRANSLATE, 0, 0, 2},
        {"rotate", xf, transform, W::ROTATE, 0, 0, 1},
        {"pivot", xf, transform, W::ROTATE, 0, RE_Event::CTRL_KEY, 4},
        {"scale bars", xf, transform, W::SCALE_AXES, 3, RE_Event::SHIFT_KEY, 4},
        {"image outline", xf, transform, W::OUTLINE, 4, 0, 4},
        {"corner pin edge", pin, cornerPin, CIV_CornerPinObject::HANDLE, 3, RE_Event::SHIFT_KEY,
         4},
        {"crop move", crop, cropBox, 1, 0, 0, 0},
        {"crop edge", crop, cropBox, 2, 1, 0, 0},
        {"crop corner", crop, cropBox, 3, 3, RE_Event::SHIFT_KEY, 0},
        {"gradient end", gradient, [&] { return Made(new CIV_GradientObject(state.get())); }, 1,
         2, 0, 4},
    };
    const int steps = 128;
    for (bool continuous : {false, true})
        for (const Case &c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.what << (continuous ? ", continuous" : ""));
            state->setBufferNode(c.node, 0);
            state->updateViewInfo(640, 480);
            Made o = c.made();
            o->handleChanged();
            if (continuous)
                env->incrementViewerUpdates();
            int x, y;
            o->getViewer().unitToViewer(0.7f, 0.6f, x, y);
            CIVsendPointer(*o, PRESS, c.handle, c.part, x, y, c.keys);
            // The first step may size what the later ones reuse.
            CIVsendPointer(*o, DRAG, c.handle, c.part, x + 1, y, c.keys);
            // The events are made before counting: the canvas hands on one
            // it already has.
            std::vector<RE_Event> events;
            for (int i = 1; i <= steps; ++i)
            {
                events.emplace_back(MSG_Address(), RE_Event::MOTION, nullptr, c.keys, x + 3 * i,
                                    y - 2 * i);
                events.back().setData(int(IV_OverlayObject::makePick(c.handle, c.part)));
            }
            recorder.clear();
            recorder.myParms.clear();
            // The requests once through the recorder, to see what went out,
            // and once through the queue, to count what the steps allocate.
            for (int i = 0; i < steps / 2; ++i)
                o->leftDrag(events[size_t(i)]);
            const std::vector<COPUI_RequestRecorder::Entry> entries = recorder.getEntries();
            const std::vector<uint32_t> parms = recorder.myParms;
            COPUI_Request::setRecorder(nullptr);
            long allocations = 0;
            for (int i = steps / 2; i < steps; ++i)
            {
                AllocationCount count;
                o->leftDrag(events[size_t(i)]);
                allocations += count.get();
            }
            COPUI_Request::setRecorder(&recorder);
            CIVsendPointer(*o, RELEASE, c.handle, c.part, x + 3 * steps, y - 2 * steps, c.keys);
            if (continuous)
                env->decrementViewerUpdates();
            if (UI_Feel *grab = UI_Feel::getGrabFeel())
                grab->setGrab(false);

            // Each bound parameter once per step, none with continuous
            // updating off.
            const long requests = long(entries.size());
            std::map<uint32_t, int> perParm;
            for (uint32_t parm : parms)
                ++perParm[parm];
            EXPECT_EQ(perParm.size(), size_t(continuous ? c.writes : 0));
            for (const auto &parm : perParm)
                EXPECT_EQ(parm.second, steps / 2) << parm.first;
            if (!continuous)
            {
                EXPECT_EQ(requests, 0);
                EXPECT_EQ(allocations, 0);
            }
            else
            {
                // The requests and the blocs around them come from the
                // message pool; what is left is the queue that holds the
                // posted requests, growing by a block of pointers now and
                // then (about one per 64 requests).
                EXPECT_LE(allocations * 8, requests) << allocations << " allocations";
            }
        }
}
