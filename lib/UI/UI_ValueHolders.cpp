#include "UI_ValueHolders.h"

#include <algorithm>

UI_ValueHolders::UI_ValueHolders() = default;

UI_ValueHolders::~UI_ValueHolders() = default;

UI_ValueHolders::Order
UI_ValueHolders::next(const After &after)
{
    return Order{myNext++, after ? std::make_shared<const After>(after) : nullptr};
}

void
UI_ValueHolders::addRows(Holders &holders, const MSG_Handlers<void> &rows, void *owner,
                         const Order &order)
{
    for (int i = 0; i < rows.getNumRows(); ++i)
    {
        const MSG_Handlers<void>::Row &row = rows.getRow(i);
        if (row.family != &UI_ValueName::getTable())
            continue;
        for (int code = row.first; code <= row.last; ++code)
            holders[code].push_back(Holder{owner, &row, order});
    }
}

void
UI_ValueHolders::addNames(const void *owner, SetTaker set, ToggleTaker toggle, bool steps,
                          After after)
{
    myNames.push_back(Names{owner, std::move(set), std::move(toggle), steps, next(after)});
}

void
UI_ValueHolders::remove(const void *owner)
{
    removeFrom(myHolders, owner);
    removeFrom(mySteps, owner);
    myNames.erase(std::remove_if(myNames.begin(), myNames.end(),
                                 [owner](const Names &n) { return n.owner == owner; }),
                  myNames.end());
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
    bool step = action.isStep();
    return run(step ? mySteps : myHolders, UI_ValueName::codeOf(action), action, [&action, step](const Names &names) {
        return names.set && (!step || names.steps) && names.set(action);
    });
}

bool
UI_ValueHolders::toggle(const UI_ActionToggleValue &action) const
{
    return run(myHolders, UI_ValueName::codeOf(action), action, [&action](const Names &names) { return names.toggle && names.toggle(action); });
}

bool
UI_ValueHolders::run(const Holders &holders, int code, const MSG_Message &action,
                     const std::function<bool(const Names &)> &askNames) const
{
    // The name is looked up once; its rows and the holders of run-time
    // names are then tried in the order they were registered. A holder's
    // row for the name that takes another action (a set row asked to
    // toggle) is passed over, not run.
    static const std::vector<Holder> none;
    auto found = holders.find(code);
    const std::vector<Holder> &rows = found == holders.end() ? none : found->second;
    size_t r = 0, n = 0;
    while (r < rows.size() || n < myNames.size())
    {
        if (r < rows.size() && (n == myNames.size() || rows[r].order.place < myNames[n].order.place))
        {
            const Holder &holder = rows[r++];
            if (holder.row->accepts(action) && UI_ValueName::run(*holder.row, holder.owner, action))
                return took(holder.order);
        }
        else if (askNames(myNames[n]))
            return took(myNames[n].order);
        else
            ++n;
    }
    return false;
}

bool
UI_ValueHolders::took(const Order &order)
{
    if (order.after)
        (*order.after)();
    return true;
}
