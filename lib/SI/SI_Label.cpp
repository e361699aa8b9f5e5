/*
 * Puts a text look from the running catalogue into a feel and copies text into it, either from a
 * value or from setText. Each text operation first casts the look to LO_Text, so a label on
 * another kind of look, or on none because no catalogue runs, ignores it. A value change reaches
 * takeValueText through valueChanged, without the size check that setText makes.
 */
#include "SI_Label.h"

#include "LO_Text.h"
#include "SI_Looks.h"
#include "UI_Value.h"

namespace {

LO_Look *
makeTextLook(int kind, const char *text, int justification)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->createTextLook(kind, text, justification) : nullptr;
}

void
setMargins(LO_Look *look, int marginX, int marginY)
{
    // The cast of a null look gives null, so a label made without a catalogue passes through here
    // unharmed.
    if (auto *text = dynamic_cast<LO_Text *>(look))
        text->setMargins(marginX, marginY);
}

} // namespace

SI_Label::SI_Label(const char *text, int lookKind, int justification, int width, int height,
                   int marginX, int marginY)
    : UI_Feel(makeTextLook(lookKind, text, justification), width, height)
{
    setValueSensitive(true);
    setMargins(getLook(), marginX, marginY);
}

SI_Label::SI_Label(UI_Value *value, int lookKind, int justification, int width, int height,
                   int marginX, int marginY)
    : UI_Feel(makeTextLook(lookKind, "", justification), width, height)
{
    setValueSensitive(true);
    setValue(value);
    takeValueText();
    setMargins(getLook(), marginX, marginY);
}

SI_Label::SI_Label(LO_Look *look, int width, int height) : UI_Feel(look, width, height)
{
    setValueSensitive(true);
}

SI_Label::~SI_Label() = default;

LO_Text *
SI_Label::textLook() const
{
    return dynamic_cast<LO_Text *>(getLook());
}

bool
SI_Label::takeValueText()
{
    LO_Text *look = textLook();
    if (!look || !getValue())
        return false;
    look->setText(getValue()->getString());
    return true;
}

void
SI_Label::valueChanged(int reason)
{
    // The text goes in before the base class handles the change, so that the redraw shows the new
    // text.
    takeValueText();
    UI_Feel::valueChanged(reason);
}

UI_Feel *
SI_Label::findFeel(RE_Event &, int &)
{
    return nullptr;
}

void
SI_Label::setText(const char *text)
{
    LO_Text *look = textLook();
    if (!look)
        return;
    look->setText(text);
    // A text wider or taller than the room the last layout gave is laid
    // out again rather than cut to the old size.
    if (!isLayoutValid())
        return;
    int width, height;
    look->getNaturalSize(width, height);
    // Growth counts only in a direction that follows the natural size: placed 40 wide with a new
    // text of 55, the label asks for a layout if its width is natural, and keeps its 40 otherwise.
    if ((width > getPlacedWidth() && followsNaturalWidth()) ||
        (height > getPlacedHeight() && followsNaturalHeight()))
        naturalSizeGrew();
}

const char *
SI_Label::getText() const
{
    LO_Text *look = textLook();
    return look ? look->getText() : nullptr;
}
