/*
 * Builds create and replace queries and sends them through the environment to the address of the
 * network given. The create variants differ in the position or wires they put into the query; a
 * shared template checks the arguments, lets a callback fill the query in, sends it and then
 * settles the new node. Settling finds that node through the project's selection, so it depends on
 * the send having selected it by the time it returns. Replacement sends its query directly, with
 * no undo block or settling of its own.
 */
#include "WS_NodeCreate.h"

#include "COPUI_Environment.h"
#include "MSG_Undo.h"
#include "OP_Connections.h"
#include "OP_Node.h"
#include "OP_Query.h"
#include "OP_QueryCreate.h"
#include "OP_QueryReplace.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "WS_Network.h"

OP_Node *
WS_NodeCreate::selectedNode(COPUI_Environment *environment)
{
    PJ_Project *project = environment ? environment->getProject() : nullptr;
    const OP_Selection *selection = project ? project->getSelection() : nullptr;
    // With no node or several selected there is no single answer, so both cases give null.
    if (!selection || selection->getAddresses().size() != 1)
        return nullptr;
    return OP_Node::lookup(*selection->getAddresses().begin());
}

template <class Fill>
void
WS_NodeCreate::create(OP_Node *network, const char *type, Fill fill) const
{
    if (!myEnvironment || !network || !type || !*type)
        return;
    OP_QueryCreate query(mySender, OP_QUERY_CREATE);
    query.setNodeType(type);
    fill(query);
    MSG_Undo *undo = MSG_Undo::get();
    if (undo)
        undo->beginUndo("create node");
    myEnvironment->sendAndSelect(query, network->getAddress());
    // The send hands no node back, so the new one is read from the selection afterwards.
    if (myNetwork)
        myNetwork->settleNewNode(selectedNode(myEnvironment));
    if (undo)
        undo->endUndo();
}

void
WS_NodeCreate::createNodeAt(OP_Node *network, const char *type, float x, float y) const
{
    create(network, type, [&](OP_QueryCreate &q) { q.setLocation(x, y); });
}

void
WS_NodeCreate::createNodeFromOutput(OP_Node *network, const char *type, OP_Node *node,
                                    int output, bool branch) const
{
    if (!node)
        return;
    create(network, type, [&](OP_QueryCreate &q) {
        q.setOutputNode(node->getAddress());
        // A negative output becomes 0; cast as it is, -1 would turn into a huge index.
        q.setOutputIndex(unsigned(output < 0 ? 0 : output));
        q.setBranch(branch);
    });
}

void
WS_NodeCreate::createNodeIntoInput(OP_Node *network, const char *type, OP_Node *node,
                                   int input) const
{
    if (!node || input < 0)
        return;
    create(network, type, [&](OP_QueryCreate &q) {
        q.setInputNode(node->getAddress());
        q.setInputIndex(unsigned(input));
        // A connected input gets the new node inserted into its wire.
        if (unsigned(input) < node->getNumInputs())
            if (OP_Connections *source = node->getInput(unsigned(input)))
                if (auto *feeder = dynamic_cast<OP_Node *>(source))
                {
                    // If output 2 of node A feeds this input, the query names A and 2 as the
                    // source besides the target set above, so the new node lands between the two.
                    q.setOutputNode(feeder->getAddress());
                    q.setOutputIndex(node->getInputOutputIndex(unsigned(input)));
                }
    });
}

void
WS_NodeCreate::createNodeBetween(OP_Node *network, const char *type, OP_Node *source,
                                 int output, OP_Node *target, int input) const
{
    if (!source || !target)
        return;
    create(network, type, [&](OP_QueryCreate &q) {
        q.setOutputNode(source->getAddress());
        q.setOutputIndex(unsigned(output < 0 ? 0 : output));
        q.setInputNode(target->getAddress());
        // A negative input is taken as 0 here, whereas createNodeIntoInput refuses it.
        q.setInputIndex(unsigned(input < 0 ? 0 : input));
    });
}

void
WS_NodeCreate::replaceNode(OP_Node *network, const char *type, OP_Node *node) const
{
    if (!myEnvironment || !network || !node || !type || !*type)
        return;
    OP_QueryReplace query(mySender, OP_QUERY_REPLACE);
    query.setNode(node->getAddress());
    query.setNodeType(type);
    myEnvironment->sendAndSelect(query, network->getAddress());
}

void
WS_NodeCreate::pointerPlacement(int pointerX, int pointerY, int nodeWidth, int nodeHeight,
                                int &x, int &y)
{
    // The halves are integer divisions: pointer 100 and width 75 give 100 - 37 = 63.
    x = pointerX - nodeWidth / 2;
    y = pointerY - nodeHeight / 2;
}
