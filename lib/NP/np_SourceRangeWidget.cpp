/*
 * Lays out two text fields side by side, each editing one end of a range.
 */
#include "np_SourceRangeWidget.h"

#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_LayoutHorizontal.h"

np_SourceRangeWidget::np_SourceRangeWidget(UI_Value *begin, UI_Value *end,
                                           UI_Value *firstPartner, UI_Value *secondPartner)
    : SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(0, 0, 2, 0, false)),
      myBegin(new SI_TextEditField("Source Begin", firstPartner, 3, SI_Looks::VALUE_FIELD)),
      myEnd(new SI_TextEditField("End", secondPartner, 3, SI_Looks::VALUE_FIELD))
{
    // Each field takes its value here, while its partner went to its constructor; this class
    // deletes neither.
    myBegin->setValue(begin);
    myEnd->setValue(end);
    addChild(myBegin);
    addChild(myEnd);
}

// The fields go with the container.
np_SourceRangeWidget::~np_SourceRangeWidget() = default;
