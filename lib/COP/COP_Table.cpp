/*
 * Holds the single table of image node types and the fixed list of functions that fill it.
 * COP_Table::create drops any earlier table, makes a new one, then runs each function in the list;
 * the registerType functions find the table through COP_Table::get and add their own creators to
 * it. The pointer behind get is therefore shared state that must be set before the first
 * registration runs. A new built-in type needs its header included here and its registerType put
 * in the list.
 */
#include "COP_Table.h"

#include "COP_Add.h"
#include "COP_Atop.h"
#include "COP_BitDepthRemap.h"
#include "COP_Blur.h"
#include "COP_Brightness.h"
#include "COP_BumpMap.h"
#include "COP_ChannelSwap.h"
#include "COP_ChromaKey.h"
#include "COP_Color.h"
#include "COP_ColorBars.h"
#include "COP_ColorCorrect.h"
#include "COP_ColorCurves.h"
#include "COP_Comment.h"
#include "COP_Contrast.h"
#include "COP_Convolve.h"
#include "COP_CornerPin.h"
#include "COP_Crop.h"
#include "COP_Degrain.h"
#include "COP_Deinterlace.h"
#include "COP_Diff.h"
#include "COP_Dissolve.h"
#include "COP_Edge.h"
#include "COP_Emboss.h"
#include "COP_ErodeDilate.h"
#include "COP_FlipFlop.h"
#include "COP_FStops.h"
#include "COP_Gamma.h"
#include "COP_Gradient.h"
#include "COP_Grain.h"
#include "COP_HueAdjust.h"
#include "COP_ImageIn.h"
#include "COP_ImageOut.h"
#include "COP_IndexedColor.h"
#include "COP_Inside.h"
#include "COP_Interlace.h"
#include "COP_Invert.h"
#include "COP_LinToLog.h"
#include "COP_LogToLin.h"
#include "COP_LumaKey.h"
#include "COP_MatchMove.h"
#include "COP_Mcomp.h"
#include "COP_MinMax.h"
#include "COP_Monochrome.h"
#include "COP_Morph.h"
#include "COP_Multiply.h"
#include "COP_Network.h"
#include "COP_Outside.h"
#include "COP_Over.h"
#include "COP_Pixmath.h"
#include "COP_Posterize.h"
#include "COP_Premultiply.h"
#include "COP_PrinterLights.h"
#include "COP_Pulldown.h"
#include "COP_Rank.h"
#include "COP_Resize.h"
#include "COP_Roto.h"
#include "COP_Sequence.h"
#include "COP_Sharpen.h"
#include "COP_Skew.h"
#include "COP_Split.h"
#include "COP_Stabilize.h"
#include "COP_Subtract.h"
#include "COP_Text.h"
#include "COP_TimeBlur.h"
#include "COP_Track.h"
#include "COP_Transform.h"
#include "COP_Ultimatte.h"
#include "COP_Under.h"
#include "COP_UnPremultiply.h"
#include "COP_UnSharpMask.h"
#include "COP_VectorBlur.h"
#include "COP_VectorWarp.h"
#include "COP_VideoSafe.h"
#include "COP_Zcomp.h"

#include <new>

// Owned by this class: create sets it and destroy deletes and clears it. It is a plain pointer
// with no locking, so create and destroy must not run while another thread uses the table.
COP_Table *COP_Table::theTable = nullptr;

