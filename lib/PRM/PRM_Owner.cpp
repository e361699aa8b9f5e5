/*
 * Defines the virtual destructor, so owners can be destroyed through this interface.
 */
#include "PRM_Owner.h"

PRM_Owner::~PRM_Owner() = default;
