/*
 * Shows one clip node's name, output range and segments, and edits them on a private copy of the
 * node's curve. Typed start and length numbers change that copy, which is then sent whole; a typed
 * name is posted as a rename action instead. The segment sections work on the same copy through a
 * pointer, so it must be detached from them before it dies. update() takes the node's curve again
 * and brings the numbers and the list into line with it.
 */
#include "SE_SequenceExpandable.h"

#include "COPUI_Request.h"
#include "OP_Action.h"
#include "OP_ActionString.h"
#include "OP_Node.h"
#include "SE_CurveSender.h"
#include "SE_OutRangeWidget.h"
#include "SE_SegmentExpandable.h"
#include "SE_SegmentsHierarchy.h"
#include "SI_AlignedLabel.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"

namespace {

// A null event is refused here, so the handlers can call this first without a test of their own.
bool
acts(const UI_Event *event)
{
    return event && (event->getReason() == UI_VALUE_CHANGED ||
                     event->getReason() == UI_VALUE_RANGE_CHANGED);
}

// The clip's first frame and length in whole frames; false without keys.
bool
clipRange(const FC_SampleRemap &curve, int &start, int &length)
{
    // A range needs a first and a last key. On false, start and length are left untouched.
    if (curve.getNumKeys() < 2)
        return false;
    const float s = float(curve.getKey(0).getTime());
    const float e = float(curve.getKey(curve.getNumKeys() - 1).getTime());
    start = SE_CurveSender::round(s);
    // Unlike a segment's End, the last key's time is not a played frame: keys at 1 and 11 give
    // start 1 and length 10.
    length = SE_CurveSender::round(e - s);
    return true;
}

} // namespace

SE_SequenceExpandable::SE_SequenceExpandable(const char *name, OP_Node *node, bool toggle,
                                             bool editableName)
    : myName(new UI_Value(name ? name : "")), myStart(new UI_Value(0)), myLength(new UI_Value(0)),
      myNode(node ? node->getAddress() : MSG_Address()), myToggleOption(toggle),
      myNameOption(editableName)
{
    // The curve has to be copied first, since the range below is read from the copy. The interests
    // follow last, after the initial numbers are in place.
    takeCurve();
    int start = 0, length = 0;
    if (clipRange(myCurve, start, length))
    {
        myStart->setInt(start);
        myLength->setInt(length);
    }
    myName->addInterest(this, static_cast<UI_EventMethod>(&SE_SequenceExpandable::nameChanged));
    myStart->addInterest(this,
                         static_cast<UI_EventMethod>(&SE_SequenceExpandable::startChanged));
    myLength->addInterest(this,
                          static_cast<UI_EventMethod>(&SE_SequenceExpandable::lengthChanged));
}

SE_SequenceExpandable::~SE_SequenceExpandable()
{
    myName->removeInterest(this);
    myStart->removeInterest(this);
    myLength->removeInterest(this);
    // The segment entries share the curve; they go with the section, after
    // the curve, so they forget it now.
    if (mySegments)
        for (int i = 0; i < mySegments->getNumEntries(); ++i)
            if (SE_SegmentExpandable *entry = mySegments->getEntry(i))
                entry->forgetCurve();
    delete myName;
    delete myStart;
    delete myLength;
}

void
SE_SequenceExpandable::interestDeleted(UI_Object *deleted)
{
    // Drops the pointer to a list that is already gone, so that update() and the destructor skip
    // it.
    if (deleted && deleted == mySegments)
        mySegments = nullptr;
    SI_Expandable::interestDeleted(deleted);
}

void
SE_SequenceExpandable::takeCurve()
{
    // If no curve is found for the node, the previous copy stays; it is not emptied.
    if (const FC_SampleRemap *curve = SE_CurveSender::curveOf(myNode))
        myCurve = *curve;
}

