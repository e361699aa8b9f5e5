#ifndef PRM_ParmFinder_h
#define PRM_ParmFinder_h

class PRM_Base;
class XPR_NodeParm;

// Resolves a reference to a parameter (node path and dotted parameter name)
// to the parameter object. An owner makes one for each dependency rebuild;
// the caller deletes it.
class PRM_ParmFinder
{
public:
    virtual ~PRM_ParmFinder();

    // The parameter the reference names, or null.
    virtual PRM_Base *findParm(const XPR_NodeParm &ref) = 0;
};

#endif
