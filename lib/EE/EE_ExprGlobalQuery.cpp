/*
 * Lists variable names in three runs, built-in, project and environment, and remembers where the
 * first two end. getNumRows rebuilds the list, so it has to be called before getEntry and getHelp,
 * which only read what it left.
 */
#include "EE_ExprGlobalQuery.h"

#include "OS_Env.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "UT_CharString.h"

EE_ExprGlobalQuery::EE_ExprGlobalQuery(UI_Value *value, const char *project)
    : EE_ExprQuery(value)
{
    // A project "demo" gives "demo/Globals", and a null name gives "/Globals".
    myGlobalsPath = project ? project : "";
    myGlobalsPath += "/Globals";
}

EE_ExprGlobalQuery::~EE_ExprGlobalQuery() = default;

int
EE_ExprGlobalQuery::getNumRows()
{
    myEntries.clear();
    for (const char *name : {"$F", "$W", "$H"})
        myEntries.emplace_back(name);
    myNumBuiltIn = 3;
    PREF_Manager *prefs = PREF_Manager::get();
    if (const PREF_Group *group = prefs ? prefs->findGroup(myGlobalsPath.c_str()) : nullptr)
    {
        for (auto it = group->childBegin(); it != group->childEnd(); ++it)
        {
            std::string entry("$");
            entry += (*it)->getName() ? (*it)->getName() : "";
            myEntries.push_back(entry);
        }
    }
    myNumBuiltInAndProject = int(myEntries.size());
    std::vector<UT_CharString> names;
    if (OS_Env *env = OS_Env::get())
        env->getNames(names);
    for (const UT_CharString &name : names)
    {
        std::string entry("$");
        entry += name.buffer() ? name.buffer() : "";
        myEntries.push_back(entry);
    }
    return int(myEntries.size());
}

const char *
EE_ExprGlobalQuery::getColumnLabel(int)
{
    return "Global Variables";
}

const char *
EE_ExprGlobalQuery::getEntry(int, int row)
{
    // The pointer lasts until the next getNumRows, which clears the strings.
    return row >= 0 && size_t(row) < myEntries.size() ? myEntries[size_t(row)].c_str() : "";
}

const char *
EE_ExprGlobalQuery::getHelp(int row) const
{
    if (row < 0 || size_t(row) >= myEntries.size())
        return "Insert a variable";
    // With two project globals the limits are 3 and 5: rows 0 to 2 are built in, 3 and 4 belong to
    // the project, and those from 5 on come from the environment.
    if (row < myNumBuiltIn)
        return "Insert a built in variable";
    if (row < myNumBuiltInAndProject)
        return "Insert a project global variable (edit in Project Settings)";
    return "Insert an environment variable (must restart to get changes)";
}
