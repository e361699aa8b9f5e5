#ifndef PREFUI_EditBase_h
#define PREFUI_EditBase_h

#include "SI_Container.h"
#include "UT_CharString.h"

class PREFUI_EditList;
class PREF_Value;
class UI_Event;

// The base of the value editors below the preference list. An editor shows
// one row of a list (edit) and writes what the user changes back into the
// row's pending text through the list; the preferences themselves change
// only when the window applies its lists.
//
// The row's value is read for its type, editor code and range only while
// the row is shown; afterwards the editor keeps what it read, so that a
// value the group deletes meanwhile is never touched.
class PREFUI_EditBase : public SI_Container
{
public:
    PREFUI_EditBase();
    ~PREFUI_EditBase() override;

    // Shows a row: the list, its value (may be null), the row index and
    // the row's pending text.
    virtual void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text);

    PREFUI_EditList *getList() const { return myList; }
    int getRow() const { return myRow; }
    bool hasRowValue() const { return myHasValue; }
    int getRowType() const { return myType; }
    int getRowKind() const { return myKind; }
    // Whether the editor shows this row with this text: it was handed the
    // row, and the text is the one it was handed or wrote itself since.
    bool isShowing(const PREFUI_EditList *list, int row, const PREF_Value *value,
                   const char *text) const;

protected:
    // Through the list for the row; nothing without a list.
    void setValueText(const char *text);
    void renameItem(const char *name);
    void removeRow();
    // A change the user made through a widget (reason 1).
    static bool isUserChange(const UI_Event *event);

private:
    PREFUI_EditList *myList = nullptr;
    int myRow = -1;
    bool myHasValue = false;
    int myType = 9;
    int myKind = 8;
    // Compared only, never followed.
    const PREF_Value *myValue = nullptr;
    UT_CharString myText;
};

#endif
