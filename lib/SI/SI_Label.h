#ifndef SI_Label_h
#define SI_Label_h

#include "UI_Feel.h"

class LO_Text;
class UI_Value;

// A static text of a panel or dialog: a caption, a status, or the text of
// a value it follows. Its text look comes from the look catalogue (usually
// the label kind) and belongs to the label. A label is never the feel
// under the pointer: events over it go to what the container finds instead.
// An open label is redrawn when its value changes.
class SI_Label : public UI_Feel
{
public:
    // The text in a new text look of the kind, justified (0 left, 1 centred,
    // 2 right), with the margins (horizontal, vertical); a size of 0
    // follows the natural one.
    SI_Label(const char *text, int lookKind, int justification = 0, int width = 0,
             int height = 0, int marginX = 2, int marginY = 1);
    // The text of the value, followed from then on; the empty text without
    // a value.
    SI_Label(UI_Value *value, int lookKind, int justification = 0, int width = 0,
             int height = 0, int marginX = 2, int marginY = 1);
    // On a ready look.
    SI_Label(LO_Look *look, int width, int height);
    ~SI_Label() override;

    // Takes the value's text, then redraws as every feel does.
    void valueChanged(int reason) override;
    // Never the label.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;

    // Replaces the text of a text look; the label is not redrawn. A text
    // wider or taller than the label was laid out for asks for a new
    // layout when the label follows its natural size.
    void setText(const char *text);
    // Null without a text look.
    const char *getText() const;

protected:
    // The look as a text look; null when it is none.
    LO_Text *textLook() const;
    // The value's text into the text look; false when there is no value
    // or no text look.
    bool takeValueText();
};

#endif
