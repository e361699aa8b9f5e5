#ifndef SE_SegmentRange_h
#define SE_SegmentRange_h

#include "SI_Container.h"

class SI_AlignedLabel;
class SI_TextEditField;
class UI_Value;

// One row of a segment's numbers: its name, then Begin, End and Len fields
// on the given values, their columns lined up with the other row's through
// the shared alignment values. Only the first row carries the field labels.
class SE_SegmentRange : public SI_Container
{
public:
    SE_SegmentRange(const char *name, UI_Value *labelWidth, UI_Value *begin, UI_Value *end,
                    UI_Value *length, UI_Value *const align[3], bool labelled);
    ~SE_SegmentRange() override;

    void enableBegin(bool on);
    void enableEnd(bool on);
    void enableLength(bool on);
    SI_TextEditField *getField(int i) const { return myFields[i]; }

private:
    SI_AlignedLabel *myLabel;
    SI_TextEditField *myFields[3];
};

#endif
