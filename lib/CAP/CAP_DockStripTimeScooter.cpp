/*
 * Keeps the frame slider and its player buttons in step with the project's time, both ways.
 * Messages from the project, its network and the environment arrive in handleMessage() and lead to
 * the sync methods, which copy the project's state into myFrame, myRange and the slider's marks.
 * What the user changes comes back as events to frameChanged() and rangeChanged(), which write it
 * to the project. Changes made by the sync methods name this strip as their source and are ignored
 * there, so the two directions do not chase each other.
 */
#include "CAP_DockStripTimeScooter.h"

#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "COP_Network.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "OP_Selection.h"
#include "PJ_Notify.h"
#include "PRM_Base.h"
#include "SI_UserTimeSlider.h"
#include "PJ_Project.h"
#include "UI_Event.h"
#include "UT_FrameRange.h"
#include "cap_UserTimeScooter.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// A missing element reads as 0.
float
elementOf(const UI_Vector &range, int i)
{
    UI_Value *element = range.getElement(i);
    return element ? element->getFloat() : 0.0f;
}

typedef MSG_Handlers<CAP_DockStripTimeScooter> Handlers;
} // namespace

const MSG_Handlers<CAP_DockStripTimeScooter> CAP_DockStripTimeScooter::theHandlers = {
    Handlers::on<&CAP_DockStripTimeScooter::onSelectionChanged>(PJ_Notify::getTable(),
                                                                PJ_Notify::SELECTION_CHANGED),
    Handlers::on<&CAP_DockStripTimeScooter::onUserTimeChanged>(PJ_Notify::getTable(),
                                                               PJ_Notify::USERTIME_CHANGED),
    Handlers::on<&CAP_DockStripTimeScooter::onCurrentSampleChanged>(
        PJ_Notify::getTable(), PJ_Notify::CURRENT_SAMPLE_CHANGED),
    Handlers::on<&CAP_DockStripTimeScooter::onSampleRangeChanged>(
        PJ_Notify::getTable(), PJ_Notify::SAMPLE_RANGE_CHANGED),
    Handlers::on<&CAP_DockStripTimeScooter::onEnvironmentChange>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CHANGE),
    Handlers::on<&CAP_DockStripTimeScooter::onEnvironmentClose>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CLOSE),
    Handlers::on<&CAP_DockStripTimeScooter::onDeleted>(OP_Notify::getTable(),
                                                       OP_NOTIFY_DELETED),
    Handlers::on<&CAP_DockStripTimeScooter::onOutOfDate>(OP_Notify::getTable(),
                                                         OP_NOTIFY_OUT_OF_DATE),
};

bool
CAP_DockStripTimeScooter::start()
{
    return startKind("Time Scooter", "timescooter", DOCK_ChildId::KIND_STRIP, 8,
                     DOCK_ChildCreator::DOCKABLE | DOCK_ChildCreator::NOT_LEFT_RIGHT |
                     DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::SIDE_BOTTOM, &create);
}

DOCK_Child *
CAP_DockStripTimeScooter::create(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                                 bool)
{
    return new CAP_DockStripTimeScooter(creator, name, dock, environmentOf(dock));
}

CAP_DockStripTimeScooter::CAP_DockStripTimeScooter(DOCK_ChildCreator *creator, const char *name,
                                                   DOCK_Dock *dock,
                                                   COPUI_Environment *environment)
    : CAP_DockChildOf(creator, name, dock, new cap_UserTimeScooter()), myFrame(1.0f),
      myRange(2, false), myEnvironment(environment)
{
    // The cast holds because the contents are the cap_UserTimeScooter handed to the base class
    // above.
    myScooter = static_cast<cap_UserTimeScooter *>(getContents());
    myFrame.setFloat(1.0f);
    setStretchHorizontal(true);
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
    myScooter->setRangeValue(&myRange);
    myScooter->setValue(&myFrame);
    myScooter->buildRow();
    // Done before the interests are added, so that filling in the project's values is not taken
    // for a user's change.
    syncAll();
    myFrame.addInterest(this,
                        static_cast<UI_EventMethod>(&CAP_DockStripTimeScooter::frameChanged));
    myRange.addInterest(this,
                        static_cast<UI_EventMethod>(&CAP_DockStripTimeScooter::rangeChanged));
    myScooter->getPlayerValue().addInterest(
        this, static_cast<UI_EventMethod>(&CAP_DockStripTimeScooter::playerChanged));
}

