#ifndef UI_ValueHolders_h
#define UI_ValueHolders_h

#include "UI_ValueName.h"

#include <map>
#include <vector>

// The holders of named values that one set_value, increment_value,
// decrement_value or toggle_value may reach, found by the value's name:
// each holder registers the rows of its UI_ValueName table, and set() and
// toggle() look the action's name up once and run the row of the first
// holder registered for it (in the order they were added) whose row takes
// that action and takes it. The rows of a holder registered by add take
// sets, steps (increment_value, decrement_value: the rows' readers add or
// take off the action's value) and toggles; those registered by
// addWithoutSteps no steps, for a holder whose values are not stepped. A
// name no holder registered, or none for that action, is taken by none.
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
        addRows(myHolders, rows, &owner);
        addRows(mySteps, rows, &owner);
    }
    template <class Owner>
    void addWithoutSteps(const MSG_Handlers<Owner> &rows, Owner &owner)
    {
        addRows(myHolders, rows, &owner);
    }
    // Forgets every row of the owner.
    void remove(const void *owner);
    bool isEmpty() const { return myHolders.empty() && mySteps.empty(); }

    // Runs the row of the action's name; true when a holder took it.
    bool set(const UI_ActionSetValue &action) const;
    bool toggle(const UI_ActionToggleValue &action) const;

private:
    struct Holder
    {
        // The owner as its rows' class.
        void *owner;
        const MSG_Handlers<void>::Row *row;
    };
    typedef std::map<int, std::vector<Holder>> Holders;
    static void addRows(Holders &holders, const MSG_Handlers<void> &rows, void *owner);
    static void removeFrom(Holders &holders, const void *owner);
    static bool run(const Holders &holders, int code, const MSG_Message &action);

    Holders myHolders;
    Holders mySteps;
};

#endif
