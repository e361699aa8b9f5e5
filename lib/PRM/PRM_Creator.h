#ifndef PRM_Creator_h
#define PRM_Creator_h

#include "PRM_Owner.h"

class PRM_Base;
class PRM_Decl;

// The factory of parameter objects: it chooses the class from the
// declaration's base type and flags. start() installs it as the creation
// function through which lists make their members; stop() removes it.
class PRM_Creator
{
public:
    static bool start();
    static void stop();
    // The factory, or null before start() and after stop().
    static PRM_Creator *get();

    // A new parameter with its initial flags and id; value parameters have
    // no curve until they are reverted to their defaults.
    static PRM_Base *create(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);

    PRM_Creator(const PRM_Creator &) = delete;
    PRM_Creator &operator=(const PRM_Creator &) = delete;

private:
    PRM_Creator() = default;
    ~PRM_Creator() = default;
};

#endif
