/*
 * Keeps a stack of living collectors for each thread, linked through myOuter, and appends each
 * warning to the one on top.
 */
#include "COP_CookWarnings.h"

#include "OP_Exec.h"

namespace {

thread_local COP_CookWarnings *theCollector = nullptr;

} // namespace

COP_CookWarnings::COP_CookWarnings() : myOuter(theCollector)
{
    theCollector = this;
}

COP_CookWarnings::~COP_CookWarnings()
{
    // Collectors must end in reverse order of creation, on the thread that made them.
    theCollector = myOuter;
}

void
COP_CookWarnings::add(const char *text)
{
    if (!theCollector)
        return;
    Warning warning;
    if (const OP_Exec *node = OP_Exec::getCookingNode())
        warning.node = node->getName().buffer() ? node->getName().buffer() : "";
    warning.text = text ? text : "";
    theCollector->myWarnings.push_back(warning);
}
