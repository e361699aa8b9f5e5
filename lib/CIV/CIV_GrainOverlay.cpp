/*
 * Lets the user draw boxes on the node's second input, measures the grain inside them and writes
 * matching settings to the node. Requests arrive through the viewer's extra values: an EXTRA_VALUE
 * notice leads to onValues, which serves reset, undo and compute. analyze submits one background
 * request and keeps its statistics ops in myPending. When that request reports its end, finish
 * sums the results, passes them through CIV_GrainFit and calls write, while an error or abort goes
 * to abandon.
 */
#include "CIV_GrainOverlay.h"

#include "CIV_ExecSubmit.h"
#include "CIV_State.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "IM_Context.h"
#include "IM_GrainStats.h"
#include "IM_Region.h"
#include "IM_SepConvolve.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayObject.h"
#include "IV_ViewInfo.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "PRM_Id.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>

namespace {

typedef MSG_Handlers<CIV_GrainOverlay> Handlers;

IV_OverlayCreator *theCreator = nullptr;

// Indices into theKeys, so both must keep the same order.
enum
{
    NUM_BOXES,
    COMPUTE,
    UNDO_BOX,
    RESET
};

} // namespace

const char *const CIV_GrainOverlay::theKeys[4] = {"grain_num_boxes", "grain_compute",
                                                  "grain_undo_box", "grain_reset"};
const char *const CIV_GrainOverlay::theStatusKey = "grain_status";

const MSG_Handlers<CIV_GrainOverlay> CIV_GrainOverlay::theHandlers = {
    Handlers::onThenBase<&CIV_GrainOverlay::onValues>(IV_Notify::getTable(),
                                                      IV_Notify::EXTRA_VALUE),
    Handlers::onThenBase<&CIV_GrainOverlay::onAllDone>(EXEC_Notify::getTable(),
                                                       EXEC_Notify::ALLDONE),
    Handlers::onThenBase<&CIV_GrainOverlay::onError>(EXEC_Notify::getTable(),
                                                     EXEC_Notify::ERROR),
    Handlers::onThenBase<&CIV_GrainOverlay::onUserAbort>(EXEC_Notify::getTable(),
                                                         EXEC_Notify::USERABORT),
};

bool
CIV_GrainOverlay::createCreator()
{
    if (!theCreator)
    {
        IV_OverlayCreator::Option strip;
        strip.name = "grain";
        strip.first = 1;
        strip.second = 10;
        theCreator = new IV_OverlayCreator("Grain", "grain", &create, true, false, {strip});
    }
    return theCreator != nullptr;
}

IV_OverlayCreator *
CIV_GrainOverlay::getCreator()
{
    return theCreator;
}

void
CIV_GrainOverlay::destroyCreator()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_Overlay *
CIV_GrainOverlay::create(UI_Object *, IV_State *state, const char *name)
{
    auto *overlay = new CIV_GrainOverlay(state);
    if (name)
        overlay->setOverlayName(name);
    return overlay;
}

CIV_GrainOverlay::CIV_GrainOverlay(IV_State *state) : CIV_CopOverlay(state, theCreator)
{
    // Without a registered creator the overlay gets its name here.
    if (!theCreator)
        setOverlayName("grain");
    setPickRendered(true);
    if (!state)
        return;
    for (const char *key : theKeys)
        state->getExtraValues().set(key, UT_Value(0), false);
    state->getExtraValues().set(theStatusKey, UT_Value(""), false);
    // Sent once, after all five values exist, so that a listener never finds only some of them.
    state->notify(IV_Notify::EXTRA_VALUE, 0);
}

CIV_GrainOverlay::~CIV_GrainOverlay()
{
    if (IV_State *state = getState())
    {
        // The values belong to this overlay and leave the viewer's table with it.
        for (const char *key : theKeys)
            state->getExtraValues().remove(key);
        state->getExtraValues().remove(theStatusKey);
    }
    dropPending();
}

void
CIV_GrainOverlay::setParent(UI_Feel *parent)
{
    CIV_CopOverlay::setParent(parent);
    // Takes over the parent's requested size at once, but only when both sides are positive.
    if (parent && parent->getRequestedWidth() > 0 && parent->getRequestedHeight() > 0)
    {
        setGeometry(0, 0, parent->getRequestedWidth(), parent->getRequestedHeight());
        layout();
    }
}

MSG_Message *
CIV_GrainOverlay::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CIV_CopOverlay::handleMessage(msg); });
}

void
CIV_GrainOverlay::dropPending()
{
    // myPending owns one reference to each op, taken in analyze and given back here. The request
    // number goes back to -1, which stands for none, as a failed submit is negative too.
    for (IM_GrainStats *op : myPending)
        IM_Op::decRef(op);
    myPending.clear();
    myRequest = -1;
}

