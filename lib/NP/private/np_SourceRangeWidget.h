#ifndef np_SourceRangeWidget_h
#define np_SourceRangeWidget_h

#include "SI_Container.h"

class SI_TextEditField;
class UI_Value;

// The source row of the sample remap widget: "Source Begin" and "End".
class np_SourceRangeWidget : public SI_Container
{
public:
    // The partners align the labels with the output row's.
    np_SourceRangeWidget(UI_Value *begin, UI_Value *end, UI_Value *firstPartner,
                         UI_Value *secondPartner);
    ~np_SourceRangeWidget() override;

    SI_TextEditField *getBeginField() const { return myBegin; }
    SI_TextEditField *getEndField() const { return myEnd; }

private:
    SI_TextEditField *myBegin;
    SI_TextEditField *myEnd;
};

#endif