namespace {

// The built-in node types in their registration order (group, add, atop,
// bitdepth, blur, ...). A type is listed here once its code exists.
const std::vector<COP_Table::Registration> theRegistrations = {
    &COP_Network::registerType,
    &COP_Add::registerType,
    &COP_Atop::registerType,
    &COP_BitDepthRemap::registerType,
    &COP_Blur::registerType,
    &COP_Brightness::registerType,
    &COP_BumpMap::registerType,
    &COP_ChannelSwap::registerType,
    &COP_ChromaKey::registerType,
    &COP_Color::registerType,
    &COP_ColorBars::registerType,
    &COP_ColorCorrect::registerType,
    &COP_ColorCurves::registerType,
    &COP_Comment::registerType,
    &COP_Contrast::registerType,
    &COP_Convolve::registerType,
    &COP_CornerPin::registerType,
    &COP_Crop::registerType,
    &COP_Degrain::registerType,
    &COP_Deinterlace::registerType,
    &COP_Diff::registerType,
    &COP_Dissolve::registerType,
    &COP_Edge::registerType,
    &COP_Emboss::registerType,
    &COP_ErodeDilate::registerType,
    &COP_FlipFlop::registerType,
    &COP_FStops::registerType,
    &COP_Gamma::registerType,
    &COP_Gradient::registerType,
    &COP_Grain::registerType,
    &COP_HueAdjust::registerType,
    &COP_ImageIn::registerType,
    &COP_ImageOut::registerType,
    &COP_IndexedColor::registerType,
    &COP_Inside::registerType,
    &COP_Interlace::registerType,
    &COP_Invert::registerType,
    &COP_LinToLog::registerType,
    &COP_LogToLin::registerType,
    &COP_LumaKey::registerType,
    &COP_MatchMove::registerType,
    &COP_Mcomp::registerType,
    &COP_Merge::registerType,
    &COP_MinMax::registerType,
    &COP_Monochrome::registerType,
    &COP_Morph::registerType,
    &COP_Multiply::registerType,
    &COP_Outside::registerType,
    &COP_Over::registerType,
    &COP_Pixmath::registerType,
    &COP_Posterize::registerType,
    &COP_Premultiply::registerType,
    &COP_PrinterLights::registerType,
    &COP_Pulldown::registerType,
    &COP_Pushup::registerType,
    &COP_Rank::registerType,
    &COP_Resize::registerType,
    &COP_Roto::registerType,
    &COP_Sequence::registerType,
    &COP_Sharpen::registerType,
    &COP_Skew::registerType,
    &COP_Split::registerType,
    &COP_Stabilize::registerType,
    &COP_Subtract::registerType,
    &COP_Text::registerType,
    &COP_TimeBlur::registerType,
    &COP_Track::registerType,
    &COP_Transform::registerType,
    &COP_Ultimatte::registerType,
    &COP_UltimatteAE::registerType,
    &COP_UltimatteCC::registerType,
    &COP_UltimatteCSC::registerType,
    &COP_UltimatteGK::registerType,
    &COP_Under::registerType,
    &COP_UnPremultiply::registerType,
    &COP_UnSharpMask::registerType,
    &COP_VectorBlur::registerType,
    &COP_VectorWarp::registerType,
    &COP_VideoSafe::registerType,
    &COP_Zcomp::registerType,
};

} // namespace

COP_Table::~COP_Table() = default;

// Returns a reference to the static list, not to anything in the table, so it can be read before
// create and stays valid after destroy. The list is filled during static initialisation; a static
// initialiser in another source file could run earlier and find it empty.
const std::vector<COP_Table::Registration> &
COP_Table::getRegistrations()
{
    return theRegistrations;
}

bool
COP_Table::create()
{
    // Starting from nothing lets create be called again: the old table is deleted instead of
    // leaked, and no type is registered twice in one table. Pointers taken from an earlier get are
    // dangling after this.
    destroy();
    // The non-throwing form gives null when memory runs out, which becomes the false result below.
    // It covers only the table object itself; allocations made by the registrations can still
    // throw.
    theTable = new (std::nothrow) COP_Table;
    if (!theTable)
        return false;
    // The table is already in theTable here, and it has to be: a registration takes no argument
    // and reaches the table through get, doing nothing when that is null.
    for (COP_Table::Registration r : theRegistrations)
        r();
    return true;
}

void
COP_Table::destroy()
{
    // Deleting null does nothing, so destroy may come before create or twice in a row. The pointer
    // is then cleared so that get reports no table instead of a deleted one.
    delete theTable;
    theTable = nullptr;
}
