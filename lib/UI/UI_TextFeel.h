#ifndef UI_TextFeel_h
#define UI_TextFeel_h

#include "UI_Feel.h"
#include "UT_CharString.h"

#include <vector>

class LO_Text;
class RE_Font;
class UI_Event;
class UI_ScrollValue;

// The base feel of every piece of text: plain 8-bit lines drawn in the
// core font of the feel's text look, a caret, an optional horizontal and
// vertical scroll value, a margin, and the operations that put text in.
// A single-line feel turns line ends in added text into blanks. The caret
// moves by character, word, line and page; the one text selection of the
// program (UI_TextSelection) follows the pointer and the Shift key, and
// is copied to the primary X selection.
class UI_TextFeel : public UI_Feel
{
public:
    UI_TextFeel(bool multiLine, int visibleLines, LO_Look *look, int width, int height);
    // Detaches the scroll values and gives up the shared selection.
    ~UI_TextFeel() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void interestDeleted(UI_Object *deleted) override;
    void getNaturalSize(int &width, int &height) override;
    bool setGeometry(int x, int y, int width, int height) override;
    // Brings the scroll values in line with the size the layout gave, so
    // that a scrolled container knows which bars to show.
    void layout() override;
    void setEnabled(bool on) override;
    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    bool handleKey(RE_Event *event) override;
    void draw(RE_Render &r) override;

    // Empties the feel and reads the file in pieces of at most 1022
    // characters; "Couldn't open '%s' for reading" when it cannot.
    virtual void loadFile(const char *path);
    // Caret to (0, 0), all lines removed, then appendText.
    virtual void setText(const char *text);
    // Adds to the line at the caret; each line end starts a new last line.
    virtual void appendText(const char *text);
    // One line's worth at the caret; a text with a line end does nothing.
    virtual void insertText(const char *text);
    // The text on a new last line; the caret goes to the following line.
    virtual void appendLine(const char *text);
    // The look as a text look with the feel's state, or null.
    virtual LO_Text *getTextLook();

    // Line n, or null outside the lines.
    const char *getLine(int n) const;
    int getNumLines() const { return int(myLines.size()); }
    // The lines joined by "\n".
    void getText(UT_CharString &out) const;
    bool isMultiLine() const { return myMultiLine; }
    int getVisibleLines() const { return myVisibleLines; }
    void setVisibleColumns(int n) { myVisibleColumns = n; }
    int getVisibleColumns() const { return myVisibleColumns; }
    void setMargin(int pixels) { myMargin = pixels; }
    int getMargin() const { return myMargin; }
    int getCursorLine() const { return myCursorLine; }
    int getCursorColumn() const { return myCursorColumn; }
    int getHorizontalOffset() const { return myHorizontalOffset; }
    float getVerticalOffset() const { return myVerticalOffset; }

    void setHorizontalScroll(UI_ScrollValue *value);
    void setVerticalScroll(UI_ScrollValue *value);
    UI_ScrollValue *getHorizontalScroll() const { return myHorizontalScroll; }
    UI_ScrollValue *getVerticalScroll() const { return myVerticalScroll; }

    // The rectangle the text is drawn in, for a feel rectangle.
    void getTextArea(int x, int y, int width, int height, int &ax, int &ay, int &awidth,
                     int &aheight);
    // The same, no larger than what the text needs.
    void getFittedTextArea(int x, int y, int width, int height, int &ax, int &ay, int &awidth,
                           int &aheight);
    // A text position as a drawing position (the scroll offsets taken off).
    void toScreen(int &x, int &y) const;
    // The pixel position of a column (1 without lines or font).
    int columnToX(int line, int column) const;
    void redrawLine(int n);
    // The scroll values' ranges, fractions and steps brought in line with
    // the text and the feel's size (the requested one once it has one).
    void updateScrollBars();

    // The one way the caret moves; the new line.
    int moveCursor(int line, int column);
    void moveLeft(bool byWord, bool redrawLines);
    void moveRight(bool byWord, bool redrawLines);
    void cursorToStart(bool redrawLines);
    void cursorToEnd(bool redrawLines);
    void redrawCursorLine() { redrawLine(myCursorLine); }
    void selectAll();
    // The shown selection (or nothing) into the primary X selection.
    void copySelection();
    // The selected text of this feel; empty when it shows none.
    void getSelectedText(UT_CharString &out) const;
    void hitTest(const RE_Event &event, int &line, int &column);
    bool handleCursorKey(RE_Event &event);
    void drawSelection(RE_Render &r, int x, int y, int width, int lineHeight);
    bool showsSelection() const;

    // The font of the text look, null without one.
    RE_Font *getTextFont() const;
    int getLineHeight() const;
    // The advance of one byte by the feel's measuring rules.
    int charAdvance(unsigned char c) const;

    // The text cursor's number ("IBar").
    static int getIBarCursor();

protected:
    std::vector<UT_CharString> myLines;
    int myMargin = 0;
    int myCursorLine = 0;
    int myCursorColumn = 0;
    bool myMultiLine;
    int myVisibleLines;
    int myVisibleColumns = 0;
    UI_ScrollValue *myHorizontalScroll = nullptr;
    UI_ScrollValue *myVerticalScroll = nullptr;
    int myHorizontalOffset = 0;
    float myVerticalOffset = 0.0f;

    // The text area of the feel's own rectangle.
    void getOwnTextArea(int &ax, int &ay, int &awidth, int &aheight);
    void addLine(const char *text);
    // Subclasses that change lines in place call this before updating
    // the scroll values, so that the widest line is measured again.
    void linesChanged() { myWidest = -1; }

private:
    bool onValueEvent(UI_Event *event);
    MSG_Message *onCopy(const UI_Action &action);
    bool onCancel(const UI_Action &action);
    static const MSG_Handlers<UI_TextFeel> theHandlers;

    // Sets one scroll value from the text; whether its fraction changed.
    bool updateScroll(UI_ScrollValue *value, float fraction, float maximum, float small,
                      float large);
    int hitColumn(int line, int x) const;
    // The widest line's end, measured again only after a change in place.
    int widestLine();
    void widenTo(int line);

    // The widest line's pixel end; -1 when it must be measured again.
    int myWidest = 0;
};

#endif
