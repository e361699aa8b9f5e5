#ifndef EE_ExprTopLevelQuery_h
#define EE_ExprTopLevelQuery_h

#include "EE_ExprQuery.h"


// The browser's first column: the three kinds of things an expression uses.
class EE_ExprTopLevelQuery : public EE_ExprQuery
{
public:
    using EE_ExprQuery::EE_ExprQuery;
    int getNumRows() override;
    const char *getColumnLabel(int column) override;
    const char *getEntry(int column, int row) override;

};

#endif
