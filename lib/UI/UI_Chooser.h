#ifndef UI_Chooser_h
#define UI_Chooser_h

#include "UI_Feel.h"

#include <vector>

class MSG_TimerNotify;
class UI_ChooserQuery;
class UI_Event;
class UI_ScrollValue;

// A list of items in one or more columns, with an optional header row, in
// which the user points at and picks an item with the left button. Every
// item shown and every pick goes through the owner's query. It scrolls
// through optional scroll values, follows the wheel and scrolls by itself
// while a drag is above or below the visible rows. Only the visible rows
// are asked and drawn. It draws in a double-buffered window of its own.
class UI_Chooser : public UI_Feel
{
public:
    UI_Chooser(LO_Look *look, int visibleRows, UI_ChooserQuery *query);
    UI_Chooser(int visibleRows, UI_ChooserQuery *query);
    ~UI_Chooser() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A wheel step moves the vertical value by 5 / (rows + 1).
    void wheel(RE_Event &event) override;
    void interestDeleted(UI_Object *deleted) override;
    void layout() override;
    // 50 x 50, whatever the contents.
    void getNaturalSize(int &width, int &height) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void createWindow() override;
    void draw(RE_Render &r) override;

    void setQuery(UI_ChooserQuery *query);
    UI_ChooserQuery *getQuery() const { return myQuery; }
    void setHorizontalScroll(UI_ScrollValue *value);
    UI_ScrollValue *getHorizontalScroll() const { return myHorizontal; }
    // The value gets the range 0 to 1.
    void setVerticalScroll(UI_ScrollValue *value);
    UI_ScrollValue *getVerticalScroll() const { return myVertical; }
    void setStretchLastColumn(bool on) { myStretchLastColumn = on; }

    // Makes the row the first visible one, at most so far that the last
    // row is the last visible; true when the first row changed.
    bool scrollToRow(int row);
    // Scrolls as little as brings the row into view.
    void makeRowVisible(int row);
    // Centres a row that is not in view and redraws.
    void showRow(int row);

    int getFirstRow() const { return myFirstRow; }
    int getNumVisibleRows() const { return myVisibleRows; }
    int getCurrentRow() const { return myCurrentRow; }
    int getCurrentColumn() const { return myCurrentColumn; }
    int getRowHeight() const { return myRowHeight; }
    int getHeaderHeight() const { return myHeaderHeight; }
    int getAutoScrollDirection() const { return myAutoDirection; }

private:
    void onScrollChange(const UI_Event &event);
    bool onTimer(const MSG_TimerNotify &notice);
    static const MSG_Handlers<UI_Chooser> theHandlers;

    void synchronise();
    void computeMetrics();
    void updateHorizontalScroll();
    void updateVerticalScroll();
    // The column under a pointer x; the last one beyond the columns.
    int columnAt(int x) const;
    void startAutoScroll(int direction, int distance);
    void stopAutoScroll();
    void autoScrollStep();
    void setTimer(float seconds);
    void reportCurrent();
    void listen(UI_ScrollValue *&slot, UI_ScrollValue *value);

    UI_ChooserQuery *myQuery;
    UI_ScrollValue *myHorizontal = nullptr;
    UI_ScrollValue *myVertical = nullptr;
    int myRows, myRequestedRows, myVisibleRows;
    int myColumns = -1;
    int myFirstRow = 0;
    int myCurrentRow = -1, myCurrentColumn = -1;
    bool myStretchLastColumn = true;
    int myTotalWidth = 0;
    std::vector<int> myColumnWidths;
    int myRowHeight = 1, myHeaderHeight = 1;
    int myOffset = 0;
    int myAutoDirection = 0;
    float myAutoInterval = 0.2f;
    int myAutoTimer = 0;
};

#endif
