#include "NP_ParmNumber.h"

#include "FC_Expression.h"
#include "NP_AlignedContainer.h"
#include "OP_ActionParmSet.h"
#include "OP_NotifyParmFlag.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "SI_ValueSlider.h"
#include "SI_ValueSliderButton.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_TextEdit.h"
#include "UI_Value.h"
#include "UT_CharString.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const unsigned FLAG_RANGE = 0x100u | 0x200u;
const unsigned FLAG_DEPTH = PRM_FLAG_DEPTH_RELATIVE;

float
rangeEnd(const UT_Value &value)
{
    return value.getType() == UT_Value::INT ? float(value.getInt()) : value.getFloat();
}

} // namespace

NP_ParmNumber::NP_ParmNumber(OP_Node *node, PRM_Base *parm, NP_State *state, bool compact)
    : NP_ParmUnary(node, parm, state), myCompact(compact)
{
}

NP_ParmNumber::~NP_ParmNumber()
{
    if (mySlider && mySlider->getTextField())
        mySlider->getTextField()->setExpressionValue(nullptr);
    if (myTypedText)
    {
        myTypedText->removeInterest(this);
        delete myTypedText;
    }
}

void
NP_ParmNumber::expressionTyped(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myTypedText)
        return;
    const std::string text = myTypedText->getString() ? myTypedText->getString() : "";
    std::string why, stored;
    // The text is in the field's unit, as a number typed there would be:
    // the parameter stores it converted.
    if (!toStoredExpression(text, getScaling(), stored))
        why = "\"" + text + "\" cannot be converted: the image has no size here: unchanged";
    else if (setTypedExpression(text, stored, why))
    {
        // Kept, as the expression editor keeps it; one that gives no value
        // here is said at once, so the value it leaves is not a surprise.
        const std::string error = evaluationError(stored);
        if (error.empty())
            return;
        char frame[32];
        std::snprintf(frame, sizeof(frame), "%g", double(float(currentTime())));
        why = "\"" + text + "\" is kept, but at frame " + frame + " it gives no value: " + error;
    }
    if (mySlider && mySlider->getTextField())
        mySlider->getTextField()->tellUser(why);
}

void
NP_ParmNumber::setValue(const UT_Value &value)
{
    const FC_Expression *expression = getState() ? getCurrentExpression() : nullptr;
    if (!expression)
    {
        NP_ParmUnary::setValue(value);
        return;
    }
    if (holdsTypedExpression())
    {
        // A number typed over an expression that was typed replaces it, in
        // one undo step: the curve goes, and the number is the value.
        beginChange("parameter change");
        deleteAllKeys();
        post(new OP_ActionParmSet(getAddress(), OP_ACTION_SET_PARM, getParmId(), currentTime(),
                                  value, true));
        endChange();
        return;
    }
    update(nullptr);
    UT_CharString text;
    expression->getText(text);
    if (mySlider && mySlider->getTextField())
        mySlider->getTextField()->tellUser(
            std::string("holds the expression \"") + (text.buffer() ? text.buffer() : "") +
            "\": a number is not taken; type an expression, or Delete all keys first");
}

void
NP_ParmNumber::getSliderRange(float &low, float &high) const
{
    low = 0.0f;
    high = 1.0f;
    if (getDecl() && getDecl()->getRange())
    {
        low = rangeEnd(getDecl()->getRange()->getMin());
        high = rangeEnd(getDecl()->getRange()->getMax());
    }
    const Scaling s = getScaling();
    if (s.scaledAsFloat)
        return;
    float factor = 0.0f;
    if (s.flags & FLAG_RANGE)
        factor = s.rangeFrame;
    else if ((s.flags & FLAG_DEPTH) && s.depth == 0)
        factor = 255.0f;
    else if ((s.flags & FLAG_DEPTH) && s.depth == 1)
        factor = 65535.0f;
    else
        return;
    low *= factor;
    high *= factor;
    // Whole ends read better, but only where rounding keeps a range that a
    // drag can move through: a small range of a small factor stays exact.
    if (std::fabs(high - low) >= 10.0f)
    {
        low = std::floor(low + 0.5f);
        high = std::floor(high + 0.5f);
    }
}