CAP_DockStripTimeScooter::~CAP_DockStripTimeScooter()
{
    // Null once the environment has closed, so the listener is not removed a second time.
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    unwatchNetwork();
    myFrame.removeInterest(this);
    myRange.removeInterest(this);
    myScooter->getPlayerValue().removeInterest(this);
}

MSG_Message *
CAP_DockStripTimeScooter::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CAP_DockChild::handleMessage(msg); });
}

// Null without an environment or after it closed; the callers check this and then do nothing.
PJ_Project *
CAP_DockStripTimeScooter::project() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

void
CAP_DockStripTimeScooter::syncAll()
{
    syncNetwork();
    syncTime();
    syncFrame();
    syncRange();
    syncKeyMarks();
}

// Moves the listener to the project's top network when that is another one than before. The same
// address returns early, so the strip is not added twice; a project without a network gives a null
// address, which just ends the old watch.
void
CAP_DockStripTimeScooter::syncNetwork()
{
    PJ_Project *p = project();
    if (!p)
        return;
    const MSG_Address top = p->getNetwork() ? p->getNetwork()->getAddress() : MSG_Address();
    if (top == myNetwork)
        return;
    unwatchNetwork();
    myNetwork = top;
    if (OP_Node *network = OP_Node::lookup(myNetwork))
        network->addListener(getAddress());
}

// Goes by address instead of a kept pointer, since the node may have been deleted meanwhile; the
// address is cleared either way.
void
CAP_DockStripTimeScooter::unwatchNetwork()
{
    if (OP_Node *network = OP_Node::lookup(myNetwork))
        network->removeListener(getAddress());
    myNetwork = MSG_Address();
}

// Selected nodes with keys at 1 and 10 and at 10 and 24 give the marks 1, 10 and 24. With nothing
// selected the set is empty, which clears the old marks.
void
CAP_DockStripTimeScooter::syncKeyMarks()
{
    PJ_Project *p = project();
    if (!p)
        return;
    // The union of the key frames of every selected node that is still
    // there.
    PRM_KeyTimeSet keys;
    if (OP_Selection *selection = p->getSelection())
        for (const MSG_Address &address : selection->getAddresses())
            if (OP_Node *node = OP_Node::lookup(address))
                node->collectFromParms(keys);
    std::set<float> marks;
    for (const UT_Frame &key : keys)
        marks.insert(float(key));
    // A drag changes the network at every step; the slider is drawn again
    // only when its marks change.
    SI_UserTimeSlider *slider = myScooter->getSlider();
    if (slider && slider->getMarks() != marks)
    {
        slider->setMarks(marks);
        slider->refresh(UI_REFRESH_POSTED);
    }
}

void
CAP_DockStripTimeScooter::syncTime()
{
    if (PJ_Project *p = project())
        myScooter->setUserTime(p->getUserTime());
}

void
CAP_DockStripTimeScooter::syncFrame()
{
    PJ_Project *p = project();
    if (!p)
        return;
    const float frame = float(p->getCurrentSample());
    // Announced only on a difference, with this strip as the source, so that frameChanged() does
    // not send the frame back to the project.
    if (myFrame.getFloat() != frame)
    {
        myFrame.setFloat(frame);
        myFrame.changed(this, UI_VALUE_CHANGED);
    }
}

void
CAP_DockStripTimeScooter::syncRange()
{
    PJ_Project *p = project();
    if (!p)
        return;
    const UT_FrameRange &range = p->getSampleRange();
    const float start = float(range.getStart());
    // The last frame belongs to the range: a start of 1 and a length of 100 give 1 + 100 - 1 =
    // 100.
    const float last = start + range.getLength() - 1.0f;
    const float wanted[2] = {start, last};
    for (int i = 0; i < 2; ++i)
    {
        UI_Value *element = myRange.getElement(i);
        // The ends are compared one by one, so an end that stayed the same is not announced.
        if (element && element->getFloat() != wanted[i])
        {
            element->setFloat(wanted[i]);
            element->changed(this, UI_VALUE_CHANGED);
        }
    }
}

void
CAP_DockStripTimeScooter::onSelectionChanged(const PJ_Notify &)
{
    syncKeyMarks();
}

// Reads the frame and the range again as well; their own comparisons keep values that did not
// change quiet.
void
CAP_DockStripTimeScooter::onUserTimeChanged(const PJ_Notify &)
{
    syncTime();
    syncFrame();
    syncRange();
}

void
CAP_DockStripTimeScooter::onCurrentSampleChanged(const PJ_Notify &)
{
    syncFrame();
}

