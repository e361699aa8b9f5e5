// The main window's project requests: a custom node file merged into the
// project, and the requests that the project itself handles.

#include "CAP_Dock.h"

#include "COP_Network.h"
#include "OP_Node.h"
#include "PJ_ActionFile.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "SI_ErrorDialogMgr.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The top-level nodes of the project's network.
std::vector<OP_Node *>
topNodes(PJ_Project *project)
{
    std::vector<OP_Node *> nodes;
    if (COP_Network *top = project ? project->getNetwork() : nullptr)
        for (auto it = top->beginChildren(); it != top->endChildren(); ++it)
            if (*it)
                nodes.push_back(*it);
    return nodes;
}

// Moves the merged nodes together, a tile's height at a time, until none
// of them covers a node that was there before: a custom node keeps the
// places it was saved with, which are often those of the nodes it was
// made from.
void
placeMerged(const std::vector<OP_Node *> &before, const std::vector<OP_Node *> &after)
{
    std::vector<OP_Node *> merged;
    for (OP_Node *node : after)
        if (std::find(before.begin(), before.end(), node) == before.end())
            merged.push_back(node);
    if (merged.empty() || before.empty())
        return;
    auto covers = [&](float dy) {
        for (const OP_Node *m : merged)
            for (const OP_Node *b : before)
                if (std::fabs(m->getX() - b->getX()) < 1.5f &&
                    std::fabs(m->getY() + dy - b->getY()) < 1.0f)
                    return true;
        return false;
    };
    float dy = 0.0f;
    for (int step = 0; step < 1000 && covers(dy); ++step)
        dy += 1.0f;
    if (dy == 0.0f)
        return;
    for (OP_Node *node : merged)
        node->setXY(node->getX(), node->getY() + dy);
}
} // namespace

void
CAP_Dock::onMergeCustom(const PJ_ActionFile &action)
{
    PJ_Project *project = getProject();
    PJ_Manager *projects = PJ_Manager::get();
    if (!project || !projects)
        return;
    const std::string path = action.getFileName().buffer() ? action.getFileName().buffer() : "";
    UT_ErrorList errors;
    const std::vector<OP_Node *> before = topNodes(project);
    UT_ErrorMgr::get()->pushErrorList(&errors);
    const bool merged = projects->mergeFile(project->getName().buffer(), path.c_str(),
                                            "filemanager");
    UT_ErrorMgr::get()->popErrorList();
    placeMerged(before, topNodes(project));
    if (errors.getSeverity() < UT_Error::WARNING && merged)
        return;
    UT_CharString messages;
    errors.getMessages(messages);
    // A file that could not be opened at all leaves no message of its own.
    std::string text = messages.buffer() && messages.length() > 0
                           ? messages.buffer()
                           : "The file could not be read";
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showError(getScreen(),
                           ("Error merging custom node '" + path + "':\n" + text).c_str());
}

MSG_Message *
CAP_Dock::onProjectAction(MSG_Message *msg)
{
    PJ_Project *project = getProject();
    return project ? project->handleMessage(msg) : nullptr;
}
