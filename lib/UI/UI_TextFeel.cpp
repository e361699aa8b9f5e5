/*
 * Keeps a text as a list of lines with a caret line and column, and shows it through an LO_Text
 * look in an area that two optional scroll values can move. Editing methods change the lines and
 * then the cached widest width or the scroll bars. The measuring methods turn a line and column
 * into pixels, and drawing, partial redraws and scroll ranges rest on them. The horizontal offset
 * is in pixels and the vertical one in lines, possibly a fraction. A negative widest width means
 * it must be measured again.
 */
#include "UI_TextFeel.h"

#include "LO_RenderStyle.h"

#include "LO_Attributes.h"
#include "LO_Text.h"
#include "RE_Cursor.h"
#include "RE_Font.h"
#include "RE_Rect.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "UI_Error.h"
#include "UI_ScrollValue.h"
#include "UI_TextSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

UI_TextFeel::UI_TextFeel(bool multiLine, int visibleLines, LO_Look *look, int width, int height)
    : UI_Feel(look, width, height), myMultiLine(multiLine), myVisibleLines(visibleLines)
{
}

// The scroll values are not deleted here. They and the selection are only told to drop this feel,
// so that none of them keeps a pointer to it.
UI_TextFeel::~UI_TextFeel()
{
    if (myHorizontalScroll)
        myHorizontalScroll->removeListener(this);
    if (myVerticalScroll)
        myVerticalScroll->removeListener(this);
    UI_TextSelection::get().forget(this);
}

int
UI_TextFeel::getIBarCursor()
{
    // A negative number means that no cursor has this name, and cursor 0 stands in.
    int number = RE_Cursor::findNumber("IBar");
    return number < 0 ? 0 : number;
}

// ---- the text model ----

void
UI_TextFeel::addLine(const char *text)
{
    myLines.emplace_back(text ? text : "");
}

// Null leaves no lines at all, while "" leaves one empty line, because appendText returns at once
// on null. In the null case the scroll bars are not brought up to date here, so loadFile does that
// itself.
void
UI_TextFeel::setText(const char *text)
{
    moveCursor(0, 0);
    myCursorLine = 0;
    myCursorColumn = 0;
    myLines.clear();
    // No text has a known width of 0, so widenTo can grow it line by line. A negative value here
    // would force a full measuring later.
    myWidest = 0;
    appendText(text);
}

// The first piece extends the caret's line, and each newline starts another line and moves the
// caret line on. In an empty multi-line feel with the caret line at 0, "a\nb\n" gives the lines
// "a", "b" and "", with the caret line at 2. That empty last line is what the next call continues,
// which loadFile relies on.
void
UI_TextFeel::appendText(const char *text)
{
    if (!text)
        return;
    if (!std::strchr(text, '\n') || !myMultiLine)
    {
        // A single-line feel has nowhere to put a second line, so its newlines become blanks.
        std::string piece(text);
        std::replace(piece.begin(), piece.end(), '\n', ' ');
        if (myLines.empty() || myCursorLine < 0)
        {
            addLine(piece.c_str());
            if (myCursorLine < 0)
                myCursorLine = int(myLines.size()) - 1;
        }
        else
        {
            int line = std::min(myCursorLine, int(myLines.size()) - 1);
            myLines[line].append(piece.c_str());
            widenTo(line);
        }
        widenTo(int(myLines.size()) - 1);
        updateScrollBars();
        return;
    }
    const char *start = text;
    bool first = true;
    while (true)
    {
        const char *end = std::strchr(start, '\n');
        std::string piece = end ? std::string(start, end) : std::string(start);
        if (first && !myLines.empty() && myCursorLine >= 0)
        {
            int line = std::min(myCursorLine, int(myLines.size()) - 1);
            myLines[line].append(piece.c_str());
            widenTo(line);
        }
        else
        {
            addLine(piece.c_str());
            if (first && myCursorLine < 0)
                myCursorLine = 0;
            else if (!first)
                myCursorLine++;
        }
        widenTo(int(myLines.size()) - 1);
        first = false;
        if (!end)
            break;
        start = end + 1;
    }
    updateScrollBars();
}

