#ifndef UI_ChooserQuery_h
#define UI_ChooserQuery_h

class LO_Look;
class RE_Event;

// What a list chooser asks of its owner: the rows and columns, their sizes
// and labels, the looks that draw them, and where picks are reported. The
// chooser holds no items itself.
class UI_ChooserQuery
{
public:
    virtual ~UI_ChooserQuery() = default;

    // Items per column.
    virtual int getNumRows() = 0;
    virtual int getNumColumns(int chooserWidth) = 0;
    virtual const char *getColumnLabel(int column) = 0;
    virtual int getColumnWidth(int column, int chooserWidth) = 0;
    // Asked with row 0; the greatest answer over the columns is used.
    virtual int getRowHeight(int column, int row) = 0;
    // The header look of column 0 decides whether there is a header row.
    virtual LO_Look *getHeaderLook(int column) = 0;
    virtual LO_Look *getItemLook(int column, int row) = 0;
    virtual const char *getItemLabel(int column, int row) = 0;
    virtual bool isItemSelected(int column, int row) = 0;
    // The item under the pressed pointer changed; row -1 means none.
    virtual void setCurrentItem(int column, int row) = 0;
    // The left button was released; a row to bring into view, or -1.
    virtual int itemReleased(int column, RE_Event &event) = 0;
};

#endif
