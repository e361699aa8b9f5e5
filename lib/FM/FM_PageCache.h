#ifndef FM_PageCache_h
#define FM_PageCache_h

// The mappings of the motion analysis' and the interpolation's large
// arrays, kept when they are let go so that the arrays made after them
// reuse their pages. A page the system maps afresh is cleared by the
// system and faulted in one at a time, which costs about ten times what
// clearing a page already held costs; and unmapping stops every other
// thread of the process to drop the pages from its address cache. Lanes
// that analyse pairs side by side, then interpolate their intervals and
// let their analyses go, make and drop hundreds of megabytes that way.
//
// The cache holds what is let go while an analysis or an interpolation
// exists (each one counts as a user), up to a bound that the program sets:
// none by default, so that nothing is kept where nothing asked for it. A
// bound about what the next interpolation reuses is best: what is let go
// past it is unmapped at once, by the thread that lets it go, rather than
// all of it at the end by one thread. When the last user goes, everything
// the cache holds is unmapped.

#include <cstddef>

class FM_PageCache
{
public:
    // A mapping of at least bytes, all zero: taken from what the cache
    // holds where a kept mapping is large enough (the rest of it stays
    // kept), else mapped afresh. Null when the memory cannot be had.
    static void *take(size_t bytes);
    // Hands back a mapping of bytes from take; kept while there are users
    // and room, else unmapped.
    static void give(void *p, size_t bytes);

    static void addUser();
    static void removeUser();

    // The bytes the cache holds, and the most it keeps (0, the default:
    // nothing). Any thread may ask for the bound.
    static size_t keptBytes();
    static void setBound(size_t bytes);
    static size_t bound();
};

#endif
