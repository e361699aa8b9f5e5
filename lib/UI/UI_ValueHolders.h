#ifndef UI_ValueHolders_h
#define UI_ValueHolders_h

#include "UI_ValueName.h"

#include <functional>
#include <map>
#include <vector>

// The holders of named values that one set_value may reach, found by the
// value's name: each holder registers the rows of its UI_ValueName table,
// and set() looks the action's name up once and runs the row of the first
// holder registered for it (in the order they were added) that takes it.
// A name no holder registered is taken by none.
class UI_ValueHolders
{
public:
    UI_ValueHolders();
    ~UI_ValueHolders();
    UI_ValueHolders(const UI_ValueHolders &) = delete;
    UI_ValueHolders &operator=(const UI_ValueHolders &) = delete;

    // Registers the owner for every value name its rows hold.
    template <class Owner>
    void add(const MSG_Handlers<Owner> &rows, Owner &owner)
    {
        for (int i = 0; i < rows.getNumRows(); ++i)
        {
            const MSG_Handlers<void>::Row &row = rows.getRow(i);
            if (row.family != &UI_ValueName::getTable())
                continue;
            for (int code = row.first; code <= row.last; ++code)
                addHolder(code, &owner, [&rows, &owner, code](const UI_ActionSetValue &action) {
                    return UI_ValueName::handleAs(rows, owner, action, code);
                });
        }
    }
    // Forgets every row of the owner.
    void remove(const void *owner);
    bool isEmpty() const { return myHolders.empty(); }

    // Runs the row of the action's name; true when a holder took it.
    bool set(const UI_ActionSetValue &action) const;

private:
    typedef std::function<bool(const UI_ActionSetValue &)> Run;
    struct Holder
    {
        const void *owner;
        Run run;
    };
    void addHolder(int code, const void *owner, Run run);

    std::map<int, std::vector<Holder>> myHolders;
};

#endif