void
SE_SequenceExpandable::buildContents(UI_Value *labelWidth, UI_Value *strip)
{
    // Kept because update() may have to rebuild the segment list later with the same label width.
    myLabelWidth = labelWidth;
    UI_Feel *nameFeel = nullptr;
    if (myNameOption)
    {
        auto *field = new SI_TextEditField(nullptr, nullptr, 1, SI_Looks::TEXT_FIELD);
        field->setValue(myName);
        nameFeel = field;
    }
    else
        nameFeel = new SI_AlignedLabel(myName, labelWidth, SI_Looks::LABEL, 2);
    myRange = new SE_OutRangeWidget(myStart, nullptr, myLength, nullptr);
    // Only the start is open for typing at first; the length field shows its number but is
    // disabled.
    myRange->enableStart(true);
    myRange->enableLength(false);

    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 4, 0, false));
    if (myToggleOption)
    {
        myToggle = new SI_Button("", UI_Button::TOGGLE, 0, 0, 0, 0, 0, 0);
        myToggle->setValue(strip);
        row->addChild(myToggle);
    }
    row->addChild(nameFeel);
    row->addChild(myRange);

    // The list gets the address of the member copy. takeCurve() assigns into that same object, so
    // the pointer stays good across updates.
    mySegments = new SE_SegmentsHierarchy(&myCurve, myNode);
    mySegments->build(myNode, labelWidth);
    addChild(row);
    addChild(mySegments);
}

void
SE_SequenceExpandable::update(OP_Node *node)
{
    const MSG_Address address = node ? node->getAddress() : MSG_Address();
    const bool same = address == myNode;
    // Counted before takeCurve() overwrites the copy; afterwards the old number of spans would be
    // lost.
    const unsigned before = myCurve.getNumSpans();
    myNode = address;
    takeCurve();
    int start = 0, length = 0;
    if (clipRange(myCurve, start, length))
    {
        // Announced only on a real difference. After an edit made here the number already matches,
        // so the node's answer causes no further notice.
        if (myStart->getInt() != start)
        {
            myStart->setInt(start);
            myStart->changed(this, 1);
        }
        if (myLength->getInt() != length)
        {
            myLength->setInt(length);
            myLength->changed(this, 1);
        }
    }
    if (!mySegments)
        return;
    // The sections are counted as well, because one may have removed a span from the shared copy.
    // With three sections and one span removed, the copy and the node may both have two spans, yet
    // the list still has three sections and must be rebuilt.
    if (same && myCurve.getNumSpans() == before &&
        unsigned(mySegments->getNumEntries()) == before)
        mySegments->refresh();
    else
        mySegments->build(myNode, myLabelWidth);
}

void
SE_SequenceExpandable::setNodeName(const char *text)
{
    myName->setString(text ? text : "");
    myName->changed(this, 1);
}

// Typed names go to the node, which answers with "namechanged".
void
SE_SequenceExpandable::nameChanged(UI_Event *event)
{
    // Nothing is posted when the address no longer leads to a node.
    if (!acts(event) || !OP_Node::lookup(myNode))
        return;
    COPUI_Request(getAddress())
        .post(new OP_ActionString(getAddress(), OP_ACTION_RENAME, myName->getString()), myNode);
}

// The whole clip moves so that it starts at the typed frame.
void
SE_SequenceExpandable::startChanged(UI_Event *event)
{
    int start = 0, length = 0;
    if (!acts(event) || !clipRange(myCurve, start, length))
        return;
    // The copy still has the old start, so the difference is the shift: a clip starting at 1 with
    // 5 typed moves by 4, and its length stays.
    const int d = myStart->getInt() - start;
    if (d == 0)
        return;
    myCurve.shiftAll(float(d));
    SE_CurveSender::send(getAddress(), myNode, myCurve);
}

// The first segment's end moves by the change, its source end following
// its rate.
void
SE_SequenceExpandable::lengthChanged(UI_Event *event)
{
    int start = 0, length = 0;
    if (!acts(event) || !clipRange(myCurve, start, length))
        return;
    // Measured against the whole clip but applied to segment 0: a length of 10 with 12 typed moves
    // that segment's end by 2.
    const int d = myLength->getInt() - length;
    if (d == 0)
        return;
    myCurve.trimSpanEnd(0, float(d), true);
    SE_CurveSender::send(getAddress(), myNode, myCurve);
}