void
CAP_DockStripTimeScooter::onSampleRangeChanged(const PJ_Notify &)
{
    syncRange();
}

// The environment may now have another project, so everything is read again and the network watch
// moves along.
void
CAP_DockStripTimeScooter::onEnvironmentChange(const COPUI_Notify &)
{
    syncAll();
}

void
CAP_DockStripTimeScooter::onEnvironmentClose(const COPUI_Notify &)
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // From here project() returns null, which turns later syncs and user events into no-ops.
    myEnvironment = nullptr;
    unwatchNetwork();
}

// Doesn't call unwatchNetwork(), which would reach into the node being deleted. With the address
// null, the next syncNetwork() sees a difference and watches the network that is there then.
void
CAP_DockStripTimeScooter::onDeleted(const OP_NotifyTarget &notify)
{
    // The node is going: only the address is forgotten.
    if (!myNetwork.isNull() && notify.getTarget() == myNetwork)
        myNetwork = MSG_Address();
}

// A changed network may have gained or lost keys; as this can come at every step of a drag,
// syncKeyMarks() compares before it redraws.
void
CAP_DockStripTimeScooter::onOutOfDate(const OP_NotifySampleRange &)
{
    syncKeyMarks();
}

void
CAP_DockStripTimeScooter::frameChanged(UI_Event *event)
{
    // The steps of a drag move the project's time too, so that the viewer
    // follows the slider while it is held (and shows the last frame when it
    // is let go).
    if (!event || event->getSource() == this ||
        (event->getReason() != UI_VALUE_CHANGED && event->getReason() != UI_VALUE_ACTIVE))
        return;
    PJ_Project *p = project();
    // Rounds to the nearest whole frame: 12.4 gives 12 and 12.5 gives 13.
    const UT_Frame frame(std::floor(myFrame.getFloat() + 0.5f));
    // A finished change is passed on in any case. A drag step is passed on only when it reaches
    // another whole frame: moving from 12.1 to 12.4 with the project at 12 sends nothing.
    if (p && (event->getReason() == UI_VALUE_CHANGED ||
              float(p->getCurrentSample()) != float(frame)))
        p->setCurrentSample(frame);
}

// Unlike the frame, the range isn't sent during a drag, only when the change is finished.
void
CAP_DockStripTimeScooter::rangeChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED || event->getSource() == this)
        return;
    // Both ends are sent together, even if just one of them changed.
    if (PJ_Project *p = project())
        p->setSampleRange(
            UT_FrameRange(UT_Frame(elementOf(myRange, 0)), UT_Frame(elementOf(myRange, 1))));
}

// Sets the frame as it is, without holding it to the range; the callers below see to that.
void
CAP_DockStripTimeScooter::setFrame(float frame)
{
    myFrame.setFloat(frame);
    // Announced as a user change, so it reaches the project.
    myFrame.changed(nullptr, UI_VALUE_CHANGED);
}

void
CAP_DockStripTimeScooter::firstFrame()
{
    setFrame(elementOf(myRange, 0));
}

void
CAP_DockStripTimeScooter::stepBack()
{
    // Stops at the first frame: in a range from 1 to 100, stepping back from 1 gives max(0, 1) =
    // 1. A frame before the range jumps to its start.
    setFrame(std::max(myFrame.getFloat() - 1.0f, elementOf(myRange, 0)));
}

void
CAP_DockStripTimeScooter::stepForward()
{
    // Stops at the last frame: in a range from 1 to 100, stepping forward from 100 gives min(101,
    // 100) = 100, and from 150 it also lands on 100.
    setFrame(std::min(myFrame.getFloat() + 1.0f, elementOf(myRange, 1)));
}

void
CAP_DockStripTimeScooter::lastFrame()
{
    setFrame(elementOf(myRange, 1));
}

void
CAP_DockStripTimeScooter::playerChanged(UI_Event *event)
{
    if (!event)
        return;
    // The buttons share one interest, so the event's source tells which was pressed; a source that
    // is none of these four does nothing.
    switch (myScooter->buttonOf(event->getSource()))
    {
    case cap_UserTimeScooter::FIRST_FRAME: firstFrame(); break;
    case cap_UserTimeScooter::STEP_BACK: stepBack(); break;
    case cap_UserTimeScooter::STEP_FORWARD: stepForward(); break;
    case cap_UserTimeScooter::LAST_FRAME: lastFrame(); break;
    default: break;
    }
}
