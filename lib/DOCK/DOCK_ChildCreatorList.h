#ifndef DOCK_ChildCreatorList_h
#define DOCK_ChildCreatorList_h

#include <vector>

class DOCK_ChildCreator;

// The docking module's registry of view creators, in registration order,
// with how many of its "Window" commands each one registered (only those
// are its to unregister: a creator whose label another one already uses
// must not take that one's commands away). Module state: made empty by
// the module's start and freed by its stop; a registration before the
// start makes it. Creators are static records that outlive the registry.
class DOCK_ChildCreatorList
{
public:
    struct Entry
    {
        DOCK_ChildCreator *creator;
        int numCommands;
    };

    // Makes the registry anew, empty.
    static void start();
    // Frees the registry and forgets every creator in it.
    static void stop();
    // The registry, made when there is none.
    static DOCK_ChildCreatorList &get();
    // Whether a registry exists now.
    static bool isStarted();

    void append(DOCK_ChildCreator *creator, int numCommands);
    // The entry of the creator, or null.
    const Entry *find(const DOCK_ChildCreator *creator) const;
    // Takes the creator out, keeping the order of the others.
    void remove(const DOCK_ChildCreator *creator);
    int size() const { return int(myEntries.size()); }
    // Null beyond the end.
    DOCK_ChildCreator *at(int index) const;

private:
    std::vector<Entry> myEntries;
};

#endif
