/*
 * Wraps a text display in a container and forwards the text, style and margin calls to it. Both
 * constructors make the display with a newly created look and finish in build(), which adds the
 * scroll bars through si_LayoutTextDisplay; the destructor has the same helper take them away. The
 * scroll values are not stored here but looked up through that helper on each call.
 */
#include "SI_TextDisplay.h"

#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_TextDisplay.h"
#include "si_LayoutTextDisplay.h"

namespace {

// Without an SI_Looks object the result is null, and the display is constructed with no look.
LO_Look *
displayLook(int lookKind)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->createTextLook(lookKind, "", 0) : nullptr;
}

} // namespace

SI_TextDisplay::SI_TextDisplay(int displayStyle, bool multiLine, bool horizontalBar,
                               bool verticalBar, int visibleLines, int lookKind)
    : SI_Container(true, SI_Looks::NONE, nullptr),
      myDisplay(new UI_TextDisplay(displayStyle, multiLine, visibleLines, displayLook(lookKind),
                                   0, 0))
{
    build(horizontalBar, verticalBar);
}

SI_TextDisplay::SI_TextDisplay(const char *path, int displayStyle, bool multiLine,
                               bool horizontalBar, bool verticalBar, int visibleLines,
                               int lookKind)
    : SI_Container(true, SI_Looks::NONE, nullptr),
      myDisplay(new UI_TextDisplay(path, displayStyle, multiLine, visibleLines,
                                   displayLook(lookKind), 0, 0))
{
    build(horizontalBar, verticalBar);
}

void
SI_TextDisplay::build(bool horizontalBar, bool verticalBar)
{
    myDisplay->setValueSensitive(true);
    si_LayoutTextDisplay::addScrollBars(*this, myDisplay, horizontalBar, verticalBar);
}

// The bars are removed in the destructor body, while the container part that the helper works on
// still exists.
SI_TextDisplay::~SI_TextDisplay()
{
    si_LayoutTextDisplay::removeScrollBars(*this, myDisplay);
}

void
SI_TextDisplay::valueChanged(int reason)
{
    // The test for a value matters for the second notice that setValue(nullptr) causes: it has
    // nothing to hand on and goes to the base class. Without the test, that notice would set the
    // display's value to null and undo the transfer.
    if (reason == UI_VALUE_NEW && getValue())
    {
        myDisplay->setValue(getValue());
        // Forgetting the value tells the container once more, without one.
        setValue(nullptr);
        return;
    }
    SI_Container::valueChanged(reason);
}

void
SI_TextDisplay::setLayoutValidUp(bool on)
{
    // One bar of either direction is enough. The qualified UI_Feel call bypasses the container's
    // version; with no bar the container's version runs, as for other containers.
    if (getHorizontalScrollValue() || getVerticalScrollValue())
        UI_Feel::setLayoutValid(on);
    else
        SI_Container::setLayoutValidUp(on);
}

UI_ScrollValue *
SI_TextDisplay::getHorizontalScrollValue() const
{
    return si_LayoutTextDisplay::horizontalValueOf(*this);
}

UI_ScrollValue *
SI_TextDisplay::getVerticalScrollValue() const
{
    return si_LayoutTextDisplay::verticalValueOf(*this);
}

void
SI_TextDisplay::setDisplayStyle(int style)
{
    myDisplay->setDisplayStyle(style);
}

int
SI_TextDisplay::getDisplayStyle() const
{
    return myDisplay->getDisplayStyle();
}

void
SI_TextDisplay::setMaxLines(int n)
{
    myDisplay->setMaxLines(n);
}

void
SI_TextDisplay::setLastLine(const char *text, bool scrollToEnd, bool redraw)
{
    myDisplay->setLastLine(text, scrollToEnd, redraw);
}

int
SI_TextDisplay::getLastLine(char *buffer, int length) const
{
    return myDisplay->getLastLine(buffer, length);
}

void
SI_TextDisplay::setMargin(int pixels)
{
    myDisplay->setMargin(pixels);
}

int
SI_TextDisplay::getMargin() const
{
    return myDisplay->getMargin();
}

void
SI_TextDisplay::loadFile(const char *path)
{
    myDisplay->loadFile(path);
}

void
SI_TextDisplay::setText(const char *text)
{
    myDisplay->setText(text);
}

void
SI_TextDisplay::appendText(const char *text)
{
    myDisplay->appendText(text);
}

void
SI_TextDisplay::appendLine(const char *text)
{
    myDisplay->appendLine(text);
}
