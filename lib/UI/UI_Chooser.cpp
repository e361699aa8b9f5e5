/*
 * Shows the rows and columns of a query as a scrolling table and lets the pointer pick an item
 * from it. The query supplies counts, sizes, looks and labels; synchronise notices changed counts
 * and layout measures again. The scroll position lives in myOffset, in pixels, and myFirstRow, in
 * rows, which the scroll notices, the pointer methods and draw share. Press and drag keep a
 * current item and report it to the query, and release lets the query name a row to show. Dragging
 * above or below the rows starts a chain of one-shot timers that scrolls row by row.
 */
#include "UI_Chooser.h"

#include "LO_Look.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "RE_DblBfrWindow.h"
#include "RE_Event.h"
#include "UI_ChooserQuery.h"
#include "UI_Event.h"
#include "UI_ScrollValue.h"

#include <algorithm>

const MSG_Handlers<UI_Chooser> UI_Chooser::theHandlers = {
    MSG_Handlers<UI_Chooser>::on<&UI_Chooser::onScrollChange>(UI_Event::getTable(),
                                                              UI_Event::VALUE_CHANGE),
    MSG_Handlers<UI_Chooser>::on<&UI_Chooser::onTimer>(MSG_TimerNotify::getTable(), 0),
};

// The row count starts out as the visible count until synchronise asks the query. The requested
// count is kept apart because a stretching layout recalculates myVisibleRows.
UI_Chooser::UI_Chooser(LO_Look *look, int visibleRows, UI_ChooserQuery *query)
    : UI_Feel(look, 0, 0), myQuery(query), myRows(visibleRows), myRequestedRows(visibleRows),
      myVisibleRows(visibleRows)
{
}

UI_Chooser::UI_Chooser(int visibleRows, UI_ChooserQuery *query)
    : UI_Chooser(nullptr, visibleRows, query)
{
}

// The scroll values are not deleted here, only left, so they must stop listing this chooser; a
// pending timer must not outlive it either.
UI_Chooser::~UI_Chooser()
{
    myQuery = nullptr;
    listen(myHorizontal, nullptr);
    listen(myVertical, nullptr);
    stopAutoScroll();
}

// Swaps the value in the given member, leaving the old one before joining the new one. A null
// value just detaches.
void
UI_Chooser::listen(UI_ScrollValue *&slot, UI_ScrollValue *value)
{
    if (slot)
        slot->removeListener(this);
    slot = value;
    if (slot)
        slot->addListener(this);
}

MSG_Message *
UI_Chooser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

// Moves only the scroll value; myFirstRow follows in onScrollChange. The value runs from 0 to 1,
// so with 99 rows the step is 5/100, about five rows. Any event type other than WHEEL_DOWN scrolls
// up.
void
UI_Chooser::wheel(RE_Event &event)
{
    if (!myVertical)
        return;
    float step = 5.0f / float(myRows + 1);
    myVertical->setFloat(myVertical->getFloat()
                         + (event.getType() == RE_Event::WHEEL_DOWN ? step : -step));
    myVertical->changed(nullptr, UI_VALUE_CHANGED);
}

void
UI_Chooser::onScrollChange(const UI_Event &event)
{
    UI_Value *from = event.getValue();
    int reason = event.getReason();
    // The null test matters because an unset scroll member is null too and would otherwise match a
    // notice without a value.
    if (from && from == myHorizontal)
    {
        // A new value brings its own range and proportion, so these are set up again instead of
        // reading a position from it.
        if (reason == UI_VALUE_NEW)
            updateHorizontalScroll();
        else if (reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE)
        {
            int offset = int(myHorizontal->getFloat());
            // When the columns fit the width there is nothing to scroll, and the offset is held at
            // 0 whatever the value says.
            if (offset < 0 || getRequestedWidth() >= myTotalWidth)
                offset = 0;
            if (offset != myOffset)
            {
                myOffset = offset;
                refresh(UI_REFRESH_POSTED);
            }
        }
    }
    else if (from && from == myVertical)
    {
        if (reason == UI_VALUE_NEW)
            updateVerticalScroll();
        else if (reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE)
        {
            float x = myVertical->getFloat();
            // With 20 rows and 5 visible, last is 16: a position of 0.5 gives first row 8, and 1.0
            // gives 16. The extra one matters when the lowest visible row is cut off, as it lets
            // the last row come fully into view.
            int last = myRows - myVisibleRows + 1;
            if (x >= 0.0f && myRows > myVisibleRows)
            {
                int first = std::min(int(x * float(last)), last);
                if (first != myFirstRow)
                {
                    myFirstRow = first;
                    refresh(UI_REFRESH_POSTED);
                }
            }
        }
    }
}

