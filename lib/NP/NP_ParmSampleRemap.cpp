/*
 * Edits a sample remap through four whole-frame fields and a private working copy. readRemap
 * copies the parameter's remap, and showValues writes it to the fields and remembers what it wrote
 * in myShown. A field's edit comes to its listener, which checks it with isFinal, changes the copy
 * and calls send to pass the whole remap to the node. update then starts again from the
 * parameter's remap. Changes the widget makes itself carry it as their source, which keeps them
 * from being taken for edits.
 */
#include "NP_ParmSampleRemap.h"

#include "COPUI_Request.h"
#include "FC_Interp.h"
#include "FC_SampleRemap.h"
#include "NP_AlignedContainer.h"
#include "NP_BaseHierarchy.h"
#include "NP_ParmMulti.h"
#include "NP_State.h"
#include "OP_Action.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "PRM_Base.h"
#include "PRM_SampleRemap.h"
#include "SI_Expandable.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"
#include "np_OutRangeWidget.h"
#include "np_SourceRangeWidget.h"

#include <cmath>

namespace {

enum
{
    START_AT,
    LENGTH,
    SOURCE_BEGIN,
    END
};

// Smaller differences count as none, both in the test for a simple remap and in edits.
const float theEpsilon = 0.00001f;

// Halves go up: 2.5 gives 3 and -2.5 gives -2, where a plain cast would cut toward zero.
int
nearest(double x)
{
    return int(std::floor(x + 0.5));
}

} // namespace

NP_ParmSampleRemap::NP_ParmSampleRemap(OP_Node *node, PRM_Base *parm, NP_State *state)
    : NP_Base(node, parm, state), myStartAt(new UI_Value(0)), myLength(new UI_Value(0)),
      mySourceBegin(new UI_Value(0)), myEnd(new UI_Value(0)), myFirstPartner(new UI_Value(0)),
      mySecondPartner(new UI_Value(0)), myRemap(new FC_SampleRemap)
{
    readRemap();
    // Only the four field values are listened to; the two partner values just go to the row
    // widgets.
    myStartAt->addInterest(this,
                           static_cast<UI_EventMethod>(&NP_ParmSampleRemap::startAtChanged));
    myLength->addInterest(this, static_cast<UI_EventMethod>(&NP_ParmSampleRemap::lengthChanged));
    mySourceBegin->addInterest(
        this, static_cast<UI_EventMethod>(&NP_ParmSampleRemap::sourceBeginChanged));
    myEnd->addInterest(this, static_cast<UI_EventMethod>(&NP_ParmSampleRemap::endChanged));
}

NP_ParmSampleRemap::~NP_ParmSampleRemap()
{
    // The fields are bound to the values: the feels go first.
    delete getTopFeel();
    setTopFeel(nullptr);
    for (UI_Value *value :
         {myStartAt, myLength, mySourceBegin, myEnd, myFirstPartner, mySecondPartner})
    {
        value->removeInterest(this);
        delete value;
    }
}

// The span count is tested first, so span 0 is not asked for in an empty remap.
bool
NP_ParmSampleRemap::isSimple(const FC_SampleRemap &remap)
{
    if (remap.getNumSpans() != 1)
        return false;
    FC_Interp *segment = remap.getSpanInterp(0);
    return segment && segment->getType() == FC_INTERP_LINEAR &&
           std::fabs(remap.getSpanLength(0) - remap.getSpanValueSpan(0)) < theEpsilon;
}

void
NP_ParmSampleRemap::fieldValues(const FC_SampleRemap &remap, int &startAt, int &length,
                                int &begin, int &end)
{
    // A remap that gives no frame range is shown with a default-constructed one.
    UT_FrameRange range;
    if (!remap.getFrameRange(range))
        range = UT_FrameRange();
    startAt = nearest(double(range.getStart()));
    length = nearest(double(range.getLength()));
    begin = nearest(double(NP_ParmMulti::asFloat(remap.getSpanStartValue(0))));
    // The end is rounded down while the other three go to the nearest frame: a source from 10.6 to
    // 34.6 shows 11 and 34.
    end = int(std::floor(double(NP_ParmMulti::asFloat(remap.getSpanEndValue(0)))));
}

void
NP_ParmSampleRemap::readRemap()
{
    auto *parm = dynamic_cast<PRM_SampleRemap *>(getParm());
    FC_SampleRemap *remap = parm ? parm->getRemap() : nullptr;
    *myRemap = remap ? *remap : FC_SampleRemap();
}

void
NP_ParmSampleRemap::showValues()
{
    int values[4];
    fieldValues(*myRemap, values[START_AT], values[LENGTH], values[SOURCE_BEGIN], values[END]);
    // For any other shape the source fields show 0, and enableFields disables them along with
    // Length; Start At stays usable.
    if (!isSimple(*myRemap))
        values[SOURCE_BEGIN] = values[END] = 0;
    UI_Value *fields[4] = {myStartAt, myLength, mySourceBegin, myEnd};
    for (int i = 0; i < 4; ++i)
    {
        // myShown is recorded here alone, so it holds the rounded numbers the user saw, not the
        // remap's exact ones.
        myShown[i] = values[i];
        fields[i]->setInt(values[i]);
        // With this widget as source: the listeners do not take it for an
        // edit, and the fields redraw.
        fields[i]->changed(this, UI_VALUE_CHANGED);
    }
}

