/*
 * Routes cook warnings through two per-thread pointers: add writes to the current recorder, and
 * collect copies recorded warnings to the current collector. Both scopes nest by restoring the
 * outer pointer, so they must end in reverse order on their own thread.
 */
#include "OP_CookWarnings.h"

#include "OP_Exec.h"

namespace {

thread_local OP_CookWarnings *theCollector = nullptr;
thread_local std::vector<OP_CookWarnings::Warning> *theRecorder = nullptr;

} // namespace

OP_CookWarnings::OP_CookWarnings() : myOuter(theCollector)
{
    theCollector = this;
}

OP_CookWarnings::~OP_CookWarnings()
{
    theCollector = myOuter;
}

void
OP_CookWarnings::add(const char *text)
{
    const OP_Exec *node = OP_Exec::getCookingNode();
    // Without a recorder or a cooking node the warning is dropped.
    if (!theRecorder || !node)
        return;
    Warning warning;
    warning.node = node->getName().buffer() ? node->getName().buffer() : "";
    warning.text = text ? text : "";
    theRecorder->push_back(warning);
}

OP_CookWarnings::Recorder::Recorder(std::vector<Warning> &into) : myOuter(theRecorder)
{
    theRecorder = &into;
}

OP_CookWarnings::Recorder::~Recorder()
{
    theRecorder = myOuter;
}

void
OP_CookWarnings::collect(const std::vector<Warning> &warnings)
{
    if (theCollector)
        theCollector->myWarnings.insert(theCollector->myWarnings.end(), warnings.begin(),
                                        warnings.end());
}

bool
OP_CookWarnings::firstSight(uint64_t source)
{
    // True once per source and collector; without a collector it is false.
    return theCollector && theCollector->mySeen.insert(source).second;
}

bool
OP_CookWarnings::isCollecting()
{
    return theCollector != nullptr;
}