void
CIV_GrainOverlay::setStatus(const char *text)
{
    if (IV_State *state = getState())
        state->getExtraValues().set(theStatusKey, UT_Value(text), true);
}

void
CIV_GrainOverlay::countBoxes()
{
    IV_State *state = getState();
    if (!state)
        return;
    // The count is stored before the notice goes out, so onValues finds it equal to the number of
    // boxes and has nothing to correct.
    state->getExtraValues().set(theKeys[NUM_BOXES], UT_Value(int(myBoxes.size())), true);
    state->notify(IV_Notify::EXTRA_VALUE, 0);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_GrainOverlay::addBox(const Box &box)
{
    myBoxes.push_back(box);
    countBoxes();
}

// --- Drawing boxes -------------------------------------------------------------

void
CIV_GrainOverlay::pointer(const RE_Event &event, float &x, float &y) const
{
    getView().viewerToUnit(event.getX(), event.getY(), x, y);
}

void
CIV_GrainOverlay::leftPress(RE_Event &event)
{
    // Boxes are kept in unit space, so they stay on the same part of the image when the view
    // changes.
    pointer(event, myPress[0], myPress[1]);
    myCurrent[0] = myPress[0];
    myCurrent[1] = myPress[1];
    myDrawing = true;
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_GrainOverlay::leftDrag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    pointer(event, myCurrent[0], myCurrent[1]);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_GrainOverlay::leftRelease(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    pointer(event, myCurrent[0], myCurrent[1]);
    myDrawing = false;
    // Width and height are negative when the box was dragged backwards, and boxRegion sorts that
    // out. A click without movement is also added and counted, but its region is empty and analyze
    // skips it.
    addBox({myPress[0], myPress[1], myCurrent[0] - myPress[0], myCurrent[1] - myPress[1]});
    setGrab(false);
}

bool
CIV_GrainOverlay::showsSecondInput() const
{
    const CIV_State *state = getCivState();
    // Source index 1 is the second input, the same one analyze reads through getInputNode(1).
    return state && state->getViewerSourceKind(0) == CIV_State::SOURCE_INPUT &&
           state->getViewerSourceIndex(0) == 1;
}

void
CIV_GrainOverlay::draw(RE_Render &r)
{
    // Returns for picking too, so while the viewer shows anything else there is no area to pick.
    if (!showsSecondInput())
        return;
    const IV_ViewInfo &view = getView();
    view.beginDraw(r);
    if (r.isPicking())
    {
        // Fills the whole image for picking, so that a press anywhere on it can start a box.
        r.pushPickId(getAddress(), 0);
        r.fillRect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    else
    {
        r.pushColor(IV_OverlayObject::gadgetColor(5, false));
        for (const Box &box : myBoxes)
            r.drawRect(box.x, box.y, box.w, box.h);
        r.popColor();
        // The box under the pointer joins myBoxes only at the release, so until then it is drawn
        // separately, in the lit colour.
        if (myDrawing)
        {
            r.pushColor(IV_OverlayObject::gadgetColor(5, true));
            r.drawRect(myPress[0], myPress[1], myCurrent[0] - myPress[0],
                       myCurrent[1] - myPress[1]);
            r.popColor();
        }
    }
    view.endDraw(r);
}

void
CIV_GrainOverlay::pickDraw(RE_Render &r)
{
    draw(r);
}

// --- Values --------------------------------------------------------------------

void
CIV_GrainOverlay::onValues(const IV_Notify &)
{
    IV_State *state = getState();
    if (!state)
        return;
    UT_ValueMap &values = state->getExtraValues();
    int v = 0;
    // The count is for display only. If the table says 5 while there are 2 boxes, 2 is put back.
    if (values.getInt(theKeys[NUM_BOXES], v) && v != int(myBoxes.size()))
        values.set(theKeys[NUM_BOXES], UT_Value(int(myBoxes.size())), true);
    // Reset and undo work like push buttons: 1 asks for the action, and the value is set back to 0
    // before countBoxes sends its notice. If undo were still 1 at that point, a nested call would
    // remove a second box.
    if (values.getInt(theKeys[RESET], v) && v == 1)
    {
        myBoxes.clear();
        values.set(theKeys[RESET], UT_Value(0), true);
        countBoxes();
    }
    if (values.getInt(theKeys[UNDO_BOX], v) && v == 1)
    {
        if (!myBoxes.empty())
            myBoxes.pop_back();
        values.set(theKeys[UNDO_BOX], UT_Value(0), true);
        countBoxes();
    }
    if (values.getInt(theKeys[COMPUTE], v))
    {
        // Set back before analyze starts, while v still holds what was asked.
        values.set(theKeys[COMPUTE], UT_Value(0), true);
        if (v == 1)
            analyze();
    }
}

// --- Analysis ------------------------------------------------------------------

IM_Region
CIV_GrainOverlay::boxRegion(const Box &box, int width, int height)
{
    float x = box.x, y = box.y, w = box.w, h = box.h;
    // Turns a box dragged backwards into one with positive size: x 0.75 with width -0.25 becomes x
    // 0.5 with width 0.25.
    if (w < 0)
    {
        x += w;
        w = -w;
    }
    if (h < 0)
    {
        y += h;
        h = -h;
    }
    // Unit values become whole pixels, rounded down: on an image 1000 wide, x 0.5 and width 0.25
    // give 250 pixels starting at 500. A box narrower than one pixel gets width 0 and counts as
    // empty.
    IM_Region region(int(std::floor(float(width) * w)), int(std::floor(float(height) * h)),
                     int(std::floor(float(width) * x)), int(std::floor(float(height) * y)));
    // No statistic reads outside the image.
    if (region.isEmpty() || !region.intersect(IM_Region(width, height, 0, 0)))
        return IM_Region();
    return region;
}

bool
CIV_GrainOverlay::analyze()
{
    OP_Node *node = getNode();
    IV_State *state = getState();
    OP_Node *input = node ? node->getInputNode(1) : nullptr;
    // Only one analysis runs at a time, because myPending and myRequest describe a single request.
    // A second one is refused before anything is built or any status changes.
    if (!input || !state || isPending())
        return false;

    IM_Context context;
    context.setQuality(IM_Context::HIGH);
    context.setFrame(state->getCurrentTime());
    context.setReferenceIndex(0);
    context.setReferenceKind(IM_Context::OUTPUT);
    // Measured at full scale whatever the viewer shows, since correlations between neighbouring
    // pixels change when an image is resized.
    context.setScale(1.0f, 1.0f);

    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    // Errors raised while the ops are built go to the local list. The pop below must match this
    // push, so nothing may return in between.
    if (mgr)
        mgr->pushErrorList(&errors);
    auto *list = new EXEC_ProcessList;
    int width = 0, height = 0;
    EXEC_ProcessNode *source = nullptr;
    // source stays null both when the input has no usable size and when it gives no op, and one
    // status text below covers both.
    if (input->getFullSize(width, height, context) && width > 0 && height > 0)
        source = input->getOutputOp(context, *list);
    std::vector<EXEC_ProcessNode *> steps;
    if (source)
    {
        // One blurred copy of the whole image serves all boxes; each statistics op gets the
        // original and this copy as its inputs.
        auto *blur = new IM_SepConvolve;
        blur->setKernelSize(16.0f);
        blur->setKernelShape(0);
        blur->setFloatMath(1);
        blur->setEdgeMode(1);
        blur->getEdgeRegionRef() = IM_Region(width, height, 0, 0);
        // The convolution's second input is its mask: none here.
        EXEC_ProcessNode *smooth = list->addOp(blur, source, nullptr);
        IM_Op::decRef(blur);
        for (const Box &box : myBoxes)
        {
            const IM_Region region = boxRegion(box, width, height);
            // A box off the image is left out and the remaining ones are still measured.
            if (region.isEmpty())
                continue;
            auto *stats = new IM_GrainStats;
            stats->setRegion(region);
            steps.push_back(list->addOp(stats, source, smooth));
            // Unlike the blur, this op is not released here. The reference stays in myPending so
            // that finish can read the results after processing, and dropPending gives it back.
            myPending.push_back(stats);
        }
    }
    if (mgr)
        mgr->popErrorList();
    // No steps means no source or no box on the image. The list has not been submitted yet, so it
    // is deleted here.
    if (steps.empty())
    {
        delete list;
        dropPending();
        setStatus(source ? "No box lies on the image" : "The second input has no image");
        return false;
    }
    // A node without an op takes all the statistics as inputs, so one request covers every box.
    list->addOp(nullptr, steps);
    list->setCacheDepth(2);
    // Set before submitting, so that a failure text set below replaces it and not the other way
    // round.
    setStatus("Analyzing...");
    myRequest = CIV_ExecSubmit::submit(list, getAddress(), 10, 1);
    if (myRequest < 0)
    {
        dropPending();
        setStatus("The analysis could not start");
        return false;
    }
    return true;
}

// Only the end of the pending analysis's request counts.
bool
CIV_GrainOverlay::endsAnalysis(const EXEC_Notify &note) const
{
    return isPending() && int(note.getRequestNumber()) == myRequest;
}

void
CIV_GrainOverlay::onAllDone(const EXEC_Notify &note)
{
    if (!endsAnalysis(note))
        return;
    // Runs before the notice, so that listeners already see the final status.
    finish();
    showValues();
}

void
CIV_GrainOverlay::onError(const EXEC_Notify &note)
{
    if (endsAnalysis(note))
        abandon("The analysis failed");
}

void
CIV_GrainOverlay::onUserAbort(const EXEC_Notify &note)
{
    if (endsAnalysis(note))
        abandon("The analysis was stopped");
}

// A failed or stopped analysis leaves "  Analyze  " usable again.
void
CIV_GrainOverlay::abandon(const char *status)
{
    dropPending();
    setStatus(status);
    showValues();
}

void
CIV_GrainOverlay::showValues()
{
    if (IV_State *state = getState())
        state->notify(IV_Notify::EXTRA_VALUE, 0);
}

void
CIV_GrainOverlay::finish()
{
    CIV_GrainFit::Sums total;
    // The raw sums are added before anything is divided, so each box weighs by its number of
    // pixels. Where boxes overlap, the shared pixels count more than once.
    for (auto it = myPending.rbegin(); it != myPending.rend(); ++it)
    {
        CIV_GrainFit::Sums sums;
        (*it)->getStats(sums.count, sums.sumSq, sums.lag1, sums.lag2, sums.cross);
        total.add(sums);
    }
    // The results are copied by now, so the ops can go before the fit. Whatever happens below,
    // nothing stays pending and a new analysis can start.
    dropPending();
    CIV_GrainFit::Measurements measured;
    CIV_GrainFit::Parameters parms;
    const char *reason = "";
    // convert runs only if measure succeeded, and reason holds the text of whichever step failed.
    if (!CIV_GrainFit::measure(total, measured, reason) ||
        !CIV_GrainFit::convert(measured, parms, reason))
    {
        setStatus(reason);
        return;
    }
    write(parms);
}

void
CIV_GrainOverlay::write(const CIV_GrainFit::Parameters &parms)
{
    OP_Node *node = getNode();
    IV_State *state = getState();
    if (!node || !state)
        return;
    // Single precision is what the node keeps: a value past its range
    // would become infinite there.
    const float values[] = {float(parms.meanStdDev()),     float(parms.stdDev[0]),
                            float(parms.stdDev[1]),        float(parms.stdDev[2]),
                            float(parms.colorCorr),        float(parms.meanSpatialCorr()),
                            float(parms.spatialCorr[0]),   float(parms.spatialCorr[1]),
                            float(parms.spatialCorr[2])};
    // convert checked doubles, but 1e39 is finite as a double and infinite as a float. All nine
    // values are tested before the bloc opens, so a bad one leaves the node untouched.
    for (float v : values)
        if (!std::isfinite(v))
        {
            setStatus("The measured grain gives no usable settings");
            return;
        }
    struct Entry
    {
        const char *name;
        const char *other;  // the same value under the node's own name
        UT_Value value;
    };
    // The indices follow the order of values above: 0 is the mean deviation, 1 to 3 the channels,
    // 4 the colour correlation, 5 the mean spatial correlation and 6 to 8 its channels. The first
    // and last entries are constants written along with them.
    const Entry entries[] = {
        {"custom.film_type", nullptr, UT_Value(0)},
        {"custom.std_dev", nullptr, UT_Value(values[0])},
        {"custom.std_dev_list.red", "custom.std_dev.red", UT_Value(values[1])},
        {"custom.std_dev_list.green", "custom.std_dev.green", UT_Value(values[2])},
        {"custom.std_dev_list.blue", "custom.std_dev.blue", UT_Value(values[3])},
        {"custom.color_corr", nullptr, UT_Value(values[4])},
        {"custom.spatial_corr", nullptr, UT_Value(values[5])},
        {"custom.spatial_corr.red", nullptr, UT_Value(values[6])},
        {"custom.spatial_corr.green", nullptr, UT_Value(values[7])},
        {"custom.spatial_corr.blue", nullptr, UT_Value(values[8])},
        {"grain_size", nullptr, UT_Value(1.0f)},
    };
    const UT_Frame time = state->getCurrentTime();
    // All writes share one bloc and one time, so the settings change together.
    beginBloc(OP_BlocType::PARM, false, "grain analysis");
    for (const Entry &entry : entries)
    {
        PRM_Id id;
        // The second name is tried only if the first is not found. A parameter found under neither
        // is skipped and the rest are still written.
        if (node->getParmAddress(entry.name, id) ||
            (entry.other && node->getParmAddress(entry.other, id)))
            setParm(id, entry.value, time, false);
    }
    endBloc(OP_BlocType::PARM, false);
    setStatus("Grain settings written");
}
