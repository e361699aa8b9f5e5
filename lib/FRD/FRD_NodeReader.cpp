/*
 * Turns a parameter path into one beginParm and later one endParm call per component, and gives
 * the text-keeping hooks empty bodies, so that a reader overrides just those it needs.
 */
#include "FRD_NodeReader.h"

#include "FRD_Value.h"

FRD_NodeReader::~FRD_NodeReader() = default;

void
FRD_NodeReader::beginPath(const FRD_Value &path)
{
    const int n = path.getNumChildren();
    // Pushed even when 0, so that each endPath removes the entry of its own path.
    myPathCounts.push_back(n);
    for (int i = 0; i < n; ++i)
        beginParm(path.getChild(i).getCText());
}

void
FRD_NodeReader::endPath()
{
    // A path that was never entered leaves nothing.
    if (myPathCounts.empty())
        return;
    const int n = myPathCounts.back();
    myPathCounts.pop_back();
    for (int i = 0; i < n; ++i)
        endParm();
}

void
FRD_NodeReader::endNodeText(size_t, size_t)
{
}

void
FRD_NodeReader::endParmText(size_t, size_t)
{
}

void
FRD_NodeReader::lostText(int)
{
}

void
FRD_NodeReader::keepDisplayText(size_t, size_t)
{
}

void
FRD_NodeReader::lostDisplayText(int)
{
}

void
FRD_NodeReader::endNodeDisplayText(size_t, size_t)
{
}

void
FRD_NodeReader::keepStatementText(size_t, size_t)
{
}
