#include "CE_KeypointEntry.h"

#include "CE_AbsCurve.h"
#include "SI_IconButton.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

#include <string>

namespace {

// Fields wide enough for a frame or a value with its decimals: a field of
// its natural size shows no digit.
constexpr int theFieldWidth = 64;

} // namespace

CE_KeypointEntry::CE_KeypointEntry(CE_AbsCurve *curve, int index)
    : SI_Container(true, 1, new UI_LayoutHorizontal(0, 0, 0, 0, false)),
      myCurve(curve),
      myIndex(index),
      myFrame(new UI_Value(0.0f)),
      myValue(new UI_Value(0.0f)),
      myClose(new UI_Value(0))
{
    float time = 0.0f, value = 0.0f;
    if (myCurve)
        myCurve->getKey(index, time, value);
    myFrame->setFloat(time);
    myValue->setFloat(value);
    myLabel = new SI_Label(std::to_string(index).c_str(), SI_Looks::LABEL);
    addChild(myLabel);
    myFrameField = new SI_TextEditField(nullptr, nullptr, 1, SI_Looks::TEXT_FIELD, theFieldWidth);
    myFrameField->setValue(myFrame);
    addChild(myFrameField);
    myValueField = new SI_TextEditField(nullptr, nullptr, 1, SI_Looks::TEXT_FIELD, theFieldWidth);
    myValueField->setValue(myValue);
    addChild(myValueField);
    if (myCurve && !myCurve->hasKeyValues())
        myValueField->setEnabled(false);
    myIcon = new SI_IconButton("Title/Close", nullptr, 0, 0, 0, 0, 0, 0);
    myIcon->setValue(myClose);
    addChild(myIcon);
    myFrame->addInterest(this, static_cast<UI_EventMethod>(&CE_KeypointEntry::keyChanged));
    myValue->addInterest(this, static_cast<UI_EventMethod>(&CE_KeypointEntry::keyChanged));
    myClose->addInterest(this, static_cast<UI_EventMethod>(&CE_KeypointEntry::closePressed));
}

CE_KeypointEntry::~CE_KeypointEntry()
{
    // The children go first (the container deletes them): they listen to
    // the values.
    removeAllChildren();
    delete myFrame;
    delete myValue;
    delete myClose;
}

void
CE_KeypointEntry::keyChanged(UI_Event *)
{
    if (myCurve)
        myCurve->setKey(myIndex, myFrame->getFloat(), myValue->getFloat());
}

void
CE_KeypointEntry::closePressed(UI_Event *)
{
    if (myCurve)
        myCurve->deleteKey(myIndex);
}
