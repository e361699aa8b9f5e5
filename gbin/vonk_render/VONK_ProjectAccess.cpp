#include "VONK_ProjectAccess.h"

#include "VONK_ProjectStub.h"

VONK_ProjectAccess::~VONK_ProjectAccess() = default;

VONK_ProjectAccess *
VONK_ProjectAccess::create()
{
    // This build keeps no projects: loads fail with the file layer's
    // report, or with a line saying that projects cannot be loaded.
    return new VONK_ProjectStub;
}
