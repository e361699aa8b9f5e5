/*
 * Keeps one kind's records in a vector that owns them until they are removed. Adding and removing
 * mark the order as unsorted, which lets the next sort do its work again. Look-ups run from the
 * back, so of several matches the last in the current order wins.
 */
#include "PI_Table.h"

#include "PI_Plugin.h"

#include <algorithm>
#include <cstring>

PI_Table::~PI_Table()
{
    // The record leaves the list before its clean-up runs, so a look-up made from there cannot
    // find it. Testing for empty on each round also copes with a clean-up that changes the list.
    while (!myRecords.empty())
    {
        PI_Plugin *record = myRecords.back();
        myRecords.pop_back();
        record->shutdown();
        delete record;
    }
}

bool
PI_Table::add(PI_Plugin *record)
{
    if (!record)
        return false;
    // Duplicates are not looked for: a record added twice is listed twice.
    myRecords.push_back(record);
    mySorted = false;
    return true;
}

bool
PI_Table::remove(PI_Plugin *record)
{
    size_t before = myRecords.size();
    // Ownership returns to the caller, who still has to shut down and delete the record.
    myRecords.erase(std::remove(myRecords.begin(), myRecords.end(), record), myRecords.end());
    mySorted = false;
    return myRecords.size() != before;
}

bool
PI_Table::removeByName(const char *name)
{
    if (!name)
        return false;
    size_t before = myRecords.size();
    // The removed pointers are not handed back, so the caller must already hold any record it
    // means to destroy.
    myRecords.erase(std::remove_if(myRecords.begin(), myRecords.end(),
                                   [name](const PI_Plugin *r) {
                                       return r->getName() && strcmp(r->getName(), name) == 0;
                                   }),
                    myRecords.end());
    mySorted = false;
    return myRecords.size() != before;
}

PI_Plugin *
PI_Table::find(const char *name) const
{
    if (!name)
        return nullptr;
    for (auto it = myRecords.rbegin(); it != myRecords.rend(); ++it)
        if ((*it)->getName() && strcmp((*it)->getName(), name) == 0)
            return *it;
    return nullptr;
}

PI_Plugin *
PI_Table::findByLabel(const char *label) const
{
    if (!label)
        return nullptr;
    for (auto it = myRecords.rbegin(); it != myRecords.rend(); ++it)
        if ((*it)->getLabel() && strcmp((*it)->getLabel(), label) == 0)
            return *it;
    return nullptr;
}

void
PI_Table::sort(Comparison comparison)
{
    // Once sorted, a call with a different comparison also does nothing until the table changes.
    if (mySorted || !comparison)
        return;
    // Stable, so records that compare equal keep their relative order and find still picks the
    // later one.
    std::stable_sort(myRecords.begin(), myRecords.end(), comparison);
    mySorted = true;
}

void
PI_Table::getEntries(EntryList &list) const
{
    // Entries already in the list are kept and take part in the sort below.
    for (const PI_Plugin *record : myRecords)
        list.emplace_back(record->getName(), record->getLabel());
    std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
        int c = a.first.compare(b.first);
        return c != 0 ? c < 0 : a.second.compare(b.second) < 0;
    });
}
