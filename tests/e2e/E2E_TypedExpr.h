#ifndef E2E_TypedExpr_h
#define E2E_TypedExpr_h

// The screen places of typed_expr.vonk (colour bars blurred, in the
// project's window layout on a 1280 x 1024 screen), shared by the
// scenarios that type into the blur's Kernel Size, and their first steps.

#include "E2E_Child.h"
#include "E2E_Field.h"
#include "E2E_Scene.h"

#include <string>
#include <vector>

namespace E2E_TypedExpr
{
using Place = E2E_Field::Place;

// The blur's tile, its Kernel Size field, a quiet place in the worksheet.
constexpr Place theSoftTile = {860, 712};
constexpr Place theKernelField = {150, 536};
constexpr Place theWorksheet = {1000, 850};
// The rows of the node panel, and the text part of the Kernel Size field.
constexpr Place thePanelRows = {20, 500};
constexpr Place theKernelText = {121, 528};
constexpr int theKernelTextWidth = 56, theKernelTextHeight = 16;

// The pixels of the Kernel Size field's text.
inline std::vector<unsigned long>
kernelText(const E2E_Field &run)
{
    return run.area(theKernelText, theKernelTextWidth, theKernelTextHeight);
}

// Sets the scene up with typed_expr.vonk in its working directory, starts
// vonk_gui on it and picks the blur's tile until the node panel shows its
// rows; 0 then, else the failing status (after the report).
inline int
startOnBlur(E2E_Scene &scene, E2E_Child &gui)
{
    if (int status = scene.setUp({"typed_expr.vonk"}))
        return status;
    if (!scene.startGui(gui, {"typed_expr.vonk"}))
        return scene.fail("no main window within 60 s");
    E2E_Field run(scene);
    if (!run.pick(theSoftTile, thePanelRows, 500, 60))
        return scene.fail("picking the blur's tile showed no rows in the node panel");
    return 0;
}
} // namespace E2E_TypedExpr

#endif
