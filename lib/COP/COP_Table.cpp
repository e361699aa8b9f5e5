#include "COP_Table.h"

#include "COP_Blur.h"
#include "COP_Brightness.h"
#include "COP_ChannelSwap.h"
#include "COP_Color.h"
#include "COP_ColorCorrect.h"
#include "COP_ColorCurves.h"
#include "COP_FStops.h"
#include "COP_Gamma.h"
#include "COP_Grain.h"
#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "COP_Inside.h"
#include "COP_Invert.h"
#include "COP_MinMax.h"
#include "COP_Multiply.h"
#include "COP_Network.h"
#include "COP_Outside.h"
#include "COP_Over.h"
#include "COP_Pixmath.h"
#include "COP_Posterize.h"
#include "COP_Premultiply.h"
#include "COP_PrinterLights.h"
#include "COP_Rank.h"
#include "COP_Resize.h"
#include "COP_Sharpen.h"
#include "COP_Skew.h"
#include "COP_Subtract.h"
#include "COP_Text.h"
#include "COP_Transform.h"
#include "COP_Under.h"
#include "COP_UnPremultiply.h"
#include "COP_UnSharpMask.h"
#include "COP_VectorBlur.h"
#include "COP_VectorWarp.h"

#include <new>

COP_Table *COP_Table::theTable = nullptr;

namespace {

// The built-in node types in their registration order (group, add, atop,
// bitdepth, blur, ...). A type is listed here once its code exists.
const std::vector<COP_Table::Registration> theRegistrations = {
    &COP_Network::registerType,
    &COP_Blur::registerType,
    &COP_Brightness::registerType,
    &COP_ChannelSwap::registerType,
    &COP_Color::registerType,
    &COP_ColorCorrect::registerType,
    &COP_ColorCurves::registerType,
    &COP_FStops::registerType,
    &COP_Gamma::registerType,
    &COP_Grain::registerType,
    &COP_ImageIn::registerType,
    &COP_ImageOut::registerType,
    &COP_Inside::registerType,
    &COP_Invert::registerType,
    &COP_MinMax::registerType,
    &COP_Multiply::registerType,
    &COP_Outside::registerType,
    &COP_Over::registerType,
    &COP_Posterize::registerType,
    &COP_Premultiply::registerType,
    &COP_PrinterLights::registerType,
    &COP_Rank::registerType,
    &COP_Resize::registerType,
    &COP_Skew::registerType,
    &COP_Sharpen::registerType,
    &COP_Subtract::registerType,
    &COP_Text::registerType,
    &COP_Transform::registerType,
    &COP_Under::registerType,
    &COP_UnPremultiply::registerType,
    &COP_UnSharpMask::registerType,
    &COP_VectorBlur::registerType,
    &COP_VectorWarp::registerType,
    &COP_Pixmath::registerType,
};

} // namespace

COP_Table::~COP_Table() = default;

const std::vector<COP_Table::Registration> &
COP_Table::getRegistrations()
{
    return theRegistrations;
}

bool
COP_Table::create()
{
    destroy();
    theTable = new (std::nothrow) COP_Table;
    if (!theTable)
        return false;
    for (COP_Table::Registration r : theRegistrations)
        r();
    return true;
}

void
COP_Table::destroy()
{
    delete theTable;
    theTable = nullptr;
}
