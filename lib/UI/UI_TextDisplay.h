#ifndef UI_TextDisplay_h
#define UI_TextDisplay_h

#include "UI_TextFeel.h"

// The read-only text feel. A value notification shows the value's string
// by the display style: 0 the path of a file to show, 1 the text itself,
// 2 a text appended to what is shown (a log). The user can select and
// copy but not edit.
class UI_TextDisplay : public UI_TextFeel
{
public:
    UI_TextDisplay(int displayStyle, bool multiLine, int visibleLines, LO_Look *look, int width,
                   int height);
    // Shows the file at once.
    UI_TextDisplay(const char *path, int displayStyle, bool multiLine, int visibleLines,
                   LO_Look *look, int width, int height);
    ~UI_TextDisplay() override;

    void valueChanged(int reason) override;

    // A style outside 0-2 is refused with a warning; the old one stays.
    void setDisplayStyle(int style);
    int getDisplayStyle() const { return myDisplayStyle; }
    // Keeps at most the last n lines now (0: no limit); later lines are
    // not trimmed.
    void setMaxLines(int n);
    int getMaxLines() const { return myMaxLines; }
    // Replaces the last line (adds one when there is no current line).
    void setLastLine(const char *text, bool scrollToEnd, bool redraw);
    // At most length characters of the last line; how many.
    int getLastLine(char *buffer, int length) const;

private:
    int myDisplayStyle = 1;
    int myMaxLines = 0;
};

#endif
