/*
 * Gives the resolver interface its one definition, the virtual destructor.
 */
#include "PRM_ParmFinder.h"

PRM_ParmFinder::~PRM_ParmFinder() = default;
