/*
 * Makes a dividing line from a plain feel with the separator look of its orientation; without a
 * looks object the look is null.
 */
#include "SI_Separator.h"

#include "SI_Looks.h"

namespace {

LO_Look *
separatorLook(bool vertical)
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->getLook(vertical ? SI_Looks::SEPARATOR_V : SI_Looks::SEPARATOR_H)
                 : nullptr;
}

} // namespace

SI_Separator::SI_Separator(bool vertical) : UI_Feel(separatorLook(vertical), 0, 0)
{
    setStretchVertical(vertical);
    setStretchHorizontal(!vertical);
}

SI_Separator::~SI_Separator() = default;
