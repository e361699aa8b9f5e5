/*
 * Builds the slash-separated paths of a node from its chain of parents and writes its wiring as
 * text. getFullPath climbs to the root and appends the names on the way back; the message and
 * relative paths are made from its result. The save methods read the input slots and consumer
 * lists without changing them, and answer false if the stream holds an error at the end.
 */
#include "OP_Connections.h"

#include "MSG_Handlers.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "OP_Action.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionMoveItem.h"
#include "OP_Error.h"
#include "OP_KeptText.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifySampleRange.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "UT_FrameRange.h"
#include "UT_String.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

// ---------------------------------------------------------------- paths

void
OP_Connections::getFullPath(UT_CharString &out) const
{
    if (myParent)
    {
        myParent->getFullPath(out);
        // A parent with an empty name already ends in '/', so no second one is added. With the
        // names proj and geo the calls build /proj, then /proj/geo.
        if (out.isEmpty() || *out.last() != '/')
            out.append('/');
    }
    else
        out.append('/');
    out.append(getName());
}

UT_CharString
OP_Connections::getFullPath() const
{
    UT_CharString path;
    getFullPath(path);
    return path;
}

void
OP_Connections::getRelativePath(const OP_Connections *ancestor, UT_CharString &out) const
{
    if (!ancestor)
        return;
    UT_CharString mine = getFullPath();
    UT_CharString theirs = ancestor->getFullPath();
    int n = theirs.length();
    // With an ancestor path of /proj/geo, n is 9 and n + 1 steps over the slash, so /proj/geo/box
    // gives box. If the prefix differs or the paths are equal, out keeps what it held.
    if (mine.length() > n && mine.compareN(0, n, theirs.buffer()) == 0)
        out = mine.buffer(n + 1);
}

const UT_CharString &
OP_Connections::getProjectName() const
{
    const OP_Connections *top = this;
    while (top->myParent)
        top = top->myParent;
    return top->getName();
}

bool
OP_Connections::getMessagePath(UT_CharString &out) const
{
    // getFullPath appends, so the prefix put here first stays in front, as in /nodes/proj/geo.
    out.append("/nodes");
    getFullPath(out);
    return true;
}

// ---------------------------------------------------------------- text

bool
OP_Connections::saveInputList(int, OS_Stream &os, const OP_KeptText *kept) const
{
    // A kept item past the node's slots (its source was never connected)
    // still goes back at its place.
    const unsigned slots = std::max(unsigned(myInputs.size()), kept ? kept->getNumInputs() : 0u);
    const OP_Input none{};
    for (unsigned i = 0; i < slots; ++i)
    {
        if (i > 0)
            os << ", ";
        const OP_Input &in = i < myInputs.size() ? myInputs[i] : none;
        // The export mark wins over a source, and kept text is used just for a slot with neither.
        if (in.exported)
            os << "/* exported */";
        else if (in.source)
        {
            UTwriteQuoted(os, in.source->getName().buffer());
            // Output 0 is left out; output 2 is written as the source name followed by :2.
            if (in.output != 0)
            {
                os << ":";
                os << UTuintToText(in.output);
            }
        }
        else if (const std::string *source = kept ? kept->getInput(i) : nullptr)
            os.write(source->data(), int64_t(source->size()));
        else
            os << "/* no input */";
    }
    return os.getError() == nullptr;
}

bool
OP_Connections::saveInputConnections(int indent, OS_Stream &os) const
{
    UT_CharString quoted;
    for (unsigned i = 0; i < myInputs.size(); ++i)
    {
        // Empty slots get no line, so each line carries its own input index.
        const OP_Input &in = myInputs[i];
        if (!in.source)
            continue;
        os.indent(indent);
        os << "connect input ";
        os << UTuintToText(i);
        os << " ";
        os << UTquoteString(quoted, in.source->getName().buffer());
        os << " ";
        os << UTuintToText(in.output);
        os << ";\n";
    }
    return os.getError() == nullptr;
}

bool
OP_Connections::saveOutputConnections(int indent, OS_Stream &os) const
{
    UT_CharString quoted;
    for (unsigned k = 0; k < myOutputs.size(); ++k)
        for (const OP_Connections *consumer : myOutputs[k].consumers)
            for (unsigned i = 0; i < consumer->myInputs.size(); ++i)
            {
                // A consumer is listed once per output however many of its inputs read it, so its
                // inputs are searched for each match: reading output 0 on inputs 1 and 3 gives two
                // lines.
                const OP_Input &in = consumer->myInputs[i];
                if (in.source != this || in.output != k)
                    continue;
                os.indent(indent);
                os << "connect output ";
                os << UTuintToText(k);
                os << " ";
                os << UTquoteString(quoted, consumer->getName().buffer());
                os << " ";
                os << UTuintToText(i);
                os << ";\n";
            }
    return os.getError() == nullptr;
}
