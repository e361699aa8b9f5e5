#ifndef SI_AlignedLabel_h
#define SI_AlignedLabel_h

#include "SI_Label.h"

// A label in a width group: an integer value shared by the captions of a
// column of fields, which every member raises to its own width, so that
// the captions line up and the fields start at one edge. The label takes
// the group's width as its natural width, and at its own width or more
// sets the group and tells its listeners (as a button of the group would
// not when it only matches it).
class SI_AlignedLabel : public SI_Label
{
public:
    // As the label's, with the group (not owned; may be null), raised to
    // the text's width.
    SI_AlignedLabel(const char *text, UI_Value *widthValue, int lookKind, int justification = 0,
                    int width = 0, int height = 0, int marginX = 2, int marginY = 1);
    SI_AlignedLabel(UI_Value *value, UI_Value *widthValue, int lookKind,
                    int justification = 0, int width = 0, int height = 0, int marginX = 2,
                    int marginY = 1);
    // On a ready look, without a group.
    SI_AlignedLabel(LO_Look *look, int width, int height);
    ~SI_AlignedLabel() override;

    // Takes the value's text and raises the group to its width.
    void valueChanged(int reason) override;
    // The look's own size, widened to the group's width; a width at least
    // the group's sets the group (and tells its listeners). Without a look
    // the plain feel's size.
    void getNaturalSize(int &width, int &height) override;

    // Replaces the group; nothing is measured.
    void setWidthValue(UI_Value *widthValue) { myWidthValue = widthValue; }
    UI_Value *getWidthValue() const { return myWidthValue; }
    // Replaces the text and raises the group to the new width; no redraw.
    void setText(const char *text);
    // Raises the group to the look's width when that is wider, telling the
    // group's listeners.
    void updateWidthValue();

private:
    UI_Value *myWidthValue = nullptr;
};

#endif
