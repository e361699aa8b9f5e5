/*
 * Carries an open request for either a window type given by name or an existing window given by
 * address, with optional layout data. Each of the three has its own flag, kept by the setters,
 * because an empty text does not tell whether a value was given. The text form holds the type name
 * and the placement options.
 */
#include "UI_WindowActionOpen.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

UI_WindowActionOpen::UI_WindowActionOpen(int type) : UI_WindowActionPlacement(type)
{
}

UI_WindowActionOpen::UI_WindowActionOpen(const MSG_Address &sender, int type)
    : UI_WindowActionPlacement(sender, type)
{
}

UI_WindowActionOpen::UI_WindowActionOpen(const MSG_Address &sender, int type,
                                         const char *windowType, const char *layoutData)
    : UI_WindowActionPlacement(sender, type)
{
    setWindowType(windowType);
    setLayoutData(layoutData);
}

UI_WindowActionOpen::UI_WindowActionOpen(const MSG_Address &sender, int type,
                                         const MSG_Address &window, const char *layoutData)
    : UI_WindowActionPlacement(sender, type)
{
    setWindow(window);
    // Overrides the flag from setWindow, so an action made this way reports a window even for a
    // null address.
    myHasWindow = true;
    setLayoutData(layoutData);
}

UI_WindowActionOpen::UI_WindowActionOpen(const UI_WindowActionOpen &other) = default;

UI_WindowActionOpen::~UI_WindowActionOpen() = default;

void
UI_WindowActionOpen::setWindowType(const char *name)
{
    myWindowType = name ? name : "";
    myHasWindowType = true;
}

void
UI_WindowActionOpen::setWindow(const MSG_Address &window)
{
    myWindow = window;
    myHasWindow = !window.isNull();
}

void
UI_WindowActionOpen::setLayoutData(const char *data)
{
    myLayoutData = data ? data : "";
    myHasLayoutData = data != nullptr;
}

void
UI_WindowActionOpen::saveToString(UT_CharString &out) const
{
    UI_WindowAction::saveToString(out);
    // The type word is written even when none was set, because the reader takes word 1 as the type
    // and looks for options only from word 2.
    MSG_WordWriter(out).braced(myHasWindowType ? getWindowType() : "");
    savePlacement(out);
}

bool
UI_WindowActionOpen::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader in(words, getTypeName(), getTypeKeyword());
    if (!in.needAtLeast(2))
        return false;
    setWindowType(in.word(1));
    return loadPlacement(words, 2);
}

UI_WindowAction *
UI_WindowActionOpen::clone() const
{
    // Copies as this class, so the placement, layout data and flags come along; the base clone
    // would drop them.
    return new UI_WindowActionOpen(*this);
}
