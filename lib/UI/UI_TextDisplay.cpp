/*
 * Shows text that the user cannot edit, and follows a value by reading its string as a file path,
 * as the whole text or as text to append. The lines are held by the base class, so a method that
 * changes them directly also calls linesChanged and looks after the cursor line.
 */
#include "UI_TextDisplay.h"

#include "UI_Error.h"
#include "UI_Value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

UI_TextDisplay::UI_TextDisplay(int displayStyle, bool multiLine, int visibleLines,
                               LO_Look *look, int width, int height)
    : UI_TextFeel(multiLine, visibleLines, look, width, height)
{
    setDisplayStyle(displayStyle);
    setValueSensitive(true);
}

UI_TextDisplay::UI_TextDisplay(const char *path, int displayStyle, bool multiLine,
                               int visibleLines, LO_Look *look, int width, int height)
    : UI_TextFeel(multiLine, visibleLines, look, width, height)
{
    setDisplayStyle(displayStyle);
    loadFile(path);
}

UI_TextDisplay::~UI_TextDisplay() = default;

void
UI_TextDisplay::setDisplayStyle(int style)
{
    if (style < 0 || style > 2)
    {
        char text[80];
        std::snprintf(text, sizeof text, "Unknown text display style %d", style);
        UI_addWarning(UI_Error::PLAIN, text);
        return;
    }
    myDisplayStyle = style;
}

void
UI_TextDisplay::setMaxLines(int n)
{
    myMaxLines = n;
    if (n > 0 && getNumLines() > n)
    {
        int drop = getNumLines() - n;
        myLines.erase(myLines.begin(), myLines.begin() + drop);
        linesChanged();
        myCursorLine = std::max(myCursorLine - drop, 0);
        updateScrollBars();
    }
}

void
UI_TextDisplay::setLastLine(const char *text, bool scrollToEnd, bool redraw)
{
    linesChanged();
    // A negative cursor line means there is no current line, so the text is then added even when
    // lines exist.
    if (myCursorLine < 0 || myLines.empty())
    {
        addLine(text);
        myCursorLine++;
        if (myCursorLine < 0)
            myCursorLine = 0;
    }
    else
    {
        myLines.back() = text ? text : "";
        if (scrollToEnd)
            myCursorLine = getNumLines() - 1;
    }
    if (scrollToEnd)
        updateScrollBars();
    if (redraw)
        refresh(UI_REFRESH_POSTED);
}

int
UI_TextDisplay::getLastLine(char *buffer, int length) const
{
    if (!buffer || length < 0)
        return 0;
    if (myLines.empty())
    {
        buffer[0] = 0;
        return 0;
    }
    const char *last = getLine(getNumLines() - 1);
    // The buffer needs room for length + 1 characters, as the closing zero comes after the copied
    // ones: "hello" with length 3 gives "hel" and returns 3.
    int n = std::min(int(std::strlen(last)), length);
    std::memcpy(buffer, last, size_t(n));
    buffer[n] = 0;
    return n;
}

void
UI_TextDisplay::valueChanged(int reason)
{
    if (UI_Value *value = getValue())
    {
        const char *text = value->getString();
        switch (myDisplayStyle)
        {
        case 0: loadFile(text); break;
        case 1: setText(text); break;
        default: appendText(text); break;
        }
        if (!myLines.empty())
            updateScrollBars();
    }
    UI_TextFeel::valueChanged(reason);
}