// Takes text for one line only: null or a text with a newline changes nothing. The caret column
// stays where it was, so moving it past the new text is up to the caller.
void
UI_TextFeel::insertText(const char *text)
{
    if (!text || std::strchr(text, '\n'))
        return;
    linesChanged();
    if (myCursorLine < 0)
    {
        myCursorLine++;
        addLine(text);
        return;
    }
    if (myLines.empty())
    {
        addLine(text);
        return;
    }
    UT_CharString &line = myLines[std::min(myCursorLine, int(myLines.size()) - 1)];
    std::string s(line.buffer() ? line.buffer() : "");
    // A column at or past the end appends, and a negative one counts as 0. Inserting "XY" at
    // column 2 of "abcd" gives "abXYcd".
    if (myCursorColumn < int(s.size()))
        s.insert(size_t(std::max(myCursorColumn, 0)), text);
    else
        s += text;
    line = s.c_str();
}

void
UI_TextFeel::appendLine(const char *text)
{
    // With the caret on the last line, the empty line added here is the one appendText then
    // extends. When there are no lines yet, appendText makes the first one itself.
    if (!myLines.empty())
    {
        myCursorLine++;
        addLine("");
    }
    int line = myCursorLine;
    int column = myCursorColumn;
    myCursorColumn = 0;
    appendText(text);
    myCursorLine = line;
    myCursorColumn = column;
    moveCursor(line + 1, 0);
}

// Replaces the text with the file's. A null path or a file that cannot be opened leaves the text
// empty, the latter with a message.
void
UI_TextFeel::loadFile(const char *path)
{
    setText(nullptr);
    if (!path)
        return;
    FILE *file = std::fopen(path, "r");
    if (!file)
    {
        char message[1100];
        std::snprintf(message, sizeof message, "Couldn't open '%s' for reading", path);
        UI_addMessage(UI_Error::PLAIN, message);
        updateScrollBars();
        return;
    }
    char chunk[1023];
    // A chunk holds at most 1022 characters and keeps its newline. A longer line arrives in
    // several chunks, and they join up because a chunk without a newline leaves the caret line
    // where it is.
    while (std::fgets(chunk, sizeof chunk, file))
        appendText(chunk);
    std::fclose(file);
    updateScrollBars();
}

// Hands the feel's present state to the look on every call, so what is measured or drawn next
// matches it. Null when the look is not an LO_Text. getTextFont, being const, reads the font
// without this step.
LO_Text *
UI_TextFeel::getTextLook()
{
    auto *text = dynamic_cast<LO_Text *>(getLook());
    if (text)
        text->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                       isPressSensitive());
    return text;
}

// Null is returned only for a number out of range. An existing line without a buffer reads as "",
// so loops over the lines can pass the result to strlen.
const char *
UI_TextFeel::getLine(int n) const
{
    if (n < 0 || n >= int(myLines.size()))
        return nullptr;
    return myLines[n].buffer() ? myLines[n].buffer() : "";
}

// Newlines stand between lines, not after the last one. The lines "a" and "" give "a\n", the same
// text that appendText would split into them.
void
UI_TextFeel::getText(UT_CharString &out) const
{
    std::string all;
    for (size_t i = 0; i < myLines.size(); i++)
    {
        if (i)
            all += '\n';
        all += getLine(int(i));
    }
    out = all.c_str();
}

// ---- measuring ----

RE_Font *
UI_TextFeel::getTextFont() const
{
    auto *text = dynamic_cast<LO_Text *>(getLook());
    return text ? text->getFont() : nullptr;
}

// Without a font the height is 0, so callers must test it before dividing by it.
int
UI_TextFeel::getLineHeight() const
{
    RE_Font *font = getTextFont();
    return font ? font->getAscent() + font->getDescent() : 0;
}

int
UI_TextFeel::charAdvance(unsigned char c) const
{
    RE_Font *font = getTextFont();
    if (!font || c == 0 || c == '\n')
        return 0;
    return font->getCharWidth(c);
}

// The x of a column's left edge, counted from the start of the unscrolled line. It begins at 1,
// which is also the answer for a missing line or font. A column outside the line is moved to its
// nearer end.
int
UI_TextFeel::columnToX(int line, int column) const
{
    const char *text = getLine(line);
    if (!text || !getTextFont())
        return 1;
    int length = int(std::strlen(text));
    column = std::clamp(column, 0, length);
    int x = 1;
    int k = 0;
    for (int i = 0; i < column; i++)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t')
        {
            // Tab stops lie every 8 columns, measured in blanks. After "abc" k is 3, so next is 8
            // and the tab takes 5 blanks; at k = 8 it takes a full 8. k counts shown columns and i
            // counts characters, and the two part after a tab.
            int next = k / 8 * 8 + 8;
            x += charAdvance(' ') * (next - k);
            k = next;
        }
        else
        {
            x += charAdvance(c);
            k++;
        }
    }
    return x;
}

