/*
 * Shows a key as two editable numbers and a close icon, each bound to a UI_Value whose change
 * calls back into the row. The numbers are a copy read at construction, and edits go to the curve
 * by index, so a row fits its key only as long as the keys keep their numbering.
 */
#include "CE_KeypointEntry.h"

#include "CE_AbsCurve.h"
#include "SI_IconButton.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_TextEdit.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

#include <iomanip>
#include <sstream>
#include <string>

namespace {

// Fields wide enough for a frame or a value with its decimals: a field of
// its natural size shows no digit. The list sizes them for its keys' texts
// (fitFields).
constexpr int theFieldWidth = 64;

// A number as a field shows it, to size the field for.
std::string
textOf(float number)
{
    std::ostringstream out;
    // Six significant digits, not six decimals: 1234.5678 reads 1234.57, and 24 reads 24.
    out << std::setprecision(6) << number;
    return out.str();
}

} // namespace

CE_KeypointEntry::CE_KeypointEntry(CE_AbsCurve *curve, int index)
    : SI_Container(true, 1, new UI_LayoutHorizontal(0, 0, 0, 0, false)),
      myCurve(curve),
      myIndex(index),
      myFrame(new UI_Value(0.0f)),
      myValue(new UI_Value(0.0f)),
      myClose(new UI_Value(0))
{
    // These zeros are what the fields show without a curve.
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
    // A curve whose keys have no values of their own ignores the value in setKey, so the field
    // takes no input.
    if (myCurve && !myCurve->hasKeyValues())
        myValueField->setEnabled(false);
    myIcon = new SI_IconButton("Title/Close", nullptr, 0, 0, 0, 0, 0, 0);
    myIcon->setValue(myClose);
    addChild(myIcon);
    // Registered last, so that filling in the numbers above is not taken for an edit and written
    // back to the curve.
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
    // Both numbers are sent whichever field changed. The curve may limit the time, and the row
    // does not read it back.
    if (myCurve)
        myCurve->setKey(myIndex, myFrame->getFloat(), myValue->getFloat());
}

void
CE_KeypointEntry::closePressed(UI_Event *)
{
    // Keep this call last: the curve notifies the state, and the list answers a state change by
    // removing its rows.
    if (myCurve)
        myCurve->deleteKey(myIndex);
}

std::string
CE_KeypointEntry::frameText() const
{
    return textOf(myFrame->getFloat());
}

std::string
CE_KeypointEntry::valueText() const
{
    return textOf(myValue->getFloat());
}

void
CE_KeypointEntry::fitFields(const std::string &frame, const std::string &value)
{
    // The minimum is counted in characters: a frame of "12" is sized as "000", a value of "12.5"
    // as "0.000". The reference keeps the temporary string alive to the end of the function.
    const std::string &f = frame.size() < 3 ? std::string("000") : frame;
    const std::string &v = value.size() < 5 ? std::string("0.000") : value;
    myFrameField->setWidthForText(f.c_str());
    myValueField->setWidthForText(v.c_str());
    // A field whose editor reports no width keeps the size it has.
    for (SI_TextEditField *field : {myFrameField, myValueField})
        if (UI_TextEdit *edit = field->getTextEdit())
            if (edit->getRequestedWidth() > 0)
                field->setSize(edit->getRequestedWidth(), field->getRequestedHeight());
}
