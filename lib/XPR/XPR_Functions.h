#ifndef XPR_Functions_h
#define XPR_Functions_h

#include "UT_CharString.h"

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
    unsigned getNumFunctions() const { return unsigned(myFunctions.size()); }
    // The function at this place in name order; null beyond the count.
    XPR_Function *getFunction(unsigned index) const;

private:
    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        {
            return a.compare(b) < 0;
        }
    };

    XPR_Functions() = default;
    void loadFunctions();
    // Registers the function under its name; a function already registered
    // under that name is destroyed and replaced.
    void addFunction(XPR_Function *function);

    std::map<UT_CharString, XPR_Function *, NameLess> myFunctions;
};

#endif
