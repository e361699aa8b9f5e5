// Starts the managers and node layers a benchmark of image nodes needs,
// once per program; later calls answer whether that start succeeded.

#pragma once

#include "CMD_Manager.h"
#include "COP_Node.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

inline bool
nodeLayersStarted()
{
    static const bool done = UT_ErrorMgr::start() && MSG_Name::start() && MSG_Queue::start() &&
                             CMD_Manager::start() && UT_PopupHelpMgr::start() &&
                             UT_DependencyMgr::start() && PRM_Creator::start() &&
                             OP_Start::start() && COP_Node::start();
    return done;
}