void
NP_ParmNumber::applyRange()
{
    if (!mySlider)
        return;
    float low, high;
    getSliderRange(low, high);
    mySlider->setRange(low, high);
}

UI_Feel *
NP_ParmNumber::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    UT_CharString label;
    getParmLabel(label);
    if (myCompact)
    {
        // The compact form names the value by its label's first character.
        UT_CharString name = getDecl() ? getDecl()->getLabel() : UT_CharString();
        if (!name.length() && getDecl())
            name = getDecl()->getName();
        char first[2] = {name.length() ? name.buffer()[0] : '\0', '\0'};
        label = first;
    }
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    if (!row)
        return nullptr;
    float low, high;
    getSliderRange(low, high);
    if (myCompact)
        mySlider = new SI_ValueSliderButton(nullptr, nullptr, nullptr, nullptr, 60, low, high,
                                            false);
    else
        mySlider = new SI_ValueSlider(nullptr, nullptr, nullptr, nullptr, 0, low, high, false);
    if (!mySlider)
    {
        OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s",
                      OSreportPath(__FILE__), __LINE__, "Couldn't create widgets!!!");
        delete top;
        return nullptr;
    }
    setHelp(mySlider);
    if (UI_TextEdit *field = mySlider->getTextField())
    {
        UT_CharString name;
        getParmLabel(name);
        field->setFieldName(name.buffer());
        // An animatable value can also be an expression: the field takes
        // one typed in its place.
        if (getDecl() && (getDecl()->getFlags() & PRM_FLAG_ANIMATE))
        {
            if (!myTypedText)
            {
                myTypedText = new UI_Value("");
                myTypedText->addInterest(
                    this, static_cast<UI_EventMethod>(&NP_ParmNumber::expressionTyped));
            }
            field->setExpressionValue(myTypedText);
        }
    }
    row->addChild(mySlider);
    if (aligned)
    {
        if (!myCompact)
            addAnimateControls(aligned, false);
        aligned->setNaturalSize();
        row->addChild(aligned);
    }
    setTopFeel(top);
    createUIValue();
    if (getParm())
        setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}

void
NP_ParmNumber::setUIValue(UI_Value *value)
{
    if (mySlider)
        mySlider->setValue(nullptr);
    NP_ParmUnary::setUIValue(value);
    if (!mySlider || !value)
        return;
    mySlider->setValue(value);
    // The text part: integers typed as such; floats as floats, with an
    // infinite value shown as dashes.
    if (value->getType() == UT_Value::INT)
        mySlider->setInputType(3);
    else
    {
        mySlider->setInputType(2);
        mySlider->setShowInfinityAsDashes(true);
    }
}

void
NP_ParmNumber::showFlags(const OP_NotifyParmFlag &note)
{
    NP_ParmUnary::showFlags(note);
    if (note.getFlags() == int(PRM_Base::FLAG_SCALED_AS_FLOAT))
        applyRange();
}

void
NP_ParmNumber::outOfDate()
{
    NP_ParmUnary::outOfDate();
    if (getDecl() && (getDecl()->getFlags() & (FLAG_RANGE | FLAG_DEPTH)))
        applyRange();
}

void
NP_ParmNumber::refresh()
{
    NP_ParmUnary::refresh();
    if (getDecl() && (getDecl()->getFlags() & (0x80u | FLAG_RANGE)))
        applyRange();
}

void
NP_ParmNumber::setEnabled(bool on)
{
    NP_ParmUnary::setEnabled(on);
    // An animated value without a key here is not edited while auto-key
    // is off: its slider shows it disabled, and its field says why when
    // it is clicked.
    if (on && mySlider)
    {
        // Where an expression is the value the field stays open: another
        // expression can be typed over it.
        const bool writes = shouldWriteKey() || getCurrentExpression() != nullptr;
        mySlider->setEnabled(writes);
        if (UI_TextEdit *field = mySlider->getTextField())
            field->setDisabledReason(
                writes ? std::string()
                       : std::string("animated, no key at this frame: turn on Auto Key or add a "
                                     "key to change it"));
    }
}
