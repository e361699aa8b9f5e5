/*
 * Turns worksheet commands into requests and queries to the nodes, sent through one request object
 * that carries the dock as sender. Display changes, exploding and grouping are addressed to the
 * network or its nodes, and grouping also updates the project's selection from the reply. A null
 * network makes each operation do nothing.
 */
#include "WS_DockOperations.h"

#include "COP_Action.h"
#include "COP_ActionNode.h"
#include "COP_Network.h"
#include "COP_Query.h"
#include "COP_QuerySelection.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_ReturnTarget.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "SI_ErrorDialogMgr.h"

void
WS_DockOperations::setDisplay(OP_Node *network, const std::vector<OP_Node *> &nodes,
                              bool thumbnail, bool icon) const
{
    if (!network)
        return;
    const MSG_Address &sender = myRequest.getSender();
    // The opening and closing bloc requests both go to the network and must stay paired around the
    // loop; they are sent even when no node needs a change.
    myRequest.post(new OP_ActionBloc(sender, OP_ACTION_BEGIN_BLOC, OP_BlocType::LOCATION,
                                     "Display Changes"),
                   network->getAddress());
    for (OP_Node *node : nodes)
    {
        if (!node)
            continue;
        // The two flags are compared separately. With thumbnail wanted on and icon off, a node
        // that has thumbnail off and icon on gets two requests, and one that already matches gets
        // none.
        if (node->isThumbnail() != thumbnail)
            myRequest.post(new OP_Action(sender, thumbnail ? OP_ACTION_THUMBNAIL_ON
                                                           : OP_ACTION_THUMBNAIL_OFF),
                           node->getAddress());
        if (node->isIcon() != icon)
            myRequest.post(new OP_Action(sender, icon ? OP_ACTION_ICON_ON : OP_ACTION_ICON_OFF),
                           node->getAddress());
    }
    myRequest.post(new OP_ActionBloc(sender, OP_ACTION_END_BLOC, OP_BlocType::LOCATION, nullptr),
                   network->getAddress());
}

void
WS_DockOperations::setAllDisplay(OP_Node *network, bool thumbnail, bool icon) const
{
    if (!network || !network->isNetwork())
        return;
    // The children are copied first, so posting doesn't run while the network's own child list is
    // being walked.
    std::vector<OP_Node *> children;
    for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
        children.push_back(*it);
    setDisplay(network, children, thumbnail, icon);
}

int
WS_DockOperations::explodeGroups(OP_Node *network, const std::vector<OP_Node *> &nodes) const
{
    if (!network)
        return 0;
    int posted = 0;
    for (OP_Node *node : nodes)
        if (node && node->isNetwork() && node->isGroup())
        {
            // The request is addressed to the network and names the group to explode.
            myRequest.post(new COP_ActionNode(myRequest.getSender(), COP_Action::EXPLODE_SUBNET,
                                              node->getAddress()),
                           network->getAddress());
            ++posted;
        }
    return posted;
}

OP_Node *
WS_DockOperations::pullOutTarget(OP_Node *network)
{
    return network ? network->getParentNode() : nullptr;
}

const char *const WS_DockOperations::theLoopMessage =
    "Couldn't create group node: Currently selected nodes would create a loop";

bool
WS_DockOperations::createGroup(OP_Node *network, PJ_Project *project, int screen) const
{
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!network || !selection || selection->getAddresses().empty())
        return false;
    // The loop check comes before the query, so a refusal leaves nodes and selection untouched.
    // Without a dialog manager the refusal is silent.
    if (!COP_Network::canGroupSelection(selection))
    {
        if (SI_ErrorDialogMgr *errors = SI_ErrorDialogMgr::get())
            errors->showError(screen, theLoopMessage);
        return false;
    }
    COP_QuerySelection query(myRequest.getSender(), COP_Query::CREATE_SUBNET, *selection);
    auto target = myRequest.query(query, network->getAddress());
    if (!target)
        return false;
    // The query was built from this selection, so it is replaced only after a reply has come; the
    // notice follows both changes, and listeners see the finished selection.
    selection->clear();
    selection->add(target->getAddress());
    project->notifySelectionChanged();
    return true;
}
