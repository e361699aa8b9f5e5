#ifndef SI_Chooser_h
#define SI_Chooser_h

#include "UI_Container.h"

class UI_Chooser;
class UI_ChooserQuery;
class UI_ScrollValue;

// The standard list: a chooser with a horizontal and a vertical scroll
// bar on the right, each shown only while its direction has something to
// scroll, and a corner piece where both meet. It owns the chooser, the
// bars, the corner and both scroll values. A change inside the list
// re-lays out the list alone, never the window around it.
class SI_Chooser : public UI_Container
{
public:
    // rows: the chooser's initial row count.
    SI_Chooser(int rows, UI_ChooserQuery *query, bool horizontalBar = true,
               bool verticalBar = true);
    ~SI_Chooser() override;

    // A value attached to the list goes to the chooser; the list keeps
    // none.
    void valueChanged(int reason) override;
    // Forgets a deleted chooser.
    void interestDeleted(UI_Object *deleted) override;
    void layout() override;
    // A relayout asked for inside the list re-lays out the list alone.
    void relayoutTop() override;
    // Marks the list alone.
    void setLayoutValidUp(bool on) override;

    UI_Chooser *getChooser() const { return myChooser; }
    // The chooser rebuilds its rows from the new query.
    void setQuery(UI_ChooserQuery *query);
    UI_ScrollValue *getHorizontalValue() const;
    UI_ScrollValue *getVerticalValue() const;
    // Scrolls the least that brings the row into view.
    void makeItemVisible(int row);
    // Whether the last column reaches the right edge (on by default).
    void setStretchLastColumn(bool on);
    // Both scroll values to 0, each announced, and the list laid out anew.
    void scrollToStart();

private:
    UI_Chooser *myChooser;
};

#endif
