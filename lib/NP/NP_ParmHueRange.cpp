/*
 * Lends the theme's shared horizontal gradient look a hue ramp as the slider's track.
 */
#include "NP_ParmHueRange.h"

#include "LO_Gradient.h"
#include "SI_Looks.h"
#include "UT_Color.h"
#include "UT_GradientColor.h"

NP_ParmHueRange::~NP_ParmHueRange() = default;

UT_GradientColor &
NP_ParmHueRange::getHueRamp()
{
    // Hues 0 and 360 are the same red; only a blend in HSV passes through the other hues between
    // them.
    static UT_GradientColor theRamp(UT_Color::HSV, UT_Color(UT_Color::HSV, 0.0f, 1.0f, 1.0f),
                                    UT_Color(UT_Color::HSV, 360.0f, 1.0f, 1.0f));
    return theRamp;
}

LO_Look *
NP_ParmHueRange::getRangeLook()
{
    SI_Looks *looks = SI_Looks::get();
    auto *gradient =
        dynamic_cast<LO_Gradient *>(looks ? looks->getLook(SI_Looks::GRADIENT_H) : nullptr);
    if (!gradient)
        return nullptr;
    // The look is shared and may hold another gradient; when it already has this ramp, the call is
    // spared.
    if (gradient->getGradient() != &getHueRamp())
        gradient->setGradient(&getHueRamp(), false);
    return gradient;
}
