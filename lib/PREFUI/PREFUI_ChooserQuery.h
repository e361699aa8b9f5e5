#ifndef PREFUI_ChooserQuery_h
#define PREFUI_ChooserQuery_h

#include "UI_ChooserQuery.h"
#include "UT_CharString.h"

class PREFUI_ColorLook;
class PREFUI_EditList;
class UI_Value;

// What the preference editor's two-column list ("Preference", "Value")
// asks about the shown list: the row's name, and its pending text in the
// form of its type (a keystroke made readable in the hot-key groups, a file
// value as its path and file manager, nothing for a colour). Committing a
// row sets the selection value, announced as a user change. A colour cell is drawn by a colour
// look: the colour, with its components as numbers.
class PREFUI_ChooserQuery : public UI_ChooserQuery
{
public:
    PREFUI_ChooserQuery();
    ~PREFUI_ChooserQuery() override;

    int getNumRows() override;
    int getNumColumns(int chooserWidth) override;
    const char *getColumnLabel(int column) override;
    int getColumnWidth(int column, int chooserWidth) override;
    int getRowHeight(int column, int row) override;
    LO_Look *getHeaderLook(int column) override;
    LO_Look *getItemLook(int column, int row) override;
    const char *getItemLabel(int column, int row) override;
    bool isItemSelected(int column, int row) override;
    void setCurrentItem(int column, int row) override;
    int itemReleased(int column, RE_Event &event) override;

    // Keep the remembered row when the selection holds a row of the new
    // list; otherwise the selection becomes -1 (a user change).
    void setList(PREFUI_EditList *list);
    void setSelection(UI_Value *selection);
    PREFUI_EditList *getList() const { return myList; }

    // Column 1's text for a row ("" when none).
    static void cellText(const PREFUI_EditList &list, int row, UT_CharString &out);

private:
    void checkSelection();

    PREFUI_ColorLook *myColorLook = nullptr;
    UI_Value *mySelection = nullptr;
    PREFUI_EditList *myList = nullptr;
    int myRow = -1;
    UT_CharString myText;
};

#endif
