#ifndef SI_TextEditField_h
#define SI_TextEditField_h

#include "SI_TextEdit.h"

class UI_Value;

// A one-line entry field with an optional label on its left. The label
// can join a width group (the align partner), so that the fields of a
// column start at one edge.
class SI_TextEditField : public SI_TextEdit
{
public:
    // A label (none when null) of look kind 17 at the label
    // width, in the partner's width group when one is given; the text
    // edit of the input type in the shared look of the kind. A width or
    // height of 0 follows the natural size.
    SI_TextEditField(const char *label, UI_Value *alignPartner, int inputType, int lookKind,
                     int width = 0, int height = 0, int labelWidth = 0);
    ~SI_TextEditField() override;

    // The label at that width, its requested height kept; nothing
    // without a label.
    void setLabelWidth(int width);
    // The label's natural width; 0 without a label.
    int getLabelWidth();
    // The label; null without one.
    UI_Feel *getLabel() const;
};

#endif
