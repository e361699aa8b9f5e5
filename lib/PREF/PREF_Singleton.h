#ifndef PREF_Singleton_h
#define PREF_Singleton_h

#include "PREF_Cache.h"

// The one instance of a module's preference cache, between the module's
// start and stop. Self derives from it with itself and writes its own start,
// which declares the group and makes the instance with startOnce.
//
// Main thread only.
template <class Self>
class PREF_Singleton : public PREF_Cache
{
public:
    using PREF_Cache::PREF_Cache;

    // Null before start and after stop.
    static Self *get() { return theInstance; }
    // Deletes the instance; nothing when there is none.
    static void stop()
    {
        delete theInstance;
        theInstance = nullptr;
    }

protected:
    // Makes the instance with make() when there is none; true when there is
    // one afterwards.
    template <class Make>
    static bool startOnce(Make make)
    {
        if (!theInstance)
            theInstance = make();
        return theInstance != nullptr;
    }

private:
    static inline Self *theInstance = nullptr;
};

#endif
