#include "CE_ExpressionEntry.h"

#include "CE_AbsCurve.h"
#include "FC_Expression.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_CharString.h"

namespace {

// As wide as the frame and value fields of a key row together: a field of
// its natural size shows none of the text.
constexpr int theFieldWidth = 128;

} // namespace

CE_ExpressionEntry::CE_ExpressionEntry(CE_AbsCurve *curve, int segment)
    : SI_Container(true, 1, new UI_LayoutHorizontal(0, 0, 0, 0, false)),
      myCurve(curve),
      mySegment(segment),
      myText(new UI_Value(""))
{
    UT_CharString text;
    if (FC_Expression *expression = findExpression())
        if (expression->getText(text) && text.buffer())
            myText->setString(text.buffer());
    myField = new SI_TextEditField(nullptr, nullptr, 1, SI_Looks::TEXT_FIELD, theFieldWidth);
    myField->setValue(myText);
    addChild(myField);
    myText->addInterest(this, static_cast<UI_EventMethod>(&CE_ExpressionEntry::textChanged));
}

CE_ExpressionEntry::~CE_ExpressionEntry()
{
    removeAllChildren();
    delete myText;
}

FC_Expression *
CE_ExpressionEntry::findExpression() const
{
    const FC_Interp *interp = myCurve ? myCurve->getSegmentInterp(mySegment) : nullptr;
    // The feel owns its curve and lets its rows edit the segment's text.
    return const_cast<FC_Expression *>(dynamic_cast<const FC_Expression *>(interp));
}

void
CE_ExpressionEntry::textChanged(UI_Event *)
{
    FC_Expression *expression = findExpression();
    if (!expression)
        return;
    myCurve->beginChange();
    expression->setText(myText->getString());
    myCurve->commitChange();
}
