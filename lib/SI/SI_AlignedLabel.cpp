/*
 * Measures its look and shares the width with the other labels of a group through one value. The
 * group is raised when a label is made, when its text changes and when the layout asks for its
 * size. Nothing here lowers it, so a shorter text leaves the column as wide as before.
 */
#include "SI_AlignedLabel.h"

#include "LO_Look.h"
#include "UI_Event.h"
#include "UI_Value.h"

SI_AlignedLabel::SI_AlignedLabel(const char *text, UI_Value *widthValue, int lookKind,
                                 int justification, int width, int height, int marginX,
                                 int marginY)
    : SI_Label(text, lookKind, justification, width, height, marginX, marginY),
      myWidthValue(widthValue)
{
    updateWidthValue();
}

SI_AlignedLabel::SI_AlignedLabel(UI_Value *value, UI_Value *widthValue, int lookKind,
                                 int justification, int width, int height, int marginX,
                                 int marginY)
    : SI_Label(value, lookKind, justification, width, height, marginX, marginY),
      myWidthValue(widthValue)
{
    updateWidthValue();
}

SI_AlignedLabel::SI_AlignedLabel(LO_Look *look, int width, int height)
    : SI_Label(look, width, height)
{
}

SI_AlignedLabel::~SI_AlignedLabel() = default;

void
SI_AlignedLabel::updateWidthValue()
{
    LO_Look *look = getLook();
    if (!look || !myWidthValue)
        return;
    int width = 0, height = 0;
    look->getNaturalSize(width, height);
    // An equal width is left alone here, so labels of the same size do not notify each other
    // needlessly.
    if (width > myWidthValue->getInt())
    {
        myWidthValue->setInt(width);
        myWidthValue->changed(this, UI_VALUE_CHANGED);
    }
}

void
SI_AlignedLabel::setText(const char *text)
{
    if (!textLook())
        return;
    // The text goes in first, because the width is then measured from the look.
    SI_Label::setText(text);
    updateWidthValue();
}

void
SI_AlignedLabel::valueChanged(int reason)
{
    if (takeValueText())
        updateWidthValue();
    UI_Feel::valueChanged(reason);
}

void
SI_AlignedLabel::getNaturalSize(int &width, int &height)
{
    LO_Look *look = getLook();
    if (!look)
    {
        UI_Feel::getNaturalSize(width, height);
        return;
    }
    look->getNaturalSize(width, height);
    if (!myWidthValue)
        return;
    // With the group at 80, a look 55 wide reports 80; with the group at 40 it reports 55 and
    // raises the group to 55.
    if (myWidthValue->getInt() > width)
        width = myWidthValue->getInt();
    else
    {
        myWidthValue->setInt(width);
        myWidthValue->changed(this, UI_VALUE_CHANGED);
    }
}
