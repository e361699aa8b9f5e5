#ifndef CIV_HandleTestSupport_h
#define CIV_HandleTestSupport_h

// What the handle tests share: a fixture with a viewer state whose
// requests a recorder takes, pointer events with pick values as the
// canvas hands them on, the values and bloc labels of the requests the
// recorder took, and a recorder that keeps a line per request.

#include "CIV_MultiCompOverlay.h"
#include "CIV_State.h"
#include "CIV_TestSupport.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "IV_Notify.h"
#include "IV_OverlayObject.h"
#include "IV_ViewInfo.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_ActionShapePoints.h"
#include "OP_Node.h"
#include "PRM_List.h"
#include "RE_Event.h"
#include "UI_Feel.h"
#include "UT_ValueMap.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A viewer state on the fixture's environment, with counting generators
// and a viewer of 1000 x 800 (or the size a subclass gives; none set for
// a width of 0); every request taken by a recorder of class R; a test
// plate "p" (64 x 32) unless a subclass asks for none. Subclasses free
// the handle objects they made in dropObjects, before the state goes.
template <class R = COPUI_RequestRecorder>
class CIV_HandleFixture : public CIV_Fixture
{
protected:
    explicit CIV_HandleFixture(int viewerWidth = 1000, int viewerHeight = 800,
                               bool withPlate = true)
        : myViewerWidth(viewerWidth), myViewerHeight(viewerHeight), myWithPlate(withPlate)
    {
    }
    void SetUp() override
    {
        CIV_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        state = std::make_unique<CIV_State>(env.get());
        addGenerators(*state);
        if (myViewerWidth > 0)
            state->setViewerSize(myViewerWidth, myViewerHeight);
        COPUI_Request::setRecorder(&recorder);
        if (myWithPlate)
            plate = make("plate", "p");
    }
    void TearDown() override
    {
        if (UI_Feel *grab = UI_Feel::getGrabFeel())
            grab->setGrab(false);
        while (env && env->hasViewerUpdates())
            env->decrementViewerUpdates();
        dropObjects();
        if (multiComp)
        {
            multiComp.reset();
            CIV_MultiCompOverlay::unregisterOverlay();
        }
        COPUI_Request::setRecorder(nullptr);
        state.reset();
        CIV_Fixture::TearDown();
    }
    virtual void dropObjects() {}

    // An event of the type at the viewer pixel of an image position, with
    // the pick value the canvas hands on.
    RE_Event event(int type, float u, float v, unsigned keys = 0, uint32_t pick = 0) const
    {
        int x, y;
        state->getViewInfo().unitToViewer(u, v, x, y);
        RE_Event e(MSG_Address(), type, nullptr, keys, x, y);
        e.setData(int(pick));
        return e;
    }
    // An integer of the viewer's extra values set, as the strip sets it;
    // one read back, -99 when there is none.
    void setTable(const char *key, int value)
    {
        state->getExtraValues().set(key, UT_Value(value), true);
        state->notify(IV_Notify::EXTRA_VALUE, -1);
    }
    int tableInt(const char *key)
    {
        int value = -99;
        return state->getExtraValues().getInt(key, value) ? value : -99;
    }

    // A multicomp node "mc" on the plate and the further inputs, every
    // layer visible, shown in the viewer (an image larger than the plate),
    // with its overlay made and bound; the overlay is the fixture's. Null
    // when any of it failed.
    CIV_MultiCompOverlay *openMultiComp(const std::vector<OP_Node *> &more, OP_Node *&comp)
    {
        comp = make("multicomp", "mc");
        if (!comp || !comp->setInput(0, plate))
            return nullptr;
        for (size_t i = 0; i < more.size(); ++i)
            if (!comp->setInput(unsigned(i + 1), more[i]))
                return nullptr;
        comp->updateInputDependentParms();
        PRM_List *layers = comp->getParmList("inputlist");
        if (!layers || layers->getNumParms() != more.size() + 1)
            return nullptr;
        for (unsigned i = 0; i < layers->getNumParms(); ++i)
            layers->getParm(i)->setFlag(PRM_Base::FLAG_VISIBLE, true);
        state->setBufferNode(comp, 0);
        state->updateViewInfo(640, 480);
        if (!CIV_MultiCompOverlay::registerOverlay())
            return nullptr;
        multiComp.reset(CIV_MultiCompOverlay::createOverlay(nullptr, state.get(), "multicomp"));
        auto *overlay = dynamic_cast<CIV_MultiCompOverlay *>(multiComp.get());
        return overlay && overlay->attachSource(nullptr) ? overlay : nullptr;
    }

