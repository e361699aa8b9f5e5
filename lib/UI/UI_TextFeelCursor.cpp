// The caret, the shared selection, the pointer and the cursor keys of a
// text feel.

#include "UI_TextFeel.h"

#include "LO_Attributes.h"
#include "LO_Text.h"
#include "MSG_Handlers.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "RE_Keys.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_ScrollValue.h"
#include "UI_TextSelection.h"
#include "UT_Color.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Cut and copy share one handler, which only copies, so cutting at this level leaves the text as
// it is.
const MSG_Handlers<UI_TextFeel> UI_TextFeel::theHandlers = {
    MSG_Handlers<UI_TextFeel>::on<&UI_TextFeel::onCopy>(UI_Action::getTable(), UI_Action::CUT,
                                                        UI_Action::COPY),
    MSG_Handlers<UI_TextFeel>::on<&UI_TextFeel::onCancel>(UI_Action::getTable(),
                                                          UI_Action::CONFIRM_CANCEL),
    MSG_Handlers<UI_TextFeel>::on<&UI_TextFeel::onValueEvent>(UI_Event::getTable(),
                                                              UI_Event::VALUE_CHANGE),
};

MSG_Message *
UI_TextFeel::handleMessage(MSG_Message *msg)
{
    // A message that none of the entries above matches goes on to the base feel through the
    // lambda.
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

MSG_Message *
UI_TextFeel::onCopy(const UI_Action &)
{
    if (isEnabled())
        copySelection();
    return nullptr;
}

bool
UI_TextFeel::onCancel(const UI_Action &)
{
    if (isEnabled() && showsSelection())
    {
        // Starting again at the caret hides the highlight but keeps this feel as owner, so a later
        // Shift move extends from the caret.
        UI_TextSelection::get().start(this, myCursorLine, myCursorColumn);
        refresh(UI_REFRESH_POSTED);
    }
    return false;
}

bool
UI_TextFeel::onValueEvent(UI_Event *event)
{
    UI_Value *from = event->getValue();
    // The null test must come before the comparisons below: an unset scroll value is null too, so
    // a null source would match it and then be dereferenced.
    if (!from || event->getCallback() || event->getReason() == UI_VALUE_NEW)
        return false;
    if (from == myHorizontalScroll)
        myHorizontalOffset = myHorizontalScroll->getInt();
    else if (from == myVerticalScroll)
        myVerticalOffset = myVerticalScroll->getFloat();
    else
        return false;
    refresh(UI_REFRESH_POSTED);
    return true;
}

bool
UI_TextFeel::showsSelection() const
{
    return UI_TextSelection::get().isShownBy(this);
}

// ---- moving the caret ----

int
UI_TextFeel::moveCursor(int a, int b)
{
    if (myLines.empty())
        return 0;
    a = std::clamp(a, 0, getNumLines() - 1);
    // The column is cut to the length of the target line and the wish is not remembered: going
    // from column 30 to a line of 12 characters gives 12, and a longer line after that still gets
    // 12.
    b = std::clamp(b, 0, int(std::strlen(getLine(a))));
    int ax, ay, aw, ah;
    getOwnTextArea(ax, ay, aw, ah);
    bool scrolled = false;
    int h = getLineHeight();
    int cursorLine = std::max(myCursorLine, 0);
    if (a != cursorLine && h > 0)
    {
        int v = int(std::lround(h * myVerticalOffset));
        int test = a * h - v + (a > cursorLine ? h : -h);
        if (test < 0 || test > ah)
        {
            myVerticalOffset += float(a - cursorLine);
            if (myVerticalScroll)
            {
                myVerticalScroll->setFloat(myVerticalOffset);
                myVerticalScroll->changed(this, UI_VALUE_CHANGED);
                // The offset is read back so that the feel draws with whatever the scroll value
                // really holds.
                myVerticalOffset = myVerticalScroll->getFloat();
            }
            else if (myVerticalOffset < 0)
                myVerticalOffset = 0;
            refresh(UI_REFRESH_POSTED);
            scrolled = true;
        }
    }
    int oldX = columnToX(cursorLine, myCursorColumn), y = 0;
    toScreen(oldX, y);
    int newX = columnToX(a, b);
    toScreen(newX, y);
    if (oldX != newX)
    {
        RE_Font *font = getTextFont();
        int m = font ? font->getMaxWidth() / 4 : 0;
        // The caret is kept a quarter of the widest character away from the right edge.
        int limit = aw - m;
        int offset = myHorizontalOffset;
        if (newX < 0)
        {
            // newX + offset is the caret's place in the unscrolled text. With a limit of 197, an
            // offset of 300 and newX at -10, that place is 290 and the offset becomes 93, which
            // puts the caret at the right limit with the text before it in view. Text that fits
            // before the limit gives offset 0.
            int proposal = newX + offset - limit;
            offset = proposal >= 0 ? proposal : 0;
        }
        else if (newX >= limit)
            offset += newX - limit;
        else if (newX < oldX && offset > 0)
        {
            // Moving left in scrolled text takes the offset back by the distance moved, so the
            // caret keeps its place on the screen. This happens in the left half of the area, or
            // when the proposal is negative, which ends as 0 below.
            int proposal = offset + (newX - oldX);
            if (newX < aw / 2 || proposal < 0)
                offset = proposal;
            else
            {
                const char *line = getLine(cursorLine);
                int endX = columnToX(cursorLine, line ? int(std::strlen(line)) : 0);
                toScreen(endX, y);
                // In the right half the offset only shrinks when the line's end has come short of
                // the limit, by just the gap between them.
                if (endX < limit)
                    offset -= limit - endX;
            }
        }
        if (offset != myHorizontalOffset)
        {
            // A remainder smaller than the right margin is dropped, and a negative offset becomes
            // 0 here as well.
            if (offset < m)
                offset = 0;
            myHorizontalOffset = offset;
            if (myHorizontalScroll)
            {
                myHorizontalScroll->setInt(offset);
                myHorizontalScroll->changed(this, UI_VALUE_CHANGED);
                myHorizontalOffset = myHorizontalScroll->getInt();
            }
            if (!scrolled)
                refresh(UI_REFRESH_POSTED);
            scrolled = true;
        }
    }
    // Without a scroll it is enough to redraw the lines the caret leaves and reaches; a scroll has
    // already posted a refresh.
    if (!scrolled)
    {
        if (a != cursorLine || b < myCursorColumn - 2 || b > myCursorColumn + 1)
            redrawLine(cursorLine);
        redrawLine(a);
    }
    // The fields change only now because the steps above compare the old position with the new
    // one. Code run by changed() therefore still sees the old caret.
    myCursorLine = a;
    myCursorColumn = b;
    return a;
}

void
UI_TextFeel::moveLeft(bool byWord, bool redrawLines)
{
    const char *text = getLine(myCursorLine);
    if (!text)
        return;
    if (byWord)
    {
        // A word starts after a blank, and this move never leaves the line. In "one two three" the
        // caret goes from 13 to 8, then to 4, then to 0.
        std::string before(text, size_t(std::min<int>(myCursorColumn, int(std::strlen(text)))));
        size_t p = before.rfind(' ');
        int column = 0;
        if (p != std::string::npos)
        {
            if (int(p) + 1 == myCursorColumn)
            {
                // The caret already stands at a word start, so the blank before that one counts. A
                // blank at position 0 has to be handled apart, since p - 1 would wrap around and
                // find the same blank again.
                size_t q = p ? before.rfind(' ', p - 1) : std::string::npos;
                column = q == std::string::npos ? 0 : int(q) + 1;
            }
            else
                column = int(p) + 1;
        }
        moveCursor(myCursorLine, column);
        if (redrawLines)
            redrawCursorLine();
        return;
    }
    // From column 0 the caret goes to the end of the line above; at (0, 0) nothing happens.
    if (myCursorColumn == 0)
    {
        if (myCursorLine == 0)
            return;
        int old = myCursorLine;
        moveCursor(myCursorLine - 1, int(std::strlen(getLine(myCursorLine - 1))));
        if (redrawLines)
        {
            redrawLine(old);
            redrawCursorLine();
        }
        return;
    }
    moveCursor(myCursorLine, myCursorColumn - 1);
    if (redrawLines)
        redrawCursorLine();
}

void
UI_TextFeel::moveRight(bool byWord, bool redrawLines)
{
    const char *text = getLine(myCursorLine);
    if (!text)
        return;
    int length = int(std::strlen(text));
    if (byWord)
    {
        // The caret lands behind the next blank, or at the line's end when there is none, and
        // stays in this line. In "one two" it goes from 0 to 4, then to 7.
        const char *blank = myCursorColumn < length ? std::strchr(text + myCursorColumn, ' ')
                                                    : nullptr;
        moveCursor(myCursorLine, blank ? int(blank - text) + 1 : length);
    }
    else if (myCursorColumn >= length)
    {
        if (myCursorLine >= getNumLines() - 1)
            return;
        int old = myCursorLine;
        moveCursor(myCursorLine + 1, 0);
        if (redrawLines)
            redrawLine(old);
    }
    else
        moveCursor(myCursorLine, myCursorColumn + 1);
    if (redrawLines)
        redrawCursorLine();
}

void
UI_TextFeel::cursorToStart(bool redrawLines)
{
    int old = myCursorLine;
    moveCursor(0, 0);
    // Needed for an empty text, where moveCursor returns without touching the caret.
    myCursorLine = 0;
    myCursorColumn = 0;
    if (redrawLines)
    {
        if (old != myCursorLine)
            redrawLine(old);
        redrawCursorLine();
    }
}

void
UI_TextFeel::cursorToEnd(bool redrawLines)
{
    int old = myCursorLine;
    if (myLines.empty())
    {
        myCursorLine = 0;
        myCursorColumn = 0;
    }
    else
        moveCursor(getNumLines() - 1, int(std::strlen(getLine(getNumLines() - 1))));
    if (redrawLines)
    {
        if (old != myCursorLine)
            redrawLine(old);
        redrawCursorLine();
    }
}

void
UI_TextFeel::selectAll()
{
    UI_TextSelection &selection = UI_TextSelection::get();
    // The caret stays where it is. With no lines, or one empty line, anchor and end are both (0,
    // 0) and no highlight shows.
    selection.start(this, 0, 0);
    if (!myLines.empty())
        selection.extend(getNumLines() - 1, int(std::strlen(getLine(getNumLines() - 1))));
    refresh(UI_REFRESH_POSTED);
}

// ---- the selection ----

void
UI_TextFeel::getSelectedText(UT_CharString &out) const
{
    out = "";
    if (!showsSelection())
        return;
    int sl, sc, el, ec;
    UI_TextSelection::get().getRange(sl, sc, el, ec);
    std::string text;
    auto part = [&](int line, int from, int to) {
        const char *s = getLine(line);
        if (!s)
            return;
        int length = int(std::strlen(s));
        // Both ends are limited to the line as it is now, so a selection made before the text got
        // shorter cannot read past it.
        from = std::clamp(from, 0, length);
        to = std::clamp(to, from, length);
        text.append(s + from, size_t(to - from));
    };
    if (sl == el)
        part(sl, sc, ec);
    else
    {
        // The huge end is cut to the line length and so means the rest of the line. For "alpha",
        // "beta", "gamma" selected from (0, 2) to (2, 3) the result is "pha", "beta" and "gam",
        // joined by line ends.
        part(sl, sc, 1 << 30);
        for (int line = sl + 1; line < el; line++)
        {
            text += '\n';
            part(line, 0, 1 << 30);
        }
        text += '\n';
        part(el, 0, ec);
    }
    out = text.c_str();
}

void
UI_TextFeel::copySelection()
{
    UT_CharString text;
    getSelectedText(text);
    // Without a shown selection the text handed over is empty.
    if (RE_Server *server = RE_Server::get())
        server->setSelection(text, nullptr);
}

void
UI_TextFeel::drawSelection(RE_Render &r, int x, int y, int width, int lineHeight)
{
    if (!showsSelection())
        return;
    LO_Text *look = getTextLook();
    UT_Color color;
    if (look && look->getAttributes())
        color = look->getAttributes()->getBackground();
    RE_brightenColor(color);
    r.pushColor(color);
    int sl, sc, el, ec;
    UI_TextSelection::get().getRange(sl, sc, el, ec);
    int x1 = columnToX(sl, sc);
    if (sl == el)
        r.fillRectI(x + x1, y + lineHeight * sl, columnToX(sl, ec) - x1, lineHeight);
    else
    {
        // A selection over several lines fills the first from its start column to the right edge,
        // those between over the full width, and the last up to its exclusive end column.
        r.fillRectI(x + x1, y + lineHeight * sl, width - x1, lineHeight);
        for (int line = sl + 1; line < el; line++)
            r.fillRectI(x, y + lineHeight * line, width, lineHeight);
        r.fillRectI(x, y + lineHeight * el, columnToX(el, ec), lineHeight);
    }
    r.popColor();
}

// ---- the pointer ----

int
UI_TextFeel::hitColumn(int line, int x) const
{
    const char *text = getLine(line);
    RE_Font *font = getTextFont();
    if (!text || !*text || !font)
        return 0;
    int length = int(std::strlen(text));
    int left = 0;
    for (int i = 0; i < length; i++)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A tab is as wide as eight blanks.
        int advance = c == '\t' ? charAdvance(' ') * 8 : charAdvance(c);
        // Past the middle of a character the position behind it is taken. For a character from 16
        // to 24, x = 20 gives the column before it and x = 21 the one after.
        if (x < left + advance)
            return x > left + advance / 2 ? i + 1 : i;
        left += advance;
    }
    return length;
}

