#ifndef UI_ValueHolders_h
#define UI_ValueHolders_h

#include "UI_ValueName.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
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
//
// A holder of one name known only at run time (a tool's key made from its
// kind's name, a plug-in's parameter) is registered by addName: the name is
// looked up with the rows' and the holder runs for an action of exactly
// that name, in its place among the name's other holders. A holder of
// names it reads itself (a line of a view read back from a file) is
// registered by addNames: it is asked whether it takes any action, in its
// place among the holders of the name. A holder registered with an
// after-hook runs it after each action its rows or its names took.
class UI_ValueHolders
{
public:
    typedef std::function<void()> After;
    typedef std::function<bool(const UI_ActionSetValue &)> SetTaker;
    typedef std::function<bool(const UI_ActionToggleValue &)> ToggleTaker;

    UI_ValueHolders();
    ~UI_ValueHolders();
    UI_ValueHolders(const UI_ValueHolders &) = delete;
    UI_ValueHolders &operator=(const UI_ValueHolders &) = delete;

    // Registers the owner for every value name its rows hold.
    template <class Owner>
    void add(const MSG_Handlers<Owner> &rows, Owner &owner, After after = After())
    {
        addAs(rows, owner, &owner, after);
    }
    template <class Owner>
    void addWithoutSteps(const MSG_Handlers<Owner> &rows, Owner &owner, After after = After())
    {
        addRows(myHolders, rows, &owner, &owner, next(after));
    }
    // As add, with the rows kept under another's key (a panel's rows under
    // the tool that embeds it): remove(key) forgets them.
    template <class Owner>
    void addAs(const MSG_Handlers<Owner> &rows, Owner &owner, const void *key,
               After after = After())
    {
        Order order = next(after);
        addRows(myHolders, rows, &owner, key, order);
        addRows(mySteps, rows, &owner, key, order);
    }
    // As add, the rows asked before (addFirst) or after (addLast) those of
    // every holder registered by the other members, in the order they were
    // registered among those of their own kind.
    template <class Owner>
    void addFirst(const MSG_Handlers<Owner> &rows, Owner &owner)
    {
        addBanded(rows, owner, FIRST);
    }
    template <class Owner>
    void addLast(const MSG_Handlers<Owner> &rows, Owner &owner)
    {
        addBanded(rows, owner, LAST);
    }
    // Registers a holder of the one name: set (null for none) runs for a
    // set_value of it, and for steps when steps is true, toggle (null for
    // none) for a toggle_value; each says whether it took the action.
    void addName(const void *owner, const std::string &name, SetTaker set, ToggleTaker toggle,
                 bool steps, After after = After());
    // Registers a holder of names known only at run time: set (null for
    // none) is asked for every set_value, and for steps when steps is
    // true, toggle (null for none) for every toggle_value; each says
    // whether it took the action.
    void addNames(const void *owner, SetTaker set, ToggleTaker toggle, bool steps,
                  After after = After());
    // Forgets every row and name of the owner (or registered under its key).
    void remove(const void *owner);
    bool isEmpty() const
    {
        return myHolders.empty() && mySteps.empty() && myNames.empty() && myNamed.empty();
    }

    // Runs the row of the action's name; true when a holder took it.
    bool set(const UI_ActionSetValue &action) const;
    bool toggle(const UI_ActionToggleValue &action) const;

private:
    // Where a registration is asked: before the others, among them in the
    // order registered, or after them.
    enum Band
    {
        FIRST,
        AMONG,
        LAST
    };
    // A registration's place among the others and its after-hook.
    struct Order
    {
        Band band;
        unsigned place;
        std::shared_ptr<const After> after;
        bool operator<(const Order &other) const
        {
            return band != other.band ? band < other.band : place < other.place;
        }
    };
    struct Holder
    {
        // The owner as its rows' class, and the key it is kept under.
        void *owner;
        const void *key;
        const MSG_Handlers<void>::Row *row;
        Order order;
    };
    struct Names
    {
        const void *owner;
        SetTaker set;
        ToggleTaker toggle;
        bool steps;
        Order order;
    };
    typedef std::map<int, std::vector<Holder>> Holders;
    Order next(const After &after, Band band = AMONG);
    template <class Owner>
    void addBanded(const MSG_Handlers<Owner> &rows, Owner &owner, Band band)
    {
        Order order = next(After(), band);
        addRows(myHolders, rows, &owner, &owner, order);
        addRows(mySteps, rows, &owner, &owner, order);
    }
    static void addRows(Holders &holders, const MSG_Handlers<void> &rows, void *owner,
                        const void *key, const Order &order);
    static void removeFrom(Holders &holders, const void *owner);
    // Runs the first, in the order registered, of the name's rows, the
    // holders of its run-time name and the holders of any name that takes
    // the action.
    bool run(const Holders &holders, const MSG_Message &action, const char *name,
             const std::function<bool(const Names &)> &askNames) const;
    static bool took(const Order &order);

    Holders myHolders;
    Holders mySteps;
    std::vector<Names> myNames;
    // The holders of each run-time name, in the order registered.
    std::map<std::string, std::vector<Names>> myNamed;
    unsigned myNext = 0;
};

#endif
