#include "CIV_HandleTypes.h"

#include "CIV_Dock.h"
#include "CIV_TransformObject.h"

void
CIV_HandleTypes::handOver()
{
    if (CIV_TransformObject::getOverlayCreator())
        return;
    if (CIV_TransformObject::registerOverlay())
        CIV_Dock::addNodeOverlay(CIV_TransformObject::getOverlayCreator());
}

void
CIV_HandleTypes::takeBack()
{
    if (IV_OverlayCreator *creator = CIV_TransformObject::getOverlayCreator())
        CIV_Dock::removeNodeOverlay(creator);
    CIV_TransformObject::unregisterOverlay();
}