void
UI_TextFeel::hitTest(const RE_Event &event, int &line, int &column)
{
    line = 0;
    column = 0;
    int h = getLineHeight();
    if (!getTextFont() || myLines.empty() || h <= 0)
        return;
    // A pointer dragged outside the feel counts as being at its nearest edge.
    int y = std::clamp(event.getY(), 0, std::max(getPlacedHeight() - 1, 0));
    int x = std::clamp(event.getX(), 0, std::max(getPlacedWidth(), 0));
    int ax, ay, aw, ah;
    getOwnTextArea(ax, ay, aw, ah);
    // The text of a single-line feel is centred in the height of its area.
    if (!myMultiLine)
        ay += (ah - h) / 2;
    int rest = y - ay;
    // With 15-pixel lines, a point 47 pixels down the area and a vertical offset of 3, the line is
    // 3 + 3 = 6, or the last line if there are fewer.
    if (rest >= 0)
        line = std::min(rest / h + int(std::lround(myVerticalOffset)), getNumLines() - 1);
    rest = x - ax;
    if (rest < 0)
        return;
    column = hitColumn(line, rest + myHorizontalOffset);
}

void
UI_TextFeel::leftPress(RE_Event &event)
{
    UI_Feel::leftPress(event);
    if (!isEnabled())
        return;
    // The grab keeps the drag and the release coming to this feel; leftRelease gives it up.
    setGrab(true);
    UI_TextSelection &selection = UI_TextSelection::get();
    if (myLines.empty())
    {
        selection.start(this, 0, 0);
        myCursorLine = 0;
        myCursorColumn = 0;
    }
    else
    {
        int line, column;
        hitTest(event, line, column);
        moveCursor(line, column);
        // The anchor is taken from the caret after moveCursor has clamped it, so both always start
        // out equal.
        selection.start(this, myCursorLine, myCursorColumn);
    }
    refresh(UI_REFRESH_POSTED);
}

