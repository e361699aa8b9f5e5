/*
 * Routes set and toggle actions on named values to whoever registered for the name. Registrations
 * are handler rows indexed by name code, takers for one run-time name, or takers asked about any
 * name, and each is stamped with an order. run gathers the candidates from all three, sorts them
 * by that stamp and stops at the first that accepts. remove drops what an owner registered.
 */
#include "UI_ValueHolders.h"

#include <algorithm>

UI_ValueHolders::UI_ValueHolders() = default;

UI_ValueHolders::~UI_ValueHolders() = default;

UI_ValueHolders::Order
UI_ValueHolders::next(const After &after, Band band)
{
    // The number only grows, so it records the order of registration within a band. An empty after
    // is stored as null, which is what took tests; a real one is shared by the rows of one
    // registration instead of being copied for each.
    return Order{band, myNext++, after ? std::make_shared<const After>(after) : nullptr};
}

void
UI_ValueHolders::addRows(Holders &holders, const MSG_Handlers<void> &rows, void *owner,
                         const void *key, const Order &order)
{
    for (int i = 0; i < rows.getNumRows(); ++i)
    {
        const MSG_Handlers<void>::Row &row = rows.getRow(i);
        if (row.family != &UI_ValueName::getTable())
            continue;
        // A row may cover a range of codes: first 4 and last 6 give three entries with the same
        // row and order. The row is kept by pointer, so its table must stay alive until remove is
        // called with key.
        for (int code = row.first; code <= row.last; ++code)
            holders[code].push_back(Holder{owner, key, &row, order});
    }
}

void
UI_ValueHolders::addNames(const void *owner, SetTaker set, ToggleTaker toggle, bool steps,
                          After after)
{
    myNames.push_back(Names{owner, std::move(set), std::move(toggle), steps, next(after)});
}

void
UI_ValueHolders::addName(const void *owner, const std::string &name, SetTaker set,
                         ToggleTaker toggle, bool steps, After after)
{
    myNamed[name].push_back(Names{owner, std::move(set), std::move(toggle), steps, next(after)});
}

void
UI_ValueHolders::remove(const void *owner)
{
    removeFrom(myHolders, owner);
    removeFrom(mySteps, owner);
    auto ofOwner = [owner](const Names &n) { return n.owner == owner; };
    myNames.erase(std::remove_if(myNames.begin(), myNames.end(), ofOwner), myNames.end());
    for (auto it = myNamed.begin(); it != myNamed.end();)
    {
        std::vector<Names> &list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), ofOwner), list.end());
        // std::next is spelled out because the member function next would otherwise be found.
        // Names left without takers are erased from the map.
        it = list.empty() ? myNamed.erase(it) : std::next(it);
    }
}

void
UI_ValueHolders::removeFrom(Holders &holders, const void *owner)
{
    for (auto it = holders.begin(); it != holders.end();)
    {
        std::vector<Holder> &list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [owner](const Holder &h) { return h.key == owner; }),
                   list.end());
        it = list.empty() ? holders.erase(it) : std::next(it);
    }
}

bool
UI_ValueHolders::set(const UI_ActionSetValue &action) const
{
    // The action's kind chooses the rows once: a set's or a step's.
    bool step = action.isStep();
    // A taker registered without steps is passed over for a step action, and the search goes on to
    // the next one.
    return run(step ? mySteps : myHolders, action, action.getName(), [&action, step](const Names &names) {
        return names.set && (!step || names.steps) && names.set(action);
    });
}

bool
UI_ValueHolders::toggle(const UI_ActionToggleValue &action) const
{
    return run(myHolders, action, action.getName(), [&action](const Names &names) { return names.toggle && names.toggle(action); });
}

bool
UI_ValueHolders::run(const Holders &holders, const MSG_Message &action, const char *name,
                     const std::function<bool(const Names &)> &askNames) const
{
    // The name is looked up once, among the rows' codes and the run-time
    // names; its rows, the holders of its run-time name and the holders of
    // any name are then tried in the order they were registered, those
    // registered first or last before or after the rest. A
    // holder's row for the name that takes another action (a set row asked
    // to toggle) is passed over, not run.
    struct Asked
    {
        const Order *order;
        const Holder *row;
        const Names *names;
    };
    // The entries point into the registered lists, so a holder must not add or remove
    // registrations while it is being asked.
    std::vector<Asked> asked;
    auto rows = holders.find(UI_ValueName::codeOf(name));
    if (rows != holders.end())
        for (const Holder &holder : rows->second)
            asked.push_back(Asked{&holder.order, &holder, nullptr});
    auto named = name ? myNamed.find(name) : myNamed.end();
    if (named != myNamed.end())
        for (const Names &names : named->second)
            asked.push_back(Asked{&names.order, nullptr, &names});
    for (const Names &names : myNames)
        asked.push_back(Asked{&names.order, nullptr, &names});
    std::sort(asked.begin(), asked.end(),
              [](const Asked &a, const Asked &b) { return *a.order < *b.order; });
    for (const Asked &a : asked)
        if (a.row ? a.row->row->accepts(action) && UI_ValueName::run(*a.row->row, a.row->owner, action)
                  : askNames(*a.names))
            return took(a.row ? a.row->order : a.names->order);
    return false;
}

bool
UI_ValueHolders::took(const Order &order)
{
    // Reached only once a holder has accepted the action, so one that declined does not have its
    // after run.
    if (order.after)
        (*order.after)();
    return true;
}
