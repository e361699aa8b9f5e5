/*
 * Draws the band of an underlay in the making with the shared underlay look, or nothing when that
 * look is missing.
 */
#include "WS_NewUnderlay.h"

#include "WS_Looks.h"
#include "WS_Underlay.h"
#include "WS_UnderlayLook.h"

namespace {
LO_Look *
sharedLook()
{
    WS_Looks *looks = WS_Looks::get();
    return looks ? looks->getLook(WS_Looks::UNDERLAY) : nullptr;
}
} // namespace

WS_NewUnderlay::WS_NewUnderlay() : UI_Feel(sharedLook(), 0, 0) {}

WS_NewUnderlay::~WS_NewUnderlay() = default;

void
WS_NewUnderlay::draw(RE_Render &r)
{
    auto *look = dynamic_cast<WS_UnderlayLook *>(getLook());
    if (!isOpen() || !look)
        return;
    // The look is shared, so state and colour are set before each drawing; otherwise the band
    // could show those of its last user.
    look->setState(isEnabled(), isLocated(), false, isPressed(), true, true);
    look->setColor(WS_Underlay::paletteColor(myColorIndex, look->getColor()));
    look->draw(&r, getRawPlacedX(), getRawPlacedY(), getRawPlacedWidth(), getRawPlacedHeight(),
               nullptr);
}
