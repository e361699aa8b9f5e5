#ifndef E2E_FieldLeave_h
#define E2E_FieldLeave_h

// The screen places of field_leave.vonk (a colour and a blur of it, in the
// default window layout on a 1280 x 1024 screen), shared by the scenarios
// that type into the colour's fields, and their first steps.

#include "E2E_Child.h"
#include "E2E_Field.h"
#include "E2E_Scene.h"

namespace E2E_FieldLeave
{
using Place = E2E_Field::Place;

// The two tiles, the colour's A and W fields, empty worksheet, the viewer,
// and the rows of the node panel.
constexpr Place theColourTile = {773, 799};
constexpr Place theBlurTile = {888, 867};
constexpr Place theAlphaField = {235, 785};
constexpr Place theWidthField = {200, 888};
constexpr Place theEmptyWorksheet = {575, 920};
constexpr Place theViewer = {500, 300};
constexpr Place thePanelRows = {20, 640};

// Sets the scene up with field_leave.vonk in its working directory and
// starts vonk_gui on it; 0 then, else the failing status (after the
// report).
inline int
startOnFieldLeave(E2E_Scene &scene, E2E_Child &gui)
{
    if (int status = scene.setUp({"field_leave.vonk"}))
        return status;
    if (!scene.startGui(gui, {"field_leave.vonk"}))
        return scene.fail("no main window within 60 s");
    return 0;
}
} // namespace E2E_FieldLeave

#endif
