#ifndef WS_NodeFindQuery_h
#define WS_NodeFindQuery_h

#include "UI_ChooserQuery.h"

#include <string>
#include <vector>

class UI_Value;

// The result list of "Find Nodes": one column of node names under the
// title "Search Results : ". A pick writes the picked name into the string
// value and tells its listeners, also when the same name is picked again.
class WS_NodeFindQuery : public UI_ChooserQuery
{
public:
    // The value is not owned.
    explicit WS_NodeFindQuery(UI_Value *value);
    ~WS_NodeFindQuery() override;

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

    // The name of a row; null past the end.
    const char *getEntry(int column, int row) const;
    void setEntries(const std::vector<std::string> &entries);
    const std::vector<std::string> &getEntries() const { return myEntries; }
    int getSelectedRow() const { return mySelected; }
    // What a release does: the selected name (or "") into the value, then
    // its listeners told.
    void pick();

private:
    std::vector<std::string> myEntries;
    UI_Value *myValue;
    LO_Look *myTitleLook;
    LO_Look *myItemLook;
    int myWidth = 0;
    int myHeight = 0;
    int mySelected = -1;
};

#endif
