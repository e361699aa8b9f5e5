#ifndef SI_TextDisplay_h
#define SI_TextDisplay_h

#include "SI_Container.h"

class UI_ScrollValue;
class UI_TextDisplay;

// The standard read-only text: a flat container holding a text display and,
// when asked, a horizontal and a vertical scroll bar (si_LayoutTextDisplay).
// A value attached to the container goes to the display. Message areas,
// information panels and logs use it.
class SI_TextDisplay : public SI_Container
{
public:
    // The display in a new text look of the kind, redrawn when its value
    // changes.
    SI_TextDisplay(int displayStyle, bool multiLine, bool horizontalBar, bool verticalBar,
                   int visibleLines, int lookKind);
    // The same showing the file at the path.
    SI_TextDisplay(const char *path, int displayStyle, bool multiLine, bool horizontalBar,
                   bool verticalBar, int visibleLines, int lookKind);
    ~SI_TextDisplay() override;

    // A value attached to the container (reason 5) is handed to the
    // display, and the container lets go of it.
    void valueChanged(int reason) override;
    // With a scroll bar only the container's own layout goes stale: the
    // bars take up the text's size changes.
    void setLayoutValidUp(bool on) override;

    UI_TextDisplay *getTextDisplay() const { return myDisplay; }
    UI_ScrollValue *getHorizontalScrollValue() const;
    UI_ScrollValue *getVerticalScrollValue() const;

    void setDisplayStyle(int style);
    int getDisplayStyle() const;
    void setMaxLines(int n);
    void setLastLine(const char *text, bool scrollToEnd, bool redraw);
    int getLastLine(char *buffer, int length) const;
    void setMargin(int pixels);
    int getMargin() const;
    void loadFile(const char *path);
    void setText(const char *text);
    void appendText(const char *text);
    void appendLine(const char *text);

private:
    void build(bool horizontalBar, bool verticalBar);

    UI_TextDisplay *myDisplay;
};

#endif