// The area left for text inside the look's interior, its margins and the feel's own margin. In a
// small feel the width or height can come out zero or negative, so callers have to check.
void
UI_TextFeel::getTextArea(int x, int y, int width, int height, int &ax, int &ay, int &awidth,
                         int &aheight)
{
    LO_Text *look = getTextLook();
    if (!look)
    {
        ax = 0;
        ay = 0;
        awidth = width;
        aheight = height;
    }
    else
    {
        look->getInterior(x, y, width, height, ax, ay, awidth, aheight);
        int hm, vm;
        look->getMargins(hm, vm);
        ax += hm;
        awidth -= 2 * hm;
        ay += vm;
        aheight -= 2 * vm;
    }
    ax += myMargin;
    ay += myMargin;
    awidth -= 2 * myMargin;
    aheight -= 2 * myMargin;
}

void
UI_TextFeel::getFittedTextArea(int x, int y, int width, int height, int &ax, int &ay,
                               int &awidth, int &aheight)
{
    getTextArea(x, y, width, height, ax, ay, awidth, aheight);
    RE_Font *font = getTextFont();
    LO_Text *look = getTextLook();
    if (!font || !look)
        return;
    int widest = 0;
    for (int i = 0; i < getNumLines(); i++)
        widest = std::max(widest, font->getStringWidth(getLine(i)));
    widest = std::max(widest, font->getMaxWidth() * myVisibleColumns);
    int lookWidth, lookHeight;
    look->getNaturalSize(lookWidth, lookHeight);
    int lines = std::min(getNumLines(), myVisibleLines);
    awidth = std::min(awidth, widest + lookWidth);
    // The look's natural height stands for the first line, so only the lines after it add to the
    // height.
    aheight = std::min(aheight, lookHeight + getLineHeight() * std::max(lines - 1, 0));
}

void
UI_TextFeel::getOwnTextArea(int &ax, int &ay, int &awidth, int &aheight)
{
    getTextArea(0, 0, getPlacedWidth(), getPlacedHeight(), ax, ay, awidth, aheight);
}

// The vertical offset counts lines, so it is scaled by the line height: 2.5 lines of 14 pixels
// move y up by 35.
void
UI_TextFeel::toScreen(int &x, int &y) const
{
    x -= myHorizontalOffset;
    y -= int(std::lround(getLineHeight() * myVerticalOffset));
}

void
UI_TextFeel::getNaturalSize(int &width, int &height)
{
    LO_Look *look = getLook();
    if (!look)
        return;
    UI_Feel::getNaturalSize(width, height);
    RE_Font *font = getTextFont();
    if (!font)
        return;
    int naturalWidth = 0, naturalHeight = 0;
    look->getNaturalSize(naturalWidth, naturalHeight);
    // The look's own height counts as one line, so a feel showing 4 lines adds 3 line heights.
    naturalHeight += getLineHeight() * (myVisibleLines - 1);
    naturalWidth = std::max(naturalWidth, font->getMaxWidth() * myVisibleColumns);
    for (int i = 0; i < getNumLines(); i++)
        naturalWidth = std::max(naturalWidth, font->getStringWidth(getLine(i)));
    // A requested size stands unless the feel follows its natural size in that direction.
    if (getRequestedWidth() <= 0 || followsNaturalWidth())
        width = naturalWidth;
    if (getRequestedHeight() <= 0 || followsNaturalHeight())
        height = naturalHeight;
}

bool
UI_TextFeel::setGeometry(int x, int y, int width, int height)
{
    // The scroll ranges depend on the size of the text area, so they are worked out after the new
    // geometry is set.
    bool changed = UI_Feel::setGeometry(x, y, width, height);
    updateScrollBars();
    return changed;
}

void
UI_TextFeel::layout()
{
    if (isLayoutValid())
        return;
    UI_Feel::layout();
    updateScrollBars();
}

// ---- scrolling ----

void
UI_TextFeel::widenTo(int line)
{
    const char *text = getLine(line);
    // This can only raise the width, which is enough when text is appended. While the width is
    // unknown it is left alone, since one line could not stand for all of them.
    if (myWidest >= 0 && text)
        myWidest = std::max(myWidest, columnToX(line, int(std::strlen(text))));
}

