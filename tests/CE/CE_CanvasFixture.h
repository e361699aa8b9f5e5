#ifndef CE_CanvasFixture_h
#define CE_CanvasFixture_h

// A curve canvas of 200 by 100 pixels over frames 0..100 and values 2..-2
// (a pixel is half a frame across and 0.04 up) on an editor state, with
// the requests of the curve feels recorded instead of delivered; shown
// curves are the "size" parameters of plates.

#include "CE_CurveFeel.h"
#include "CE_CurveLook.h"
#include "CE_CurvesFeel.h"
#include "CE_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "FC_Curve.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "UI_Feel.h"
#include "UT_Value.h"

#include <memory>
#include <utility>
#include <vector>

template <class Base>
class CE_CanvasFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        state = std::make_unique<CE_State>(this->env.get());
        canvas = std::make_unique<CE_CurvesFeel>(this->env.get(), state.get());
        state->setCanvas(canvas.get());
        canvas->setGeometry(0, 0, 200, 100);
        state->getViewport().setTimeRange(0.0f, 100.0f);
        state->getViewport().setValueRange(2.0f, -2.0f);
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        if (UI_Feel *grab = UI_Feel::getGrabFeel())
            grab->setGrab(false);
        canvas.reset();
        state.reset();
        Base::TearDown();
    }
    // A plate whose "size" has keys (frame, value) and, without keys, the
    // constant 10, shown as a curve feel.
    CE_CurveFeel *show(const char *name, const std::vector<std::pair<float, float>> &keys)
    {
        OP_Node *node = this->plate(name);
        PRM_Parm *parm = node->getParm("size");
        FC_Curve curve(parm->getValueType());
        curve.setValueAt(UT_Value(10.0f), UT_Frame(0.0f));
        for (const auto &k : keys)
            curve.setKey(UT_Value(k.second), UT_Frame(k.first), 0);
        parm->setCurve(curve, true, false);
        auto *feel = new CE_CurveFeel(state.get(), 0);
        feel->setParm(node, parm->getId().getValue());
        canvas->addCurve(feel, node, MSG_Address(parm->getId().getValue()));
        state->addCurve(feel);
        return feel;
    }
    // An event at a point of curve space, with the pick value the curve
    // look records there (the curve line by default).
    RE_Event event(int type, float frame, float value, unsigned modifiers = 0, int pick = -1)
    {
        int x, y;
        state->getViewport().toPixel(frame, value, x, y);
        RE_Event e(MSG_Address(), type, nullptr, modifiers, x, y);
        e.setData(pick < 0 ? CE_CurveLook::pickValue(CE_CurveLook::PICK_SEGMENT, 0) : pick);
        return e;
    }
    // An event at a pixel of the canvas.
    RE_Event at(int type, int x, int y, unsigned modifiers = 0)
    {
        return RE_Event(MSG_Address(), type, nullptr, modifiers, x, y);
    }
    void range(float &s, float &e, float &t, float &b)
    {
        state->getViewport().getTimeRange(s, e);
        state->getViewport().getValueRange(t, b);
    }
    std::vector<std::pair<float, float>> keys(const CE_CurveFeel *feel)
    {
        std::vector<std::pair<float, float>> out;
        for (int i = 0; i < feel->getNumKeys(); ++i)
        {
            float t, v;
            feel->getKey(i, t, v);
            out.emplace_back(t, v);
        }
        return out;
    }
    // The "setparmcurve" requests sent to the feel's node.
    int curvePosts(const CE_CurveFeel *feel)
    {
        int n = 0;
        for (const auto &e : recorder.getEntries())
            if (e.target == feel->getNodeAddress() &&
                e.text.rfind("op_action setparmcurve", 0) == 0)
                ++n;
        return n;
    }

    std::unique_ptr<CE_State> state;
    std::unique_ptr<CE_CurvesFeel> canvas;
    COPUI_RequestRecorder recorder;
};

#endif