void
UI_TextFeel::leftDrag(RE_Event &event)
{
    if (!isEnabled() || myLines.empty())
        return;
    int line, column;
    hitTest(event, line, column);
    moveCursor(line, column);
    if (UI_TextSelection::get().extend(myCursorLine, myCursorColumn))
        refresh(UI_REFRESH_POSTED);
}

void
UI_TextFeel::leftRelease(RE_Event &event)
{
    if (isEnabled())
    {
        if (getGrabFeel() == this)
            setGrab(false);
        // The release position counts as a last drag, so the selection reaches the point where the
        // button came up.
        leftDrag(event);
        UI_TextSelection &selection = UI_TextSelection::get();
        // A release counts with the one before when it follows within a
        // quarter of a second (event times are in milliseconds).
        int since = event.getTime() - selection.getLastRelease();
        // The state is shared by the text feels, so a release in another one counts as the one
        // before. A time that runs backwards is not quick.
        bool quick = selection.hasLastRelease() && since >= 0 && since <= 249;
        const char *text = getLine(myCursorLine);
        if (myLines.empty() || !quick || !text)
            selection.setClickCount(1);
        else
        {
            // Quick releases count 1, 2, 3, 1, 2: the second selects the word, the third the line,
            // and the fourth starts over.
            int count = selection.getClickCount() + 1;
            selection.setClickCount(count);
            bool changed = false;
            int length = int(std::strlen(text));
            if (count == 2)
            {
                // The word runs between the blanks around the caret. In "one two three" with the
                // caret at 5, start is 4 and the exclusive end is 7; the caret itself stays at 5.
                std::string before(text, size_t(std::min(myCursorColumn, length)));
                size_t blank = before.rfind(' ');
                int start = blank == std::string::npos ? 0 : int(blank) + 1;
                const char *after = std::strchr(text + std::min(myCursorColumn, length), ' ');
                int end = after ? int(after - text) : length;
                selection.start(this, myCursorLine, start);
                selection.extend(myCursorLine, end);
                changed = true;
            }
            else if (count == 3)
            {
                selection.start(this, myCursorLine, 0);
                selection.extend(myCursorLine, length);
                changed = true;
            }
            else
                selection.setClickCount(1);
            if (changed)
                refresh(UI_REFRESH_POSTED);
        }
        selection.setLastRelease(event.getTime());
    }
    UI_Feel::leftRelease(event);
}