int
UI_TextFeel::widestLine()
{
    if (myWidest < 0)
    {
        myWidest = 0;
        for (int i = 0; i < getNumLines(); i++)
            myWidest = std::max(myWidest, columnToX(i, int(std::strlen(getLine(i)))));
    }
    return myWidest;
}

void
UI_TextFeel::setHorizontalScroll(UI_ScrollValue *value)
{
    if (myHorizontalScroll)
        myHorizontalScroll->removeListener(this);
    myHorizontalScroll = value;
    if (value)
    {
        // The offset is taken over at once because updateScrollBars can return before it reads the
        // value, for instance without a font.
        myHorizontalOffset = value->getInt();
        value->addListener(this);
    }
    updateScrollBars();
}

void
UI_TextFeel::setVerticalScroll(UI_ScrollValue *value)
{
    if (myVerticalScroll)
        myVerticalScroll->removeListener(this);
    myVerticalScroll = value;
    if (value)
    {
        myVerticalOffset = value->getFloat();
        value->addListener(this);
    }
    updateScrollBars();
}

// Returns whether the shown proportion really changed, which is what makes updateScrollBars ask
// for a new layout. When the range is already 0 to maximum nothing is announced, so repeated calls
// settle.
bool
UI_TextFeel::updateScroll(UI_ScrollValue *value, float fraction, float maximum, float small,
                          float large)
{
    float low, high;
    value->getRange(low, high);
    if (high == maximum && low == 0.0f)
        return false;
    float before = value->getProportion();
    value->setRange(0.0f, maximum);
    value->rangeChanged(this);
    value->setProportion(fraction, this);
    value->setSteps(small, large);
    value->changed(this, UI_VALUE_CHANGED);
    return std::fabs(before - value->getProportion()) >= 0.00001f;
}

void
UI_TextFeel::updateScrollBars()
{
    RE_Font *font = getTextFont();
    if (!font)
        return;
    // The placed size is brought up to date only when it is read; the
    // requested one is already the new size while a layout runs.
    int width = getRequestedWidth(), height = getRequestedHeight();
    // Without a full requested size, the placed size is used as it stands.
    if (width <= 0 || height <= 0)
    {
        width = getRawPlacedWidth();
        height = getRawPlacedHeight();
    }
    int ax, ay, aw, ah;
    getTextArea(0, 0, width, height, ax, ay, aw, ah);
    if (aw <= 0 && ah <= 0)
        return;
    bool fractionChanged = false;
    if (myHorizontalScroll && aw > 0)
    {
        int widest = widestLine();
        float fraction = 1.0f, maximum = 0.0f;
        // A text 300 pixels wide in an area of 200 gives a maximum of 100 and a fraction of 2/3. A
        // text that fits keeps 1 and 0, which leaves nothing to scroll.
        if (widest > aw)
        {
            fraction = float(aw) / float(widest);
            maximum = float(widest - aw);
        }
        int advance = std::max(font->getMaxWidth(), 1);
        fractionChanged |= updateScroll(myHorizontalScroll, fraction, maximum, float(advance),
                                        float(aw / advance));
        myHorizontalOffset = myHorizontalScroll->getInt();
    }
    int lineHeight = getLineHeight();
    if (myVerticalScroll && ah > 0 && lineHeight > 0)
    {
        // Here the unit is lines: an area of 100 pixels with lines of 20 shows 5, so 12 lines give
        // a maximum of 7.
        float visible = float(ah) / float(lineHeight);
        float lines = float(getNumLines());
        float fraction = 1.0f, maximum = 0.0f;
        if (lines > visible)
        {
            fraction = visible / lines;
            maximum = lines - visible;
        }
        fractionChanged |= updateScroll(myVerticalScroll, fraction, maximum, 1.0f, visible);
        myVerticalOffset = myVerticalScroll->getFloat();
    }
    UI_Feel *parent = getParent();
    // No layout is started from within a running one. Both feels are marked invalid first, because
    // layout() returns at once on a feel that is still valid.
    if (fractionChanged && parent && !isInLayout() && !parent->isInLayout())
    {
        parent->setLayoutValid(false);
        setLayoutValid(false);
        relayoutTop();
    }
}

// A deleted scroll value is dropped here, so that neither the destructor nor updateScrollBars uses
// it afterwards.
void
UI_TextFeel::interestDeleted(UI_Object *deleted)
{
    if (deleted == myHorizontalScroll)
        myHorizontalScroll = nullptr;
    if (deleted == myVerticalScroll)
        myVerticalScroll = nullptr;
    UI_Feel::interestDeleted(deleted);
}

