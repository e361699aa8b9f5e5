/*
 * Builds the help texts piece by piece at the end of the caller's string, which is not cleared
 * first.
 */
#include "WS_TileHelp.h"

#include "COPUI_Environment.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "UT_CharString.h"

#include <string>

void
WS_TileHelp::inputHelp(const OP_Node *node, unsigned index, UT_CharString &text)
{
    if (!node)
        return;
    text.append(node->getName());
    text.append(" (");
    if (const OP_Operator *op = node->getOperator())
        text.append(op->getLabel());
    text.append(") ");
    text.append(": input ");
    // Inputs are shown counting from 1, so index 0 reads "input 1"; exportHelp prints its index
    // unshifted.
    text.append(std::to_string(index + 1).c_str());
    text.append(" - ");
    if (const char *label = node->getInputLabel(index))
        text.append(label);
}

void
WS_TileHelp::exportHelp(const COPUI_Environment *environment, const IM_Context *context,
                        OP_Node *node, unsigned index, UT_CharString &text)
{
    if (!node)
        return;
    text.append("From ");
    text.append(node->getName());
    text.append(" (output ");
    text.append(std::to_string(index).c_str());
    text.append(")");
    text.append(": ");
    // The range is checked while the index is still unsigned, before the cast to int. If the check
    // fails, the text ends after the colon.
    if (context && index < node->getNumOutputs())
        COPUI_Environment::describeOutputInfo(environment, *context, node, int(index), text);
}
