#ifndef E2E_FieldUndo_h
#define E2E_FieldUndo_h

// The screen places of field_undo.vonk (a text node over colour bars and
// an image output of it, in the default window layout of a 1280 x 1024
// screen), shared by the scenarios that type into its node panel.

#include "E2E_Child.h"
#include "E2E_Panel.h"
#include "E2E_Scene.h"
#include "E2E_Util.h"

namespace E2E_FieldUndo
{
using Place = E2E_Panel::Place;

// The tiles of the worksheet.
constexpr Place theTitleTile = {836, 796};
constexpr Place theWrittenTile = {957, 817};
// The fields of the node panel: the output's Range begin, the text's Text
// (clicked past its end) and Char Size, under the name row and its
// "Presets" button, which the panel's width puts in a row of its own.
constexpr Place theRangeBegin = {193, 853};
constexpr Place theTextEnd = {330, 697};
constexpr Place theTextField = {122, 690};
constexpr int theTextWidth = 230, theTextHeight = 15;
constexpr Place theCharSize = {146, 745};
// The viewer, where Ctrl+S is pressed.
constexpr Place theViewer = {640, 300};
// The node panel's name field, which shows the node picked.
constexpr Place thePanelName = {145, 618};
constexpr int theNameWidth = 180, theNameHeight = 12;

// Sets the scene up with field_undo.vonk in its working directory, starts
// vonk_gui on it and gives the main window two seconds to settle before
// it is clicked; 0 with its main window then, else the failing status
// (after the report).
inline int
startOnFieldUndo(E2E_Scene &scene, E2E_Child &gui, Window &main)
{
    if (int status = scene.setUp({"field_undo.vonk"}))
        return status;
    main = scene.startGui(gui, {"field_undo.vonk"});
    if (!main)
        return scene.fail("no main window within 60 s");
    E2E_Util::pause(2.0);
    return 0;
}
} // namespace E2E_FieldUndo

#endif
