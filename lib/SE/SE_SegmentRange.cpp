/*
 * Lays out a caption and three whole-number fields in a row and binds them to values supplied by
 * the caller. It does no arithmetic: typing changes the bound values, and whoever listens to those
 * acts on it.
 */
#include "SE_SegmentRange.h"

#include "SI_AlignedLabel.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_LayoutHorizontal.h"

namespace {
// Whole numbers.
const int INTEGER_INPUT = 3;
} // namespace

SE_SegmentRange::SE_SegmentRange(const char *name, UI_Value *labelWidth, UI_Value *begin,
                                 UI_Value *end, UI_Value *length, UI_Value *const align[3],
                                 bool labelled)
    : SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 4, 0, false)),
      myLabel(new SI_AlignedLabel(name, labelWidth, SI_Looks::LABEL, 2))
{
    addChild(myLabel);
    const char *labels[3] = {"Begin", "End", "Len"};
    UI_Value *values[3] = {begin, end, length};
    // The order Begin, End, Len is fixed: the enable methods and getField() address the fields by
    // these indexes. Passing the same align array to two rows ties their columns together.
    for (int i = 0; i < 3; ++i)
    {
        myFields[i] = new SI_TextEditField(labelled ? labels[i] : nullptr, align[i],
                                           INTEGER_INPUT, SI_Looks::VALUE_FIELD);
        myFields[i]->setValue(values[i]);
        addChild(myFields[i]);
    }
}

SE_SegmentRange::~SE_SegmentRange() = default;

void
SE_SegmentRange::enableBegin(bool on)
{
    myFields[0]->setEnabled(on);
}

void
SE_SegmentRange::enableEnd(bool on)
{
    myFields[1]->setEnabled(on);
}

void
SE_SegmentRange::enableLength(bool on)
{
    myFields[2]->setEnabled(on);
}
