#ifndef WS_NodeFindQuery_h
#define WS_NodeFindQuery_h

#include "EE_ExprQuery.h"

#include <string>
#include <vector>

// The result list of "Find Nodes": one column of node names under the
// title "Search Results : ", in the shape of the expression browser's
// columns: a pick writes the picked name into the string value and tells
// its listeners, also when the same name is picked again.
class WS_NodeFindQuery : public EE_ExprQuery
{
public:
    // The value is not owned.
    explicit WS_NodeFindQuery(UI_Value *value);
    ~WS_NodeFindQuery() override;

    int getNumRows() override;
    const char *getColumnLabel(int column) override;
    // The name of a row; null past the end.
    const char *getEntry(int column, int row) override;

    // A new list, with no row selected.
    void setEntries(const std::vector<std::string> &entries);
    const std::vector<std::string> &getEntries() const { return myEntries; }

private:
    std::vector<std::string> myEntries;
};

#endif
