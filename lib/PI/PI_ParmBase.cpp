/*
 * Defines the base's virtual destructor, through which derived objects can be deleted.
 */
#include "PI_ParmBase.h"

PI_ParmBase::~PI_ParmBase() = default;
