#ifndef CIV_HandleTestSupport_h
#define CIV_HandleTestSupport_h

// What the handle tests share: a fixture with a viewer state whose
// requests a recorder takes, pointer events with pick values as the
// canvas hands them on, and the values and bloc labels of the requests
// the recorder took.

#include "CIV_MultiCompOverlay.h"
#include "CIV_State.h"
#include "CIV_TestSupport.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "IV_OverlayObject.h"
#include "OP_Node.h"
#include "PRM_List.h"
#include "RE_Event.h"
#include "UI_Feel.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// A viewer state on the fixture's environment, with counting generators
// and a viewer of 1000 x 800; every request taken by a recorder of class
// R; a test plate "p" (64 x 32). Subclasses free the handle objects they
// made in dropObjects, before the state goes.
template <class R = COPUI_RequestRecorder>
class CIV_HandleFixture : public CIV_Fixture
{
protected:
    void SetUp() override
    {
        CIV_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        state = std::make_unique<CIV_State>(env.get());
        addGenerators(*state);
        state->setViewerSize(1000, 800);
        COPUI_Request::setRecorder(&recorder);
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

#endif