bool
UI_Chooser::onTimer(const MSG_TimerNotify &notice)
{
    if (notice.getId() == 0 || notice.getId() != myAutoTimer)
        return false;
    // Cleared before the step, because the step may start the next timer and store its id here.
    myAutoTimer = 0;
    autoScrollStep();
    return true;
}

void
UI_Chooser::interestDeleted(UI_Object *deleted)
{
    // The object is going away by itself, so the member is just cleared; a later listen must not
    // call removeListener on it.
    if (deleted && deleted == myHorizontal)
        myHorizontal = nullptr;
    if (deleted && deleted == myVertical)
        myVertical = nullptr;
    UI_Feel::interestDeleted(deleted);
}

void
UI_Chooser::setQuery(UI_ChooserQuery *query)
{
    myQuery = query;
    // layout returns at once while the layout is marked valid, so the mark must be taken away
    // first.
    setLayoutValidUp(false);
    layout();
}

void
UI_Chooser::setHorizontalScroll(UI_ScrollValue *value)
{
    listen(myHorizontal, value);
    updateHorizontalScroll();
}

void
UI_Chooser::setVerticalScroll(UI_ScrollValue *value)
{
    // The old value is left first, and the new one is joined only after its range is set, so the
    // chooser is not yet a listener when that range is announced. Vertical positions are fractions
    // from 0 to 1, unlike the horizontal ones, which are pixels.
    listen(myVertical, nullptr);
    myVertical = value;
    if (value)
    {
        value->setRange(0.0f, 1.0f);
        value->rangeChanged(this);
        value->addListener(this);
    }
    updateVerticalScroll();
}

// Compares the query's counts with the stored ones. Each new count is stored before its scroll
// value is updated, since the update reads it. The layout is only marked invalid, so sizes stay as
// last measured until layout runs.
void
UI_Chooser::synchronise()
{
    if (!myQuery)
        return;
    bool changed = false;
    int rows = myQuery->getNumRows();
    if (rows != myRows)
    {
        myRows = rows;
        updateVerticalScroll();
        changed = true;
    }
    int columns = myQuery->getNumColumns(getRequestedWidth());
    if (columns != myColumns)
    {
        myColumns = columns;
        updateHorizontalScroll();
        changed = true;
    }
    if (changed)
        setLayoutValidUp(false);
}

// All rows share one height, the tallest that any column gives for row 0, and the header height
// comes from column 0 alone. With a query but no columns the row height ends up 0, so code that
// divides by it has to guard against that.
void
UI_Chooser::computeMetrics()
{
    myHeaderHeight = myRowHeight = 1;
    myTotalWidth = 0;
    if (!myQuery)
        return;
    myHeaderHeight = 0;
    if (LO_Look *header = myQuery->getHeaderLook(0))
    {
        int w = 0;
        header->getNaturalSize(w, myHeaderHeight);
    }
    myColumnWidths.assign(size_t(std::max(myColumns, 0)), 0);
    myRowHeight = 0;
    for (int c = 0; c < myColumns; ++c)
    {
        myColumnWidths[size_t(c)] = myQuery->getColumnWidth(c, getRequestedWidth());
        myTotalWidth += myColumnWidths[size_t(c)];
        myRowHeight = std::max(myRowHeight, myQuery->getRowHeight(c, 0));
    }
}

void
UI_Chooser::layout()
{
    if (isLayoutValid())
        return;
    bool previous = beginLayout();
    // The width is settled first because the query's column count and column widths depend on it.
    if (getRequestedWidth() <= 0)
        setSize(50, getRequestedHeight());
    if (myQuery)
    {
        synchronise();
        updateHorizontalScroll();
        updateVerticalScroll();
        computeMetrics();
        if (isStretchVertical() && myRowHeight > 0)
        {
            int height = getRequestedHeight();
            // Rounds up, so a partly shown row counts as visible: height 100 with header 20 and
            // rows of 15 gives 94 / 15 = 6, of which five fit whole.
            myVisibleRows = height <= 0
                                ? myRequestedRows
                                : (height - myHeaderHeight + myRowHeight - 1) / myRowHeight;
        }
        if (getRequestedHeight() <= 0)
            setSize(getRequestedWidth(), myVisibleRows * myRowHeight + myHeaderHeight);
        // Repeated because the total width, the visible rows and the height may have changed since
        // the first pass, and the vertical update does nothing while the height is below 1.
        updateHorizontalScroll();
        updateVerticalScroll();
    }
    else if (getRequestedHeight() <= 0)
        setSize(getRequestedWidth(), 50);
    endLayout(previous);
}

