/*
 * Creates and removes the built-in overlay types by walking one table of functions, and builds
 * overlays around a single object. Both start and stop use the creator returned by a type's get
 * function to tell whether the type exists, so repeating either does not add or remove a type
 * twice.
 */
#include "IV_OverlayTypes.h"

#include "IV_ActiveAreaObject.h"
#include "IV_Dock.h"
#include "IV_FieldChartObject.h"
#include "IV_FullSizeObject.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayObject.h"
#include "IV_ProfileObject.h"
#include "IV_ROIObject.h"
#include "IV_VideoSafeObject.h"
#include "IV_WipeRegionObject.h"

namespace {

// One row per overlay type; get is expected to answer null while the type has no creator.
struct Type
{
    bool (*make)();
    IV_OverlayCreator *(*get)();
    void (*remove)();
};

// The order in which the types are made.
const Type theTypes[] = {
    {IV_VideoSafeObject::registerType, IV_VideoSafeObject::getCreator,
     IV_VideoSafeObject::removeType},
    {IV_ProfileObject::registerType, IV_ProfileObject::getCreator, IV_ProfileObject::removeType},
    {IV_ROIObject::registerType, IV_ROIObject::getCreator, IV_ROIObject::removeType},
    {IV_ActiveAreaObject::registerType, IV_ActiveAreaObject::getCreator,
     IV_ActiveAreaObject::removeType},
    {IV_FieldChartObject::registerType, IV_FieldChartObject::getCreator,
     IV_FieldChartObject::removeType},
    {IV_FullSizeObject::registerType, IV_FullSizeObject::getCreator,
     IV_FullSizeObject::removeType},
    {IV_WipeRegionObject::registerType, IV_WipeRegionObject::getCreator,
     IV_WipeRegionObject::removeType},
};

} // namespace

void
IV_OverlayTypes::start()
{
    for (const Type &type : theTypes)
        if (!type.get() && type.make())
            IV_Dock::addBuiltInOverlay(type.get());
}

void
IV_OverlayTypes::stop()
{
    for (const Type &type : theTypes)
        if (IV_OverlayCreator *creator = type.get())
        {
            // The dock must let go of the creator before remove runs, because the pointer is not
            // to be used after that.
            IV_Dock::removeBuiltInOverlay(creator);
            type.remove();
        }
}

IV_Overlay *
IV_OverlayTypes::makeOverlay(IV_State *state, const IV_OverlayCreator *creator,
                             const char *name, IV_OverlayObject *object, bool prime)
{
    auto *overlay = new IV_Overlay(state, creator);
    overlay->setOverlayName(name);
    // The object must not be null. Its handleChanged runs here while it is not yet a child of the
    // new overlay.
    if (prime)
        object->handleChanged();
    overlay->addChild(object);
    return overlay;
}
