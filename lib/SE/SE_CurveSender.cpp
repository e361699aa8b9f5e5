/*
 * Finds a node's timing curve by address and sends back an edited copy as an action, leaving the
 * node itself unchanged here. Both paths look the node up afresh on each call, so no node pointer
 * is kept.
 */
#include "SE_CurveSender.h"

#include "COPUI_Request.h"
#include "FC_SampleRemap.h"
#include "OP_Action.h"
#include "OP_ActionSetCurve.h"
#include "OP_Node.h"
#include "PRM_SampleRemap.h"

#include <cmath>

const FC_SampleRemap *
SE_CurveSender::curveOf(const MSG_Address &node)
{
    OP_Node *n = OP_Node::lookup(node);
    PRM_SampleRemap *parm = n ? n->getSampleRemap() : nullptr;
    return parm ? parm->getRemap() : nullptr;
}

bool
SE_CurveSender::send(const MSG_Address &sender, const MSG_Address &node,
                     const FC_SampleRemap &curve)
{
    OP_Node *n = OP_Node::lookup(node);
    PRM_SampleRemap *parm = n ? n->getSampleRemap() : nullptr;
    if (!parm)
        return false;
    OP_ActionSetCurve action(sender, OP_ACTION_SET_PARM_CURVE, parm->getId(), curve, true);
    COPUI_Request(sender).send(action, node);
    return true;
}

int
SE_CurveSender::round(float v)
{
    // Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(v + 0.5f));
}
