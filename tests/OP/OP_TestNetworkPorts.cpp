// OP_TestNetwork: the exported inputs and outputs of its children.

#include "OP_TestNetwork.h"

#include "MSG_Undo.h"
#include "OP_ActionExport.h"
#include "OP_NotifyInputOutput.h"

// The position found is also the number of the network's own input or output that stands for the
// child's port; -1 means the port is not tracked.
int
OP_TestNetwork::find(const std::vector<Port> &ports, const OP_Connections *child,
                     unsigned index)
{
    for (size_t j = 0; j < ports.size(); ++j)
        if (ports[j].first == child->getAddress() && ports[j].second == index)
            return int(j);
    return -1;
}

OP_Connections *
OP_TestNetwork::getExportedInput(const OP_Connections *child, unsigned index) const
{
    int j = find(myExportedInputs, child, index);
    // If the child's input 2 is the first entry in the table, j is 0 and the network's own input 0
    // supplies the source.
    return j < 0 ? nullptr : getInput(unsigned(j));
}

const OP_NodeList *
OP_TestNetwork::getExportedOutputList(const OP_Connections *child, unsigned index) const
{
    int j = find(myExportedOutputs, child, index);
    return j < 0 ? nullptr : getOutputList(unsigned(j));
}

void
OP_TestNetwork::exportChildInput(OP_Connections *node, const OP_ActionExport &a)
{
    // Only a change of the flag is applied, in one undo step with its
    // inverse.
    unsigned i = unsigned(a.getIndex());
    if (node->isInputExported(i) == a.getExported())
        return;
    MSG_Undo::get()->beginUndo("export input");
    node->exportInput(i, a.getExported());
    // The inverse carries the opposite flag and goes to this network, whose applyAction handles
    // the type.
    MSG_Undo::get()->addUndo(getAddress(),
                             new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_INPUT,
                                                 a.getNode(), int(i), !a.getExported()));
    MSG_Undo::get()->endUndo();
}

void
OP_TestNetwork::exportChildOutput(OP_Connections *node, const OP_ActionExport &a)
{
    unsigned k = unsigned(a.getIndex());
    // The range test comes first, so isOutputExported is never asked about an output that does not
    // exist.
    if (k >= node->getNumOutputs() || node->isOutputExported(k) == a.getExported())
        return;
    MSG_Undo::get()->beginUndo("export output");
    MSG_Undo::get()->addUndo(getAddress(),
                             new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_OUTPUT,
                                                 a.getNode(), int(k), !a.getExported()));
    MSG_Undo::get()->endUndo();
    // The inverse is already recorded, so undo is off while the flag changes and exportOutput adds
    // no records of its own.
    MSG_Undo::get()->disable();
    node->exportOutput(k, a.getExported());
    MSG_Undo::get()->enable();
}

void
OP_TestNetwork::trackExport(OP_Connections *child, const OP_NotifyInputOutput &note)
{
    bool in = note.getType() == OP_NOTIFY_INPUT_EXPORTED;
    // Notifications about the network's own ports are ignored, since the tables hold only ports of
    // other nodes.
    if (!child || child == this || (!in && note.getType() != OP_NOTIFY_OUTPUT_EXPORTED))
        return;
    std::vector<Port> &ports = in ? myExportedInputs : myExportedOutputs;
    unsigned i = note.getIndex();
    int j = find(ports, child, i);
    bool exported = in ? child->isInputExported(i) : child->isOutputExported(i);
    // Acting only when flag and table disagree makes a repeated notification harmless: a port is
    // never entered twice.
    if (exported && j < 0)
    {
        ports.emplace_back(child->getAddress(), i);
        // The new entry takes the last position, so with two ports already tracked the network
        // ensures its own port 2. This follows from the child's export and is kept out of the undo
        // records.
        MSG_Undo::get()->disable();
        if (in)
            ensureInput(unsigned(ports.size() - 1));
        else
            ensureOutput(unsigned(ports.size() - 1));
        MSG_Undo::get()->enable();
    }
    else if (!exported && j >= 0)
        ports.erase(ports.begin() + j);
}
