#ifndef OP_ParmGroup_h
#define OP_ParmGroup_h

#include "PRM_ParmGroup.h"
#include "OP_Base.h"

class OP_Connections;
class OP_Operator;
class OS_Stream;

// The parameter group of one or more nodes of one type. The first of the
// sharing nodes that is written carries the parameters; the others write a
// "clone" line naming it (the clone master).
class OP_ParmGroup : public PRM_ParmGroup
{
public:
    // The main list made from the operator's templates.
    explicit OP_ParmGroup(const OP_Operator *op);
    // A copy of the parameters, without owners.
    OP_ParmGroup(const OP_ParmGroup &other);
    ~OP_ParmGroup() override;

    static OP_ParmGroup *clone(const OP_ParmGroup &group);

    // Writes the parameters, or the clone line naming the node that carries
    // them. Written holds the nodes whose blocks have been started.
    virtual bool saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os,
                           bool force, bool flag, bool copy);

    OP_Connections *getCloneMaster() const { return myCloneMaster; }

private:
    OP_Connections *myCloneMaster = nullptr;
};

#endif
