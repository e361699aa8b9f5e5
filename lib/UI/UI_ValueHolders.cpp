#include "UI_ValueHolders.h"

#include <algorithm>

UI_ValueHolders::UI_ValueHolders() = default;

UI_ValueHolders::~UI_ValueHolders() = default;

void
UI_ValueHolders::addHolder(int code, const void *owner, Run run)
{
    myHolders[code].push_back(Holder{owner, std::move(run)});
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
    auto found = myHolders.find(UI_ValueName::codeOf(action));
    if (found == myHolders.end())
        return false;
    for (const Holder &holder : found->second)
        if (holder.run(action))
            return true;
    return false;
}
