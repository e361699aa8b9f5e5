#include "OP_ParmGroup.h"

#include "OP_Connections.h"
#include "OP_Operator.h"
#include "OP_ParmOwner.h"
#include "OP_Parameters.h"
#include "OS_Stream.h"
#include "UT_String.h"

OP_ParmGroup::OP_ParmGroup(const OP_Operator *op)
    : PRM_ParmGroup(op ? &op->getTemplates() : nullptr)
{
}

OP_ParmGroup::OP_ParmGroup(const OP_ParmGroup &other) : PRM_ParmGroup(other)
{
}

OP_ParmGroup::~OP_ParmGroup() = default;

OP_ParmGroup *
OP_ParmGroup::clone(const OP_ParmGroup &group)
{
    return new OP_ParmGroup(group);
}

static OP_Connections *
opNodeOf(PRM_Owner *owner)
{
    auto *own = dynamic_cast<OP_ParmOwner *>(owner);
    return own ? own->getNode() : nullptr;
}

bool
OP_ParmGroup::saveParms(const OP_SavedNodes &written, int indent, OS_Stream &os, bool force,
                        bool flag, bool copy)
{
    int count = 0;
    OP_Connections *firstWriter = nullptr;
    for (PRM_Owner *owner : *getOwners())
    {
        OP_Connections *node = opNodeOf(owner);
        if (node && written.count(node))
        {
            ++count;
            firstWriter = node;
        }
    }
    bool copied = false;
    if (copy && getOwners()->size() >= 2)
    {
        for (PRM_Owner *owner : *getOwners())
        {
            OP_Connections *node = opNodeOf(owner);
            if (node && node != firstWriter)
                myCloneMaster = node;
        }
        copied = myCloneMaster != nullptr;
    }
    if (count > 1 || copied)
    {
        // The line names the node carrying the parameters by its path below
        // the project network.
        UT_CharString path;
        if (myCloneMaster)
            myCloneMaster->getFullPath(path);
        int second = path.findChar('/', 1);
        const char *shown = path.buffer() ? path.buffer(second > 0 ? second : 0) : "";
        UT_CharString quoted;
        os.indent(indent);
        os << "clone ";
        os << UTquoteString(quoted, shown);
        os << ";\n";
        if (copied)
            myCloneMaster = nullptr;
        return os.getError() == nullptr;
    }
    myCloneMaster = firstWriter;
    return save(indent, os, force, flag);
}
