#include "CAP_RenderingDialog.h"

bool
CAP_RenderingDialog::start()
{
    return true;
}

void
CAP_RenderingDialog::stop()
{
}
