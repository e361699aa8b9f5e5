/*
 * Lays out an optional caption and a one-line text edit in a horizontal row. The constructor adds
 * the caption first, and the label methods rely on that order, finding it by position instead of
 * through a stored pointer.
 */
#include "SI_TextEditField.h"

#include "SI_AlignedLabel.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"
#include "UI_TextEdit.h"

namespace {

UI_TextEdit *
makeTextEdit(int inputType, int lookKind)
{
    SI_Looks *looks = SI_Looks::get();
    return new UI_TextEdit(inputType, false, 1, looks ? looks->getLook(lookKind) : nullptr, 0,
                           0);
}

} // namespace

SI_TextEditField::SI_TextEditField(const char *label, UI_Value *alignPartner, int inputType,
                                   int lookKind, int width, int height, int labelWidth)
    : SI_TextEdit(makeTextEdit(inputType, lookKind), SI_Looks::NONE,
                  new UI_LayoutHorizontal(0, 0, 0, 0, false))
{
    if (label)
    {
        UI_Feel *caption;
        if (alignPartner)
            caption = new SI_AlignedLabel(label, alignPartner, SI_Looks::LABEL, 0, labelWidth, 0,
                                          2, 1);
        else
            caption = new SI_Label(label, SI_Looks::LABEL, 0, labelWidth, 0, 2, 1);
        addChild(caption);
    }
    UI_TextEdit *edit = getTextEdit();
    // The edit takes up the room that the caption leaves.
    edit->setStretchHorizontal(true);
    edit->setStretchVertical(true);
    addChild(edit);
    // A width of 200 with a height of 0 fixes the width and leaves the height natural.
    setNatural(width == 0, height == 0);
    setSize(width, height);
}

SI_TextEditField::~SI_TextEditField() = default;

// A single child is the edit, or whatever a subclass put in its place, so only a second child
// proves that child 0 is the caption.
UI_Feel *
SI_TextEditField::getLabel() const
{
    return getNumChildren() > 1 ? getChild(0) : nullptr;
}

void
SI_TextEditField::setLabelWidth(int width)
{
    if (UI_Feel *label = getLabel())
        label->setSize(width, label->getRequestedHeight());
}

int
SI_TextEditField::getLabelWidth()
{
    UI_Feel *label = getLabel();
    if (!label)
        return 0;
    int width = 0, height = 0;
    label->getNaturalSize(width, height);
    return width;
}
