#ifndef SE_OutRangeWidget_h
#define SE_OutRangeWidget_h

#include "SI_Container.h"

class SI_TextEditField;
class UI_Value;

// A clip's output range: the "Start At" and "Length" fields side by side.
class SE_OutRangeWidget : public SI_Container
{
public:
    SE_OutRangeWidget(UI_Value *start, UI_Value *startPartner, UI_Value *length,
                      UI_Value *lengthPartner);
    ~SE_OutRangeWidget() override;

    void enableStart(bool on);
    void enableLength(bool on);
    SI_TextEditField *getStartField() const { return myStart; }
    SI_TextEditField *getLengthField() const { return myLength; }

private:
    SI_TextEditField *myStart;
    SI_TextEditField *myLength;
};

#endif
