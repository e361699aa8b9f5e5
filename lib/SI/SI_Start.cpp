/*
 * Brings a set of colour, file, notification and dialog classes up and down by calling their
 * static functions in a fixed order. No state is kept here on how far a start got: the start
 * functions return at the first failed test, and the stop functions run through their whole list
 * regardless. The two halves do not call each other, so a caller that wants both must call both,
 * on the way up and on the way down.
 */
#include "SI_Start.h"

#include "SI_ColorEditor.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "SI_ColorPaletteUnderlay.h"
#include "SI_ColorSwatchButton.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileAction.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_FileNotify.h"
#include "SI_FileQuery.h"
#include "SI_HSLArc.h"
#include "SI_HSVColorPicker.h"
#include "SI_Looks.h"
#include "SI_Notify.h"
#include "SI_PopupColorSelector.h"
#include "SI_TextTitleDND.h"
#include "UT_PopupHelpEntry.h"
#include "UT_PopupHelpMgr.h"

namespace {

// Only a pointer to these rows is handed out, without a count, so the row of nulls must stay last
// and new rows go above it. The array has static storage, so the pointer stays valid after start
// returns.
const UT_PopupHelpEntry theHelp[] = {
    {"tuner.thumbwheel.sensitivity", "",
     "<Left> increase/decrease sensitivity\n<Left><Alt> to see/edit"},
    {"filebrowser.folderup", "", "Moves the current directory up one level"},
    {"filebrowser.refresh", "", "Refreshes the file list"},
    {"filebrowser.foldernew", "", "Prompts to create a new directory"},
    {"filebrowser.extpopup", "", "Choose which extension(s) to filter file list with"},
    {"filebrowser.fmgrpopup", "", "Switch between file managers if you have them"},
    {"filebrowser.showhidden", "", "Toggles display of hidden files"},
    {"filebrowser.compressvars", "", "Toggles sequence compression"},
    {"colorpalette.strip.button", "",
     "<Left> select this as the current color\n<Right> edit this color"},
    {"scrollinfinite.home", "", "<Left> Go Home"},
    {"scrollinfinite.center", "", "<Left> Go Center"},
    {"scrollinfinite.centroid", "", "<Left> Go Centroid"},
    {"sliderinfinite.scroll", "", "<Left> Scroll\n<Middle> Scroll"},
    {"sliderinfinite.scrollandscale", "",
     "<Left> Scroll\n<Middle> Scroll\n<Left><Ctrl> Scale\n<Middle><Ctrl> Scale"},
    {"vcrcontroller.step_rev", "", "<Left> Go back one frame"},
    {"vcrcontroller.play_rev", "", "<Left> Play backward"},
    {"vcrcontroller.stop", "", "<Left> Stop"},
    {"vcrcontroller.play_fwd", "", "<Left> Play forward"},
    {"vcrcontroller.step_fwd", "", "<Left> Go forward one frame"},
    {"colorpicking_menu", "", "<Left> Select the eye dropper action"},
    {nullptr, nullptr, nullptr},
};

} // namespace

const UT_PopupHelpEntry *
SI_Start::getHelpTable()
{
    return theHelp;
}

// Start-up steps of the module, in order; stop undoes them in reverse.
bool
SI_Start::start()
{
    // Help is optional: without a manager the table is not added and start goes on.
    if (UT_PopupHelpMgr *help = UT_PopupHelpMgr::get())
        help->addHelpTable(theHelp);
    if (!SI_Looks::start())
        return false;
    // The tests short-circuit: if the second registration fails, the third is not tried, yet stop
    // still unregisters all three.
    if (!SI_FileAction::registerType() || !SI_FileNotify::registerType() ||
        !SI_FileQuery::registerType())
        return false;
    if (!SI_ColorEditor::createPickColor())
        return false;
    if (!SI_ColorSwatchButton::start() || !SI_PopupColorSelector::start())
        return false;
    if (!SI_HSLArc::createPickColor())
        return false;
    // No result is tested here, so this step cannot end start early.
    SI_HSVColorPicker::createDragColor();
    if (!SI_Notify::registerType())
        return false;
    // Every message for the user goes to a dialog from now on.
    if (!SI_ErrorDialogMgr::start(nullptr))
        return false;
    if (!SI_TextTitleDND::start())
        return false;
    return true;
}

// The colour palettes, then the file browser's preference cache.
bool
SI_Start::startPrefs()
{
    // If the third step fails, for example, the first two stay started and the last two never run;
    // stopPrefs then still calls all five stops.
    if (!SI_ColorPaletteOverlayGadget::start())
        return false;
    if (!SI_ColorPaletteOverlayOutline::start())
        return false;
    if (!SI_ColorPaletteUnderlay::start())
        return false;
    if (!SI_ColorPaletteCurve::start())
        return false;
    if (!SI_FileBrowserPrefs::start())
        return false;
    return true;
}

// In the reverse order of start; the pop-up help stays.
void
SI_Start::stop()
{
    SI_TextTitleDND::stop();
    SI_ErrorDialogMgr::stop();
    SI_Notify::unregisterType();
    SI_HSVColorPicker::destroyDragColor();
    SI_HSLArc::destroyPickColor();
    SI_PopupColorSelector::stop();
    SI_ColorSwatchButton::stop();
    SI_ColorEditor::destroyPickColor();
    SI_FileQuery::unregisterType();
    SI_FileNotify::unregisterType();
    SI_FileAction::unregisterType();
    SI_Looks::stop();
}

// Mirrors startPrefs from last to first, so a step added there needs its stop at the mirrored
// place here.
void
SI_Start::stopPrefs()
{
    SI_FileBrowserPrefs::stop();
    SI_ColorPaletteCurve::stop();
    SI_ColorPaletteUnderlay::stop();
    SI_ColorPaletteOverlayOutline::stop();
    SI_ColorPaletteOverlayGadget::stop();
}
