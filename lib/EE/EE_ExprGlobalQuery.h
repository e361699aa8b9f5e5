#ifndef EE_ExprGlobalQuery_h
#define EE_ExprGlobalQuery_h

#include "EE_ExprQuery.h"

#include <string>

#include <vector>

// The variables an expression may name: the three built-in ones, the
// project's globals and the process's environment, rebuilt on every count
// question.
class EE_ExprGlobalQuery : public EE_ExprQuery
{
public:
    // The project's name; its globals are the preference group
    // "<project>/Globals".
    EE_ExprGlobalQuery(UI_Value *value, const char *project);
    ~EE_ExprGlobalQuery() override;

    // The help line of an entry, by where it comes from.
    const char *getHelp(int row) const;
    int getNumRows() override;
    const char *getColumnLabel(int column) override;
    const char *getEntry(int column, int row) override;

private:
    std::string myGlobalsPath;
    std::vector<std::string> myEntries;
    int myNumBuiltIn = 3;
    int myNumBuiltInAndProject = 3;
};

#endif
