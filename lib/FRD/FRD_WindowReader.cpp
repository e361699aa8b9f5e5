/*
 * Gives the text-keeping callbacks empty bodies, so that a reader overrides only those it needs.
 */
#include "FRD_WindowReader.h"

FRD_WindowReader::~FRD_WindowReader() = default;

void
FRD_WindowReader::endStatementText(size_t, size_t)
{
}

void
FRD_WindowReader::keepStatementText(size_t, size_t)
{
}

void
FRD_WindowReader::lostText(int)
{
}
