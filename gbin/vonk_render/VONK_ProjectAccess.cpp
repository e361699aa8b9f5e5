/*
 * Chooses the manager-backed access; the caller owns the new object.
 */
#include "VONK_ProjectAccess.h"

#include "VONK_ProjectManagerAccess.h"

VONK_ProjectAccess::~VONK_ProjectAccess() = default;

VONK_ProjectAccess *
VONK_ProjectAccess::create()
{
    return new VONK_ProjectManagerAccess;
}