void
UI_Chooser::getNaturalSize(int &width, int &height)
{
    width = height = 50;
}

void
UI_Chooser::updateHorizontalScroll()
{
    int width = getRequestedWidth();
    if (!myHorizontal || width <= 0)
        return;
    float fraction = 1.0f, maximum = 0.0f;
    // With width 200 and a total of 500, the proportion is 0.4 and the furthest offset 300; the
    // steps below are then 20 and 200 pixels.
    if (width < myTotalWidth)
    {
        fraction = float(width) / float(myTotalWidth);
        maximum = float(myTotalWidth - width);
    }
    else
    {
        myHorizontal->setFloat(0.0f);
        myOffset = 0;
    }
    float low = 0.0f, high = 0.0f;
    myHorizontal->getRange(low, high);
    // Nothing is announced when range and proportion already fit, so repeated layouts do not
    // disturb the listeners.
    if (low == 0.0f && high == maximum && myHorizontal->getProportion() == fraction)
        return;
    myHorizontal->setRange(0.0f, maximum);
    myHorizontal->rangeChanged(this);
    myHorizontal->setProportion(fraction, this);
    myHorizontal->setSteps(float(width) / 10.0f, float(width));
    myHorizontal->changed(this, UI_VALUE_CHANGED);
}

void
UI_Chooser::updateVerticalScroll()
{
    if (!myVertical || getRequestedHeight() < 1)
        return;
    if (myRows < myVisibleRows)
    {
        myVertical->setFloat(0.0f);
        myFirstRow = 0;
        myVertical->setSteps(0.0f, 0.0f);
        myVertical->setProportion(1.0f, this);
    }
    else
    {
        // A page is the visible rows' worth of small steps.
        float small = 1.0f / float(myRows - myVisibleRows + 2);
        // The divisor is at least 2 here, since there are no fewer rows than visible ones. For 20
        // rows and 5 visible, a small step is 1/17, a page 5/17 and the proportion 5/21.
        myVertical->setSteps(small, float(myVisibleRows) * small);
        myVertical->setProportion(std::min(float(myVisibleRows) / float(myRows + 1), 1.0f), this);
    }
    myVertical->changed(this, UI_VALUE_CHANGED);
}

// Returns whether the first row moved. showRow relies on this to refresh when nothing moved, and
// autoScrollStep to know when to stop. The counts are synchronised first so that the limit uses
// the current number of rows.
bool
UI_Chooser::scrollToRow(int row)
{
    synchronise();
    // Never past the end: the last row stays the last visible one.
    row = std::max(0, std::min(row, myRows - myVisibleRows + 1));
    if (row == myFirstRow)
        return false;
    myFirstRow = row;
    if (myVertical)
    {
        myVertical->setFloat(myRows > myVisibleRows
                                 ? float(myFirstRow) / float(myRows - myVisibleRows + 2)
                                 : 0.0f);
        myVertical->changed(this, UI_VALUE_CHANGED);
    }
    refresh(UI_REFRESH_POSTED);
    return true;
}

// Scrolls no further than needed: a row above the view becomes the first, and one below becomes
// the last. With 5 visible rows, row 12 gives first row 8, showing 8 to 12.
void
UI_Chooser::makeRowVisible(int row)
{
    if (row >= myRows)
        return;
    if (row < myFirstRow)
        scrollToRow(row);
    else if (row >= myFirstRow + myVisibleRows)
        scrollToRow(row + 1 - myVisibleRows);
}

void
UI_Chooser::showRow(int row)
{
    synchronise();
    myCurrentRow = myCurrentColumn = -1;
    stopAutoScroll();
    updateHorizontalScroll();
    updateVerticalScroll();
    bool scrolled = false;
    // A row out of view is brought to the middle: row 12 with 5 visible gives first row 10. Rows
    // that fit on the first page scroll to the top instead. A chooser that is not open takes this
    // path for any row.
    if (!isOpen() || row < myFirstRow || row >= myFirstRow + myVisibleRows)
        scrolled = scrollToRow(row < myVisibleRows ? 0 : row - myVisibleRows / 2);
    if (!scrolled)
        refresh(UI_REFRESH_POSTED);
}

