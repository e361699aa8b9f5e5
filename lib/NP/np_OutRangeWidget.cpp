/*
 * Lays out two text fields side by side, each showing a value supplied by the caller.
 */
#include "np_OutRangeWidget.h"

#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_LayoutHorizontal.h"

np_OutRangeWidget::np_OutRangeWidget(UI_Value *startAt, UI_Value *length,
                                     UI_Value *firstPartner, UI_Value *secondPartner)
    : SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(0, 0, 2, 0, false)),
      myStartAt(new SI_TextEditField("Start At", firstPartner, 3, SI_Looks::VALUE_FIELD)),
      myLength(new SI_TextEditField("Length", secondPartner, 3, SI_Looks::VALUE_FIELD))
{
    // The values are attached before the fields join the container; nothing in this class deletes
    // startAt or length.
    myStartAt->setValue(startAt);
    myLength->setValue(length);
    addChild(myStartAt);
    addChild(myLength);
}

// The fields go with the container.
np_OutRangeWidget::~np_OutRangeWidget() = default;
