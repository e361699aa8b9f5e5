/*
 * Lays out a start field and a length field side by side, each with three components and bound to
 * a value and partner supplied by the caller. Both become children of the container, and each can
 * be enabled on its own.
 */
#include "SE_OutRangeWidget.h"

#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_LayoutHorizontal.h"

SE_OutRangeWidget::SE_OutRangeWidget(UI_Value *start, UI_Value *startPartner, UI_Value *length,
                                     UI_Value *lengthPartner)
    : SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 4, 0, false)),
      myStart(new SI_TextEditField("Start At", startPartner, 3, SI_Looks::VALUE_FIELD)),
      myLength(new SI_TextEditField("Length", lengthPartner, 3, SI_Looks::VALUE_FIELD))
{
    myStart->setValue(start);
    myLength->setValue(length);
    addChild(myStart);
    addChild(myLength);
}

SE_OutRangeWidget::~SE_OutRangeWidget() = default;

void
SE_OutRangeWidget::enableStart(bool on)
{
    myStart->setEnabled(on);
}

void
SE_OutRangeWidget::enableLength(bool on)
{
    myLength->setEnabled(on);
}
