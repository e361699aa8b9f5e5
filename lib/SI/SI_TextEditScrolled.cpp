/*
 * Puts a multi-line text edit, made here or by the caller, among optional scroll bars. Both
 * constructors end in build(), which leaves the arrangement to si_LayoutTextDisplay and then
 * applies the size; the scroll values are looked up through the same helper.
 */
#include "SI_TextEditScrolled.h"

#include "SI_Looks.h"
#include "UI_TextEdit.h"
#include "si_LayoutTextDisplay.h"

namespace {

UI_TextEdit *
makeTextEdit(int visibleLines, int lookKind)
{
    SI_Looks *looks = SI_Looks::get();
    return new UI_TextEdit(1, true, visibleLines, looks ? looks->getLook(lookKind) : nullptr, 0,
                           0);
}

} // namespace

SI_TextEditScrolled::SI_TextEditScrolled(int visibleLines, bool horizontalBar,
                                         bool verticalBar, int lookKind, int width, int height)
    : SI_TextEdit(makeTextEdit(visibleLines, lookKind), SI_Looks::COMPLEX_WIDGET, nullptr)
{
    build(horizontalBar, verticalBar, width, height);
}

SI_TextEditScrolled::SI_TextEditScrolled(UI_TextEdit *textEdit, bool horizontalBar,
                                         bool verticalBar, int width, int height)
    : SI_TextEdit(textEdit, SI_Looks::COMPLEX_WIDGET, nullptr)
{
    build(horizontalBar, verticalBar, width, height);
}

void
SI_TextEditScrolled::build(bool horizontalBar, bool verticalBar, int width, int height)
{
    si_LayoutTextDisplay::addScrollBars(*this, getTextEdit(), horizontalBar, verticalBar);
    // Each direction is decided on its own: 300 by 0 keeps the width at 300 and lets the height be
    // natural.
    setNatural(width == 0, height == 0);
    setSize(width, height);
}

// Has to happen here, while the edit surely exists: the SI_TextEdit destructor, which runs next,
// deletes an edit that has no parent.
SI_TextEditScrolled::~SI_TextEditScrolled()
{
    si_LayoutTextDisplay::removeScrollBars(*this, getTextEdit());
}

// Applies with or without bars, because the container's version is bypassed unconditionally.
void
SI_TextEditScrolled::setLayoutValidUp(bool on)
{
    UI_Feel::setLayoutValid(on);
}

UI_ScrollValue *
SI_TextEditScrolled::getHorizontalScrollValue() const
{
    return si_LayoutTextDisplay::horizontalValueOf(*this);
}

UI_ScrollValue *
SI_TextEditScrolled::getVerticalScrollValue() const
{
    return si_LayoutTextDisplay::verticalValueOf(*this);
}
