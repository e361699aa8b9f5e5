/*
 * Keeps the viewer dock's list of node overlays in step with the registration of each overlay
 * type. On the way in a type registers first, and its creator reaches the dock only if that
 * succeeded; on the way out the creators leave the dock before the types unregister. One flag
 * shared by both directions turns a repeated call into nothing.
 */
#include "CIV_HandleTypes.h"

#include "CIV_ApplyTrackObject.h"
#include "CIV_CornerPinObject.h"
#include "CIV_CropObject.h"
#include "CIV_Dock.h"
#include "CIV_GradientObject.h"
#include "CIV_MultiCompOverlay.h"
#include "CIV_TextObject.h"
#include "CIV_TransformObject.h"

namespace {

bool theHandedOver = false;

} // namespace

void
CIV_HandleTypes::handOver()
{
    if (theHandedOver)
        return;
    // Set before the registrations and whatever their results, so takeBack still runs when only
    // some types registered.
    theHandedOver = true;
    if (CIV_TransformObject::registerOverlay())
        CIV_Dock::addNodeOverlay(CIV_TransformObject::getOverlayCreator());
    if (CIV_TextObject::registerOverlay())
        CIV_Dock::addNodeOverlay(CIV_TextObject::getOverlayCreator());
    if (CIV_MultiCompOverlay::registerOverlay())
        CIV_Dock::addNodeOverlay(CIV_MultiCompOverlay::getOverlayCreator());
    if (CIV_CornerPinObject::registerOverlay())
        CIV_Dock::addNodeOverlay(CIV_CornerPinObject::getOverlayCreator());
    if (CIV_CropObject::registerOverlay())
        CIV_Dock::addNodeOverlay(CIV_CropObject::getOverlayCreator());
    if (CIV_GradientObject::registerOverlay())
        CIV_Dock::addNodeOverlay(CIV_GradientObject::getOverlayCreator());
    // One registration stands for two creators here, so both depend on the same result.
    if (CIV_ApplyTrackObject::registerOverlay())
    {
        CIV_Dock::addNodeOverlay(CIV_ApplyTrackObject::getMatchMoveCreator());
        CIV_Dock::addNodeOverlay(CIV_ApplyTrackObject::getStabilizeCreator());
    }
}

void
CIV_HandleTypes::takeBack()
{
    if (!theHandedOver)
        return;
    theHandedOver = false;
    // A null creator is skipped, so one absent type does not keep the others from being withdrawn.
    for (IV_OverlayCreator *creator :
         {CIV_TransformObject::getOverlayCreator(), CIV_TextObject::getOverlayCreator(),
          CIV_MultiCompOverlay::getOverlayCreator(), CIV_CornerPinObject::getOverlayCreator(),
          CIV_CropObject::getOverlayCreator(),
          CIV_GradientObject::getOverlayCreator(), CIV_ApplyTrackObject::getMatchMoveCreator(),
          CIV_ApplyTrackObject::getStabilizeCreator()})
        if (creator)
            CIV_Dock::removeNodeOverlay(creator);
    // Unregistering comes last, when the dock no longer holds the creators.
    CIV_TransformObject::unregisterOverlay();
    CIV_TextObject::unregisterOverlay();
    CIV_MultiCompOverlay::unregisterOverlay();
    CIV_CornerPinObject::unregisterOverlay();
    CIV_CropObject::unregisterOverlay();
    CIV_GradientObject::unregisterOverlay();
    CIV_ApplyTrackObject::unregisterOverlay();
}