// ---- cursors ----

void
UI_TextFeel::enter(RE_Event &event)
{
    // leave() pops what is pushed here, so the two calls must stay paired.
    pushLocateCursor(getIBarCursor());
    UI_Feel::enter(event);
}

void
UI_TextFeel::leave(RE_Event &event)
{
    popLocateCursor();
    UI_Feel::leave(event);
}

void
UI_TextFeel::setEnabled(bool on)
{
    // This has to come before the base call, since it looks for the change from disabled to
    // enabled and needs the old state.
    if (!getOwnWindow() && isLocated() && on && !isEnabled())
        pushCursor(getIBarCursor(), getAddress());
    UI_Feel::setEnabled(on);
    if (getOwnWindow())
        setCursor(on ? getIBarCursor() : 0, getAddress());
}

// ---- drawing ----

void
UI_TextFeel::redrawLine(int n)
{
    if (!myMultiLine)
    {
        if (isOpen())
            refresh(UI_REFRESH_POSTED);
        return;
    }
    if (!isOpen())
        return;
    int lineHeight = getLineHeight();
    if (myLines.empty() || lineHeight <= 0)
    {
        refresh(UI_REFRESH_POSTED);
        return;
    }
    int ax, ay, aw, ah;
    getOwnTextArea(ax, ay, aw, ah);
    int x = 0, top = ay + n * lineHeight;
    toScreen(x, top);
    // A line scrolled wholly out of the text area needs no redraw.
    if (top + lineHeight <= ay || top >= ay + ah)
        return;
    // The strip spans the full width and one pixel more above and below the line. It is relative
    // to the feel, so the placed position is added when the feel has no window of its own.
    RE_Rect area{0, top - 1, getPlacedWidth(), lineHeight + 2};
    if (!getOwnWindow())
    {
        area.x += getPlacedX();
        area.y += getPlacedY();
    }
    refresh(UI_REFRESH_POSTED, &area);
}

void
UI_TextFeel::draw(RE_Render &r)
{
    LO_Text *look = getTextLook();
    if (!look)
        return;
    int ox = 0, oy = 0;
    if (!getOwnWindow())
    {
        ox = getPlacedX();
        oy = getPlacedY();
    }
    int width = getPlacedWidth(), height = getPlacedHeight();
    look->fillBackground(&r, ox, oy, width, height);
    look->drawBevel(&r, ox, oy, width, height);
    int ax, ay, aw, ah;
    getTextArea(ox, oy, width, height, ax, ay, aw, ah);
    r.pushClip(ax, ay, aw, ah);
    int lineHeight = getLineHeight();
    int top = ay;
    if (!myMultiLine)
        top += (ah - lineHeight) / 2;
    int left = ax;
    toScreen(left, top);
    int startLeft = left, startTop = top;
    drawSelection(r, left, top, aw, lineHeight);
    // left lies the horizontal offset before ax, so the band is widened by as much to reach the
    // right edge: 200 wide and scrolled by 50 gives 251.
    int band = aw + (ax - left) + 1;
    // Lines wholly above the area are skipped without drawing them.
    int firstLine = 0;
    if (lineHeight > 0 && top + lineHeight < 1)
    {
        firstLine = std::min((1 - lineHeight - top + lineHeight - 1) / lineHeight, getNumLines());
        top += firstLine * lineHeight;
    }
    for (int i = firstLine; i < getNumLines() && lineHeight > 0; i++)
    {
        if (top + lineHeight >= 1)
            look->draw(&r, getLine(i), left, top, band, lineHeight, false);
        top += lineHeight;
        if (top > ay + ah)
            break;
    }
    r.popClip();
    if (getFocusFeel() == this && isEnabled() && width > 2 && height > 2)
    {
        // The field that has the keyboard is framed, so that Tab shows
        // where it went.
        LO_RenderStyle::drawRect(&r, ox, oy, width, height,
                                 UT_Color(UT_Color::RGB, 1.0f, 0.8f, 0.2f));
    }
    if (getFocusFeel() == this && lineHeight > 0)
    {
        int x = startLeft + columnToX(myCursorLine, myCursorColumn);
        // A caret line of -1, meaning no line yet, is drawn at the first line, and columnToX gives
        // 1 for it.
        int y = startTop + lineHeight * std::max(myCursorLine, 0);
        r.setColor(UT_Color(UT_Color::RGB, 1.0f, 0.0f, 0.0f));
        r.drawLineI(x, y, x, y + lineHeight);
    }
}