int
UI_Chooser::columnAt(int x) const
{
    // The offset turns the pointer position into one within the whole table. With widths 50 and 80
    // and no offset, x 60 falls in column 1. Beyond the last column the last one is returned,
    // which also covers a stretched last column.
    int at = x + myOffset, left = 0;
    for (int c = 0; c < int(myColumnWidths.size()); ++c)
    {
        left += myColumnWidths[size_t(c)];
        if (at < left)
            return c;
    }
    return std::max(int(myColumnWidths.size()) - 1, 0);
}

void
UI_Chooser::reportCurrent()
{
    if (myQuery)
        myQuery->setCurrentItem(myCurrentColumn, myCurrentRow);
}

void
UI_Chooser::leftPress(RE_Event &event)
{
    if (!myQuery)
        return;
    synchronise();
    int column = columnAt(event.getX());
    int y = event.getY() - myHeaderHeight;
    int rowHeight = std::max(myRowHeight, 1);
    // A press on the header or below the shown rows picks nothing and is not passed on to UI_Feel.
    // The column of -1 makes the next drag count as a fresh press.
    if (y < 0 || y / rowHeight >= std::min(myRows, myVisibleRows))
    {
        myCurrentRow = myCurrentColumn = -1;
        return;
    }
    myCurrentColumn = column;
    myCurrentRow = myFirstRow + y / rowHeight;
    UI_Feel::leftPress(event);
    reportCurrent();
    refresh(UI_REFRESH_POSTED);
}

void
UI_Chooser::leftDrag(RE_Event &event)
{
    // No item is held yet, so the drag is tried as a press; the pointer can thus start beside the
    // items and move onto one.
    if (myCurrentColumn < 0)
    {
        leftPress(event);
        return;
    }
    if (!myQuery)
        return;
    int x = event.getX();
    bool outside = x < 0 || x >= getRequestedWidth();
    // Off to the side the column is kept, because columnAt would otherwise pick whichever column
    // lies at that edge.
    int column = outside ? myCurrentColumn : columnAt(x);
    int y = event.getY() - myHeaderHeight;
    int rowHeight = std::max(myRowHeight, 1);
    int g = y > 0 ? y / rowHeight : 0;
    int m = std::min(myRows, myVisibleRows);
    if (!outside)
    {
        // Above the rows, with more to show there, the current item is pinned to the first visible
        // row and the timer takes over; the query hears of the item from autoScrollStep.
        if (y < 0 && myFirstRow > 0)
        {
            myCurrentColumn = column;
            myCurrentRow = myFirstRow;
            startAutoScroll(-1, -y);
            return;
        }
        if (g >= m && myFirstRow < myRows - myVisibleRows + 2)
        {
            myCurrentColumn = column;
            myCurrentRow = myFirstRow + m - 1;
            startAutoScroll(1, y);
            return;
        }
    }
    // Reached when the pointer is over the rows, off to the side, or past an edge with nothing
    // left to scroll.
    stopAutoScroll();
    bool changed = false;
    if (outside)
    {
        // Leaving sideways is reported once, as row -1. The column stays set, so coming back
        // continues the drag instead of starting a new press.
        if (myCurrentRow >= 0)
        {
            myCurrentRow = -1;
            myCurrentColumn = column;
            reportCurrent();
            changed = true;
        }
    }
    else
    {
        int row = myFirstRow + (g >= m ? m - 1 : g);
        if (row != myCurrentRow || column != myCurrentColumn)
        {
            myCurrentRow = row;
            myCurrentColumn = column;
            reportCurrent();
            changed = true;
        }
    }
    if (changed)
        refresh(UI_REFRESH_POSTED);
}

void
UI_Chooser::leftRelease(RE_Event &event)
{
    // Runs a last drag so that the current item matches the place of release. That may start
    // auto-scrolling, so stopping has to come after it.
    leftDrag(event);
    stopAutoScroll();
    int row = -1;
    if (myQuery)
        row = myQuery->itemReleased(myCurrentColumn, event);
    myCurrentColumn = -1;
    if (row >= 0)
        showRow(row);
    UI_Feel::leftRelease(event);
    refresh(UI_REFRESH_POSTED);
}

void
UI_Chooser::setTimer(float seconds)
{
    MSG_Timer *timer = MSG_Timer::get();
    if (!timer)
        return;
    if (myAutoTimer)
        timer->removeTimer(myAutoTimer);
    OS_Time when = timer->getTime();
    when.addSeconds(seconds);
    myAutoTimer = timer->addTimer(getAddress(), when);
}

