/*
 * Anchors the abstract naming interface with its out-of-line virtual destructor.
 */
#include "PRM_ParmNamer.h"

PRM_ParmNamer::~PRM_ParmNamer() = default;
