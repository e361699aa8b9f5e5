#ifndef np_OutRangeWidget_h
#define np_OutRangeWidget_h

#include "SI_Container.h"

class SI_TextEditField;
class UI_Value;

// The output row of the sample remap widget: "Start At" and "Length".
class np_OutRangeWidget : public SI_Container
{
public:
    // The partners align the labels with the source row's.
    np_OutRangeWidget(UI_Value *startAt, UI_Value *length, UI_Value *firstPartner,
                      UI_Value *secondPartner);
    ~np_OutRangeWidget() override;

    SI_TextEditField *getStartAtField() const { return myStartAt; }
    SI_TextEditField *getLengthField() const { return myLength; }

private:
    SI_TextEditField *myStartAt;
    SI_TextEditField *myLength;
};

#endif
