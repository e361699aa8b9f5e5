#ifndef CAP_DockChildOf_h
#define CAP_DockChildOf_h

#include "CAP_DockChild.h"

#include <cstdint>

// The one creator of a kind of strip or view, between the kind's start and
// stop. Self derives from it with itself; its start calls startKind with the
// kind's label, tag, place and flags and its own create function.
template <class Self>
class CAP_DockChildOf : public CAP_DockChild
{
public:
    using CAP_DockChild::CAP_DockChild;

    // Null before start and after stop.
    static DOCK_ChildCreator *get() { return theCreator; }
    static void stop() { stopCreator(theCreator); }

protected:
    // Makes the creator once; false when it cannot be made.
    static bool startKind(const char *label, const char *tag, int kind, int index,
                          uint32_t flags, DOCK_ChildCreator::CreateFunc create)
    {
        return startCreator(theCreator, label, tag, kind, index, flags, create);
    }

private:
    static inline DOCK_ChildCreator *theCreator = nullptr;
};

#endif
