#ifndef XPR_Functions_h
#define XPR_Functions_h

#include "UT_CharString.h"

#include <atomic>
#include <map>
#include <vector>

class XPR_Function;

// The functions expressions can call, one object per name: the built-ins
// and the functions of expression plug-ins. Made once at start-up, after the
// plug-ins are loaded, and read-only until stop(), so every thread may look
// functions up.
class XPR_Functions
{
public:
    virtual ~XPR_Functions();

    XPR_Functions(const XPR_Functions &) = delete;
    XPR_Functions &operator=(const XPR_Functions &) = delete;

    // Makes the registry and loads the functions; true when it exists
    // afterwards (a second start keeps the first registry).
    static bool start();
    // Destroys every function, then the registry.
    static void stop();
    // The registry, or null outside start() .. stop().
    static XPR_Functions *get();

    // Makes the functions of expression plug-ins. The plug-in layer, which
    // this module does not link, sets it; start() registers what it makes
    // after the built-ins, so a plug-in function replaces a built-in of the
    // same name.
    typedef void (*PluginLoader)(std::vector<XPR_Function *> &functions);
    static void setPluginLoader(PluginLoader loader);

    // The function of exactly this name (case-sensitive), or null.
    XPR_Function *findFunction(const UT_CharString &name) const;
    XPR_Function *findFunction(const char *name) const;

    // A number that changes whenever a registry is made or destroyed, and
    // so whenever the function of a name may change (a plug-in function
    // loaded by a later start replaces a built-in). Never 0. A function
    // found while the number had some value stays the function of its name
    // until the number changes.
    static unsigned long getGeneration()
    {
        return theGeneration.load(std::memory_order_acquire);
    }
    // findFunction of the registry; null without one.
    static XPR_Function *lookup(const char *name);
    unsigned getNumFunctions() const { return unsigned(myFunctions.size()); }
    // The function at this place in name order; null beyond the count.
    XPR_Function *getFunction(unsigned index) const;

private:
    // Orders names by strcmp; also compares with a C string, so that a
    // lookup by C string copies nothing.
    struct NameLess
    {
        using is_transparent = void;
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        {
            return a.compare(b) < 0;
        }
        bool operator()(const UT_CharString &a, const char *b) const
        {
            return a.compare(b) < 0;
        }
        bool operator()(const char *a, const UT_CharString &b) const
        {
            return b.compare(a) > 0;
        }
    };

    XPR_Functions() = default;
    void loadFunctions();
    // Registers the function under its name; a function already registered
    // under that name is destroyed and replaced.
    void addFunction(XPR_Function *function);

    std::map<UT_CharString, XPR_Function *, NameLess> myFunctions;

    static std::atomic<unsigned long> theGeneration;
};

#endif