// ---- the cursor keys ----

bool
UI_TextFeel::handleKey(RE_Event *event)
{
    if (event && event->getType() == RE_Event::KEY_PRESS && isEnabled() && myCursorLine >= 0
        && event->getChar() == 0)
    {
        switch (event->getKey())
        {
        case RE_KEY_LEFTARROW:
        case RE_KEY_RIGHTARROW:
        case RE_KEY_UPARROW:
        case RE_KEY_DOWNARROW:
        case RE_KEY_HOME:
        case RE_KEY_END:
        case RE_KEY_PAGEUP:
        case RE_KEY_PAGEDOWN:
            // A key that could not move the caret falls through to the base feel.
            if (handleCursorKey(*event))
            {
                cancelHelpTag();
                return true;
            }
            break;
        default: break;
        }
    }
    return UI_Feel::handleKey(event);
}

bool
UI_TextFeel::handleCursorKey(RE_Event &event)
{
    bool shift = event.isShiftDown();
    // Must be read before the caret moves, since start() below hides the highlight. Only when no
    // highlight exists or arises is redrawing single lines enough; otherwise the whole feel is
    // refreshed at the end.
    bool lineOnly = !shift && !showsSelection();
    int lines = getNumLines();
    const char *text = getLine(myCursorLine);
    int length = text ? int(std::strlen(text)) : 0;
    int old = myCursorLine;
    bool used = true;
    // The number of whole lines that fit between the margins: a height of 100 with a look margin
    // of 3 and a feel margin of 2 leaves 90, or 6 lines of 15 pixels. Without a line height it is
    // 0 and the page keys do not move.
    auto page = [&] {
        LO_Text *look = getTextLook();
        int ax = 0, ay = 0, aw = getPlacedWidth(), ah = getPlacedHeight();
        if (look)
        {
            look->getInterior(0, 0, getPlacedWidth(), getPlacedHeight(), ax, ay, aw, ah);
            int hm, vm;
            look->getMargins(hm, vm);
            ah -= 2 * vm;
        }
        ah -= 2 * myMargin;
        int h = getLineHeight();
        return h > 0 ? ah / h : 0;
    };
    switch (event.getKey())
    {
    case RE_KEY_LEFTARROW: moveLeft(event.isCtrlDown(), lineOnly); break;
    case RE_KEY_RIGHTARROW: moveRight(event.isCtrlDown(), lineOnly); break;
    case RE_KEY_UPARROW:
    case RE_KEY_DOWNARROW:
    {
        bool up = event.getKey() == RE_KEY_UPARROW;
        if (up ? myCursorLine <= 0 : myCursorLine >= lines - 1)
        {
            // At the first or last line the key is reported as not handled, and the selection
            // stays as it was.
            used = false;
            break;
        }
        moveCursor(myCursorLine + (up ? -1 : 1), myCursorColumn);
        if (lineOnly)
        {
            redrawLine(old);
            redrawCursorLine();
        }
        break;
    }
    case RE_KEY_HOME:
        if (myCursorColumn == 0)
        {
            used = false;
            break;
        }
        moveCursor(myCursorLine, 0);
        if (lineOnly)
            redrawCursorLine();
        break;
    case RE_KEY_END:
        moveCursor(myCursorLine, length);
        if (lineOnly)
            redrawCursorLine();
        break;
    case RE_KEY_PAGEUP:
    case RE_KEY_PAGEDOWN:
    {
        int step = page();
        int target = event.getKey() == RE_KEY_PAGEUP ? std::max(myCursorLine - step, 0)
                                                     : std::min(myCursorLine + step, lines - 1);
        // An empty text would give -1 as the target for page down. A page key that cannot move
        // still counts as handled.
        if (lines > 0 && target != myCursorLine)
        {
            moveCursor(target, myCursorColumn);
            refresh(UI_REFRESH_POSTED);
        }
        break;
    }
    default: return false;
    }
    if (!used)
        return false;
    UI_TextSelection &selection = UI_TextSelection::get();
    // With Shift the anchor stays and only the end follows the caret; otherwise both go to the
    // caret and the highlight goes away.
    if (shift)
        selection.extend(myCursorLine, myCursorColumn);
    else
        selection.start(this, myCursorLine, myCursorColumn);
    if (!lineOnly)
        refresh(UI_REFRESH_POSTED);
    return true;
}
