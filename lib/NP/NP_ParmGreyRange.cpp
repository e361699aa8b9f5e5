/*
 * Supplies the theme's horizontal grey ramp as the slider's track, or null without looks.
 */
#include "NP_ParmGreyRange.h"

#include "SI_Looks.h"

NP_ParmGreyRange::~NP_ParmGreyRange() = default;

LO_Look *
NP_ParmGreyRange::getRangeLook()
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(SI_Looks::GREY_RAMP_H) : nullptr;
}
