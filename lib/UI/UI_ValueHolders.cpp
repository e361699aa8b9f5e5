#include "UI_ValueHolders.h"

#include <algorithm>

UI_ValueHolders::UI_ValueHolders() = default;

UI_ValueHolders::~UI_ValueHolders() = default;

void
UI_ValueHolders::addHolder(int code, void *owner, const MSG_Handlers<void>::Row *row)
{
    myHolders[code].push_back(Holder{owner, row});
}

void
UI_ValueHolders::remove(const void *owner)
{
    for (auto it = myHolders.begin(); it != myHolders.end();)
    {
        std::vector<Holder> &list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [owner](const Holder &h) { return h.owner == owner; }),
                   list.end());
        it = list.empty() ? myHolders.erase(it) : std::next(it);
    }
}

bool
UI_ValueHolders::set(const UI_ActionSetValue &action) const
{
    return run(UI_ValueName::codeOf(action), action);
}

bool
UI_ValueHolders::toggle(const UI_ActionToggleValue &action) const
{
    return run(UI_ValueName::codeOf(action), action);
}

bool
UI_ValueHolders::run(int code, const MSG_Message &action) const
{
    auto found = myHolders.find(code);
    if (found == myHolders.end())
        return false;
    // A holder's row for the name that takes another action (a set row
    // asked to toggle) is passed over, not run.
    for (const Holder &holder : found->second)
        if (holder.row->accepts(action) && UI_ValueName::run(*holder.row, holder.owner, action))
            return true;
    return false;
}