void
UI_Chooser::startAutoScroll(int direction, int distance)
{
    if (direction == 0)
    {
        stopAutoScroll();
        return;
    }
    // Speed grows with each 16 pixels of distance: 20 pixels gives 0.2 seconds, 64 gives 0.05, and
    // from 320 on the floor of 0.01 holds.
    int n = distance / 16;
    float interval = n < 2 ? 0.2f : 0.2f / float(n);
    myAutoInterval = std::max(interval, 0.01f);
    // The pending timer is left to run, and the new interval applies from the next step.
    // Restarting it on each drag would keep putting the step off.
    if (direction == myAutoDirection)
        return;
    myAutoDirection = direction;
    setTimer(myAutoInterval);
}

void
UI_Chooser::stopAutoScroll()
{
    if (myAutoTimer)
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->removeTimer(myAutoTimer);
    // Clearing the direction as well lets a later startAutoScroll in the same direction set a
    // timer again.
    myAutoTimer = 0;
    myAutoDirection = 0;
}

void
UI_Chooser::autoScrollStep()
{
    if (myAutoDirection == 0 || !myQuery)
        return;
    bool scrolled = false;
    if (myAutoDirection < 0)
    {
        if (myCurrentRow > 0)
        {
            --myCurrentRow;
            if (myCurrentRow < myFirstRow)
                scrolled = scrollToRow(myCurrentRow);
        }
    }
    else if (myCurrentRow + 1 < myRows)
    {
        ++myCurrentRow;
        // The current row becomes the last visible one, so that each step
        // scrolls by one row.
        if (myCurrentRow >= myFirstRow + myVisibleRows)
            scrolled = scrollToRow(myCurrentRow - myVisibleRows + 1);
    }
    // At either end of the rows, or when the view did not move, the chain ends without a new
    // timer. The cleared direction allows the next drag to start it again.
    if (!scrolled)
    {
        myAutoDirection = 0;
        return;
    }
    reportCurrent();
    setTimer(myAutoInterval);
}

void
UI_Chooser::createWindow()
{
    if (getOwnWindow())
        return;
    RE_Window *parentWindow = getParent() ? getParent()->getWindow() : nullptr;
    if (!parentWindow)
        return;
    setWindow(new RE_DblBfrWindow(getAddress(), parentWindow));
}

void
UI_Chooser::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    place(true);
    // In a window of its own the chooser draws from 0, 0; otherwise it draws at its place in the
    // window it shares.
    int x0 = getOwnWindow() ? 0 : getRawPlacedX();
    int y0 = getOwnWindow() ? 0 : getRawPlacedY();
    int width = getRawPlacedWidth(), height = getRawPlacedHeight();
    int right = x0 + width - 1;
    if (LO_Look *look = getLook())
    {
        look->setState(isEnabled(), isLocated(), isSelected(), isPressed(), isLocateSensitive(),
                       isPressSensitive());
        look->draw(&r, x0, y0, width, height, nullptr);
    }
    if (!myQuery)
        return;
    synchronise();
    int x = x0 - myOffset;
    int columns = int(myColumnWidths.size());
    for (int c = 0; c < columns; ++c)
    {
        int w = myColumnWidths[size_t(c)];
        // The last column is widened to the right edge: with right at 199, x at 100 and a width of
        // 60, w becomes 100.
        if (c == columns - 1 && myStretchLastColumn && x + w - 1 < right)
            w = right - x + 1;
        int end = x + w - 1;
        // Columns scrolled off to the left are skipped but still advance x.
        if (end > x0)
        {
            int top = y0;
            if (myHeaderHeight >= 1)
            {
                if (LO_Look *header = myQuery->getHeaderLook(c))
                    header->draw(&r, x, y0, w, myHeaderHeight,
                                 const_cast<char *>(myQuery->getColumnLabel(c)));
                top += myHeaderHeight;
            }
            // Goes one row past the visible count, limited to the last row: from first row 3 with
            // 5 visible of 20, rows 3 to 8 are drawn.
            int last = std::min(myFirstRow + myVisibleRows, myRows - 1);
            for (int row = myFirstRow; row <= last; ++row)
            {
                LO_Look *item = myQuery->getItemLook(c, row);
                if (!item)
                    continue;
                // The current item is passed as the located state, while the selected state comes
                // from the query, so an item can show both.
                item->setState(isEnabled(), row == myCurrentRow && c == myCurrentColumn,
                               myQuery->isItemSelected(c, row), isPressed(),
                               isLocateSensitive(), isPressSensitive());
                item->draw(&r, x, top, w, myRowHeight,
                           const_cast<char *>(myQuery->getItemLabel(c, row)));
                top += myRowHeight;
            }
        }
        // This column reached the right edge, so the ones after it would be out of sight.
        if (end > right)
            break;
        x += w;
    }
}
