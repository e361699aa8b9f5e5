#ifndef EE_ExprFunctionQuery_h
#define EE_ExprFunctionQuery_h

#include "EE_ExprQuery.h"


// The registered expression functions by name, asked of the registry each time.
class EE_ExprFunctionQuery : public EE_ExprQuery
{
public:
    using EE_ExprQuery::EE_ExprQuery;
    int getNumRows() override;
    const char *getColumnLabel(int column) override;
    const char *getEntry(int column, int row) override;

};

#endif
