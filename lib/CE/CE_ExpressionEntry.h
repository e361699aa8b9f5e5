#ifndef CE_ExpressionEntry_h
#define CE_ExpressionEntry_h

#include "SI_Container.h"

class CE_AbsCurve;
class FC_Expression;
class SI_TextEditField;
class UI_Event;
class UI_Value;

// The row of the keypoint viewer after a key whose segment is an
// expression: the expression's text, which sets the expression and sends
// the curve when it is changed. The row keeps the segment's index, not the
// segment: a curve reloaded from its node has new segments, and an edit
// then finds the expression anew (or, when the segment is no longer one,
// changes nothing).
class CE_ExpressionEntry : public SI_Container
{
public:
    CE_ExpressionEntry(CE_AbsCurve *curve, int segment);
    ~CE_ExpressionEntry() override;

    UI_Value *getTextValue() const { return myText; }
    SI_TextEditField *getField() const { return myField; }

private:
    void textChanged(UI_Event *event);

    CE_AbsCurve *myCurve;
    FC_Expression *findExpression() const;

    int mySegment;
    UI_Value *myText;
    SI_TextEditField *myField = nullptr;
};

#endif
