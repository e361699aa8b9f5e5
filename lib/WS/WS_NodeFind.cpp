/*
 * Runs a test over the direct children of a network and returns the names that pass, and selects
 * one child by its name. The searches share one loop and supply just the test; a null network, or
 * a node that is not a network, gives an empty list. Results are names and not pointers, so a pick
 * walks the children again and copes with a node that has gone since the search.
 */
#include "WS_NodeFind.h"

#include "OP_Node.h"
#include "OP_Operator.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "UT_Error.h"
#include "UT_String.h"

#include <algorithm>
#include <cstring>

namespace {
template <class Test>
std::vector<std::string>
collect(const OP_Node *network, Test test)
{
    std::vector<std::string> found;
    if (!network || !network->isNetwork())
        return found;
    // A name without a buffer becomes an empty string, since a std::string must not be built from
    // null.
    for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
        if (*it && test(**it))
            found.emplace_back((*it)->getName().buffer() ? (*it)->getName().buffer() : "");
    return found;
}

const char *
text(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}
} // namespace

std::vector<std::string>
WS_NodeFind::byName(const OP_Node *network, const char *pattern)
{
    if (!pattern || !*pattern)
        return {};
    return collect(network, [&](const OP_Node &n) {
        return UTmatchPattern(text(n.getName()), pattern, false);
    });
}

std::vector<std::string>
WS_NodeFind::byType(const OP_Node *network, const char *typeName)
{
    if (!typeName)
        return {};
    return collect(network, [&](const OP_Node &n) {
        // A node without an operator has no type to compare and is left out.
        return n.getOperator() && !std::strcmp(text(n.getOperator()->getName()), typeName);
    });
}

std::vector<std::string>
WS_NodeFind::byCategory(const OP_Node *network, const std::vector<std::string> &labels)
{
    return collect(network, [&](const OP_Node &n) {
        if (!n.getOperator())
            return false;
        const std::string label = text(n.getOperator()->getLabel());
        // Labels are compared whole and with case; an empty list matches nothing.
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    });
}

bool
WS_NodeFind::hasStatus(int status, bool animated, bool pinned, bool cloned, int severity)
{
    switch (status)
    {
    case ANIMATED: return animated;
    case PINNED: return pinned;
    case CLONED: return cloned;
    // Severity is tested for equality, so a node in error is not also found as one in warning.
    case IN_ERROR: return severity == UT_Error::ABORT;
    case IN_WARNING: return severity == UT_Error::WARNING;
    default: return false;
    }
}

std::vector<std::string>
WS_NodeFind::byStatus(const OP_Node *network, int status)
{
    return collect(network, [&](const OP_Node &n) {
        return hasStatus(status, n.hasAnimatedParms(), false, n.isParmGroupShared(),
                         n.getErrorSeverity());
    });
}

bool
WS_NodeFind::pick(const OP_Node *network, PJ_Project *project, const char *name)
{
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!network || !network->isNetwork() || !selection || !name)
        return false;
    for (auto it = network->beginChildren(); it != network->endChildren(); ++it)
        if (*it && !std::strcmp(text((*it)->getName()), name))
        {
            // The old selection is cleared only once a match is known. Should two children share a
            // name, the first one is taken.
            selection->clear();
            selection->add((*it)->getAddress());
            project->notifySelectionChanged();
            return true;
        }
    return false;
}
