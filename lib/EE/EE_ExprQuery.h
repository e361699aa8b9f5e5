#ifndef EE_ExprQuery_h
#define EE_ExprQuery_h

#include "UI_ChooserQuery.h"

class UI_Value;

// One column of the expression browser: one column of text entries under a
// title, in the shared chooser looks. A pick writes the picked entry's text
// into the column's string value and notifies its listeners, also when the
// same entry is picked again. The base class lists nothing.
class EE_ExprQuery : public UI_ChooserQuery
{
public:
    // The value is not owned.
    explicit EE_ExprQuery(UI_Value *value);
    ~EE_ExprQuery() override;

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

    // The text of an entry; null for none.
    virtual const char *getEntry(int column, int row);

    int getSelectedRow() const { return mySelected; }
    // What a release does: the selected entry's text into the value, then
    // its listeners told.
    void pick(int column);

private:
    UI_Value *myValue;
    LO_Look *myTitleLook;
    LO_Look *myItemLook;
    int myWidth = 0;
    int myHeight = 0;
    int mySelected = -1;
};

#endif