void
NP_ParmSampleRemap::enableFields()
{
    // The rows exist only after createFeels, while update may run before it, hence the tests.
    const bool simple = isSimple(*myRemap);
    if (myOutRow && myOutRow->getLengthField())
        myOutRow->getLengthField()->setEnabled(simple);
    if (mySourceRow)
        mySourceRow->setEnabled(simple);
}

UI_Feel *
NP_ParmSampleRemap::createFeels(int, NP_Base *, bool, bool)
{
    delete getTopFeel();
    setTopFeel(nullptr);
    auto *level = new NP_BaseHierarchy(this);
    auto *expandable = new SI_Expandable();
    readRemap();
    myOutRow = new np_OutRangeWidget(myStartAt, myLength, myFirstPartner, mySecondPartner);
    myOutRow->addChild(
        new NP_AlignedContainer(getState() ? getState()->getAlignValue() : nullptr));
    mySourceRow = new np_SourceRangeWidget(mySourceBegin, myEnd, myFirstPartner, mySecondPartner);
    mySourceRow->addChild(
        new NP_AlignedContainer(getState() ? getState()->getAlignValue() : nullptr));
    // The rows must exist by now, so that they hear the change and can be enabled or disabled.
    showValues();
    enableFields();
    expandable->addChild(myOutRow);
    expandable->addChild(mySourceRow);
    level->addChild(expandable);
    setTopFeel(level);
    if (getParm())
        level->setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return level;
}

// The copy is read first because both the enabling and the shown values are worked out from it.
void
NP_ParmSampleRemap::update(const OP_Notify *note)
{
    readRemap();
    enableFields();
    showValues();
    NP_Base::update(note);
}

// Other reasons are ignored, so the node gets a remap only for a completed change or a range
// change.
bool
NP_ParmSampleRemap::isFinal(const UI_Event *event) const
{
    if (!event || event->getSource() == this)
        return false;
    return event->getReason() == UI_VALUE_CHANGED || event->getReason() == UI_VALUE_RANGE_CHANGED;
}

// The callers change the working copy first, as the message carries it whole. Without a node
// nothing is sent.
void
NP_ParmSampleRemap::send()
{
    if (!getNode())
        return;
    OP_ActionSetCurve msg(getAddress(), OP_ACTION_SET_PARM_CURVE, getParmId(), *myRemap, true);
    COPUI_Request(getAddress()).send(msg, getNode()->getAddress());
}

void
NP_ParmSampleRemap::startAtChanged(UI_Event *event)
{
    if (!isFinal(event))
        return;
    // Measured from the first key's time rounded, so that a remap of any
    // shape moves as one.
    const float first = myRemap->getNumKeys() > 0 ? float(myRemap->getSpanStartTime(0)) : 0.0f;
    // With the first key at 10.4, shown as 10, typing 15 shifts by 5 and the key lands at 15.4:
    // the fraction survives. Typing 10 again gives a shift of 0 and sends nothing.
    const float shift = float(myStartAt->getInt() - nearest(double(first)));
    if (std::fabs(shift) < theEpsilon)
        return;
    myRemap->shiftAll(shift);
    send();
}

void
NP_ParmSampleRemap::lengthChanged(UI_Event *event)
{
    if (!isFinal(event) || !isSimple(*myRemap))
        return;
    float amount = float(myLength->getInt()) - myRemap->getSpanLength(0);
    if (std::fabs(amount) < theEpsilon)
        return;
    // A segment of no length or less keeps one frame.
    if (myRemap->getSpanLength(0) + amount <= 0.0f)
        amount = 1.0f - myRemap->getSpanLength(0);
    myRemap->trimSpanEnd(0, amount, true);
    send();
}

void
NP_ParmSampleRemap::sourceBeginChanged(UI_Event *event)
{
    if (!isFinal(event) || !isSimple(*myRemap))
        return;
    // The edit is measured against the number shown, not the exact start. If 10.3 is shown as 10,
    // typing 15 moves the start by 5 to 15.3.
    const float delta = float(mySourceBegin->getInt() - myShown[SOURCE_BEGIN]);
    if (std::fabs(delta) < theEpsilon)
        return;
    // The span is read before either end moves. Moving both ends by the same delta keeps it equal
    // to the output length, so the remap stays simple.
    const float span = myRemap->getSpanValueSpan(0);
    const float start = NP_ParmMulti::asFloat(myRemap->getSpanStartValue(0)) + delta;
    myRemap->setSpanStartValue(0, UT_Value(start));
    myRemap->setSpanEndValue(0, UT_Value(start + span));
    send();
}

void
NP_ParmSampleRemap::endChanged(UI_Event *event)
{
    if (!isFinal(event) || !isSimple(*myRemap))
        return;
    const int begin = myShown[SOURCE_BEGIN];
    const int oldEnd = myShown[END];
    const int newEnd = myEnd->getInt();
    // The direction comes from the values shown last. For 10 to 34, an End of 10 or less is
    // refused; when both shown ends are equal, neither test applies.
    const bool forward = begin < oldEnd, backward = begin > oldEnd;
    if ((forward && !(begin < newEnd)) || (backward && !(begin > newEnd)))
    {
        // A reversed source range is refused: the old End comes back.
        myEnd->setInt(oldEnd);
        myEnd->changed(this, UI_VALUE_CHANGED);
        return;
    }
    // The output length follows the source range, one for one, so that
    // the End shown afterwards is the End typed.
    const float amount = float(std::abs(newEnd - begin)) - myRemap->getSpanLength(0);
    if (std::fabs(amount) < theEpsilon)
        return;
    myRemap->trimSpanEnd(0, amount, true);
    send();
}
