#include "UI_ValueHolders.h"

#include <algorithm>

UI_ValueHolders::UI_ValueHolders() = default;

UI_ValueHolders::~UI_ValueHolders() = default;

void
UI_ValueHolders::addRows(Holders &holders, const MSG_Handlers<void> &rows, void *owner)
{
    for (int i = 0; i < rows.getNumRows(); ++i)
    {
        const MSG_Handlers<void>::Row &row = rows.getRow(i);
        if (row.family != &UI_ValueName::getTable())
            continue;
        for (int code = row.first; code <= row.last; ++code)
            holders[code].push_back(Holder{owner, &row});
    }
}

void
UI_ValueHolders::remove(const void *owner)
{
    removeFrom(myHolders, owner);
    removeFrom(mySteps, owner);
}

void
UI_ValueHolders::removeFrom(Holders &holders, const void *owner)
{
    for (auto it = holders.begin(); it != holders.end();)
    {
        std::vector<Holder> &list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [owner](const Holder &h) { return h.owner == owner; }),
                   list.end());
        it = list.empty() ? holders.erase(it) : std::next(it);
    }
}

bool
UI_ValueHolders::set(const UI_ActionSetValue &action) const
{
    // The action's kind chooses the rows once: a set's or a step's.
    return run(action.isStep() ? mySteps : myHolders, UI_ValueName::codeOf(action), action);
}

bool
UI_ValueHolders::toggle(const UI_ActionToggleValue &action) const
{
    return run(myHolders, UI_ValueName::codeOf(action), action);
}

bool
UI_ValueHolders::run(const Holders &holders, int code, const MSG_Message &action)
{
    auto found = holders.find(code);
    if (found == holders.end())
        return false;
    // A holder's row for the name that takes another action (a set row
    // asked to toggle) is passed over, not run.
    for (const Holder &holder : found->second)
        if (holder.row->accepts(action) && UI_ValueName::run(*holder.row, holder.owner, action))
            return true;
    return false;
}
