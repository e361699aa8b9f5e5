/*
 * Holds the destructor; the rest comes from the OP_ParmMessage base.
 */
#include "OP_QueryParm.h"

OP_QueryParm::~OP_QueryParm() = default;