    std::unique_ptr<CIV_State> state;
    R recorder;
    OP_Node *plate = nullptr;
    std::unique_ptr<IV_Overlay> multiComp;

private:
    int myViewerWidth, myViewerHeight;
    bool myWithPlate;
};

enum CIV_PointerKind
{
    PRESS,
    DRAG,
    RELEASE
};

// One left-button event at the viewer pixel over the handle and part.
inline void
CIVsendPointer(IV_OverlayObject &object, CIV_PointerKind kind, int handle, int part, int x,
               int y, unsigned keys)
{
    RE_Event e(MSG_Address(), RE_Event::MOTION, nullptr, keys, x, y);
    e.setData(int(IV_OverlayObject::makePick(handle, part)));
    switch (kind)
    {
    case PRESS: object.leftPress(e); break;
    case DRAG: object.leftDrag(e); break;
    case RELEASE: object.leftRelease(e); break;
    }
}

// The values of the "setparm" and "addkeyparm" requests in order (the
// requests name the parameter by its id); NAN for one without a float.
inline std::vector<float>
CIVrequestValues(const COPUI_RequestRecorder &recorder)
{
    std::vector<float> out;
    for (const auto &entry : recorder.getEntries())
    {
        const std::string &t = entry.text;
        if (t.find(" setparm ") == std::string::npos &&
            t.find(" addkeyparm ") == std::string::npos)
            continue;
        const size_t at = t.find("{float ");
        out.push_back(at == std::string::npos ? NAN : std::stof(t.substr(at + 7)));
    }
    return out;
}

// The labels of the blocs the requests opened, in order: the names the
// undo history shows.
inline std::vector<std::string>
CIVblocLabels(const COPUI_RequestRecorder &recorder)
{
    std::vector<std::string> out;
    for (const auto &entry : recorder.getEntries())
        if (entry.text.find(" beginbloc ") != std::string::npos)
            out.push_back(entry.label);
    return out;
}

// Control values as text, "(x y) (x y) ...", each rounded to a
// thousandth, without a negative zero.
inline std::string
CIVformatValues(const std::vector<UT_Value> &values)
{
    auto rounded = [](float v) { return std::round(v * 1000.0f) / 1000.0f + 0.0f; };
    std::string out;
    for (const UT_Value &v : values)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%s(%.3g %.3g)", out.empty() ? "" : " ",
                      rounded(v.getVectorSize() > 0 ? v.getFloatElement(0) : 0.0f),
                      rounded(v.getVectorSize() > 1 ? v.getFloatElement(1) : 0.0f));
        out += text;
    }
    return out;
}

// What went to the node, a line per request: "post " or "send ", then
// bloc begins with their labels ("begin <label>", "end"), point deletions
// with their index lists ("points 1 2"), what describe makes of the
// others, or else the request's text.
class CIV_LineRecorder : public COPUI_RequestRecorder
{
public:
    void inspect(const MSG_Message &msg, const Entry &entry) override
    {
        std::string line = entry.kind == POST ? "post " : "send ";
        if (auto *bloc = dynamic_cast<const OP_ActionBloc *>(&msg))
        {
            const char *label = bloc->getLabel().buffer();
            line += entry.subType == OP_ACTION_BEGIN_BLOC
                        ? std::string("begin ") + (label ? label : "")
                        : std::string("end");
        }
        else if (auto *points = dynamic_cast<const OP_ActionShapePoints *>(&msg))
        {
            line += "points";
            for (int i : points->getPoints())
                line += " " + std::to_string(i);
        }
        else if (!describe(msg, line))
            line += entry.text;
        lines.push_back(line);
    }
    // The lines since the last take, the recorder cleared.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        clear();
        return out;
    }
    std::vector<std::string> lines;

protected:
    // Adds a request of the test's own kinds to its line; false for one
    // of no such kind.
    virtual bool describe(const MSG_Message &, std::string &) { return false; }
};

#endif
