/*
 * Keeps one constant table of command descriptors and moves it into and out of the plug-in
 * manager. Starting walks the table in order and wraps each descriptor in a new registration
 * record; stopping looks each name up again and removes the records that belong to no library. The
 * count, name and descriptor queries read the table directly, so their answers do not depend on
 * whether the commands are registered. The manager has to exist first: without it, starting fails
 * and stopping does nothing.
 */
#include "VONK_BuiltIns.h"

#include "PI_PluginMgr.h"
#include "PI_PluginScript.h"
#include "VONK_BuiltInsCommands.h"

namespace
{

using namespace VONK_BuiltInsDetail;

// Fills both callback slots in front of the command in every entry, as these commands have nothing
// of their own to set up or tear down.
int
succeed()
{
    return 1;
}

// The values are matched to the descriptor's fields by position, so their order here must follow
// that structure. The last one, output, is 1 for "write" alone.
#define VONK_OPTION(name, label, command, usage, output)                                          \
    {name, label, "Tarnwick", "2.2", "", "", succeed, succeed, command, usage, output}

// In registration order, which is the order of the file-mode help.
const CPI_ScriptOptionInfo theOptions[] = {
    VONK_OPTION("add", "Add", cmdAdd, "--add <b_input_image_file>", 0),
    VONK_OPTION("atop", "Atop", cmdAtop, "--atop <b_input_image_file>", 0),
    VONK_OPTION("bitdepth", "BitDepth", cmdBitdepth,
                "--bitdepth <8|16|32> [<black_in>[f|p] <black_out>[f|p] <white_in>[f|p] "
                "<white_out>[f|p]]",
                0),
    VONK_OPTION("blur", "Blur", cmdBlur, "--blur <size>[f|p]", 0),
    VONK_OPTION("brightness", "Brightness", cmdBrightness, "--brightness <brightness> [<offset>]",
                0),
    VONK_OPTION("channelswap", "Channel Swap", cmdChannelswap,
                "--channelswap <channels> [<film|ntsc|pal>]", 0),
    VONK_OPTION("colorbars", "Color Bars", cmdColorbars,
                "--colorbars <ntsc|pal> <75|100> <8|16|32> <rgb|rgba>", 0),
    VONK_OPTION("color", "Color", cmdColor,
                "--color <width> <height> <8|16|32> <a[lpha]|rgb|rgba> <color_values...>", 0),
    VONK_OPTION("contrast", "Contrast", cmdContrast, "--contrast <contrast> [<pivot>]", 0),
    VONK_OPTION("difference", "Difference", cmdDifference, "--difference <b_input_image_file>", 0),
    VONK_OPTION("dissolve", "Dissolve", cmdDissolve, "--dissolve <amount> <b_input_image_file>",
                0),
    VONK_OPTION("flipflop", "Flip Flop", cmdFlipflop,
                "--flipflop [<rotate>] [<horizontal>] [<vertical>]", 0),
    VONK_OPTION("gamma", "Gamma", cmdGamma, "--gamma <gamma>", 0),
    VONK_OPTION("inside", "Inside", cmdInside, "--inside <b_input_image_file>", 0),
    VONK_OPTION("invert", "Invert", cmdInvert, "--invert", 0),
    VONK_OPTION("lintolog", "Lin To Log", cmdLintolog,
                "--lintolog [<ref_black> <ref_white> <lin_white>[f|p] <film_gamma> "
                "<display_gamma>]",
                0),
    VONK_OPTION("logtolin", "Log To Lin", cmdLogtolin,
                "--logtolin <8|16|32> [<ref_black> <ref_white> <lin_white>[f|p] <film_gamma> "
                "<display_gamma> [<soft_clip>]]",
                0),
    VONK_OPTION("monochrome", "Monochrome", cmdMonochrome,
                "--monochrome [<amount> [<film|ntsc|pal>]]", 0),
    VONK_OPTION("multiply", "Multiply", cmdMultiply, "--multiply <b_input_image_file>", 0),
    VONK_OPTION("outside", "Outside", cmdOutside, "--outside <b_input_image_file>", 0),
    VONK_OPTION("over", "Over", cmdOver, "--over <b_input_image_file>", 0),
    VONK_OPTION("read", "Read", cmdRead, "--read <image_file>", 0),
    VONK_OPTION("resize", "Resize", cmdResize, "--resize [fit] <width>[f|p] <height>[f|p]", 0),
    VONK_OPTION("rotate", "Rotate", cmdRotate,
                "--rotate <angle> [<pivot_x>[f|p] <pivot_y>[f|p]]", 0),
    VONK_OPTION("scale", "Scale", cmdScale,
                "--scale <width>[f|p] <height>[f|p] [<pivot_x>[f|p] <pivot_y>[f|p]]", 0),
    VONK_OPTION("subtract", "Subtract", cmdSubtract, "--subtract <b_input_image_file>", 0),
    VONK_OPTION("translate", "Translate", cmdTranslate,
                "--translate <offset_x>[f|p] <offset_y>[f|p] ", 0),
    VONK_OPTION("unsharpmask", "UnSharpMask", cmdUnsharpmask,
                "--unsharpmask <mask_amount> <kernel_size>[f|p]", 0),
    VONK_OPTION("under", "Under", cmdUnder, "--under <b_input_image_file>", 0),
    VONK_OPTION("videosafe", "Video Safe", cmdVideosafe,
                "--videosafe <film|ntsc|pal> <intensity|saturation>", 0),
    VONK_OPTION("write", "Write", cmdWrite, "--write <file_type> <output_path>", 1),
    VONK_OPTION("pixmath", "Pixmath", cmdPixmath, "--pixmath <\"expression\">", 0),
};

// The count comes from the array, while the assertion pins it: adding or dropping an entry stops
// the build until the number below is changed too.
constexpr int theOptionCount = int(sizeof(theOptions) / sizeof(theOptions[0]));
static_assert(theOptionCount == 32, "the front end has 32 built-in commands");
} // namespace

// Stops at the first refusal without undoing earlier entries: if the third is refused, "add" and
// "atop" stay registered. A call to stop() removes them.
bool
VONK_BuiltIns::start()
{
    for (const CPI_ScriptOptionInfo &option : theOptions)
        if (!registerOption(option))
            return false;
    return true;
}

// Works after a partial start as well, because a name that is not found is skipped. A second call
// finds nothing left to remove.
void
VONK_BuiltIns::stop()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    for (const CPI_ScriptOptionInfo &option : theOptions)
    {
        // Records made by registerOption() are given no library, so a null library marks the ones
        // that may be removed here.
        PI_PluginScript *record = mgr->findScriptOption(option.name);
        // A plug-in may not take a built-in name, but check the owner anyway.
        if (record && !record->getLibrary())
            mgr->removeScriptOption(option.name);
    }
}

bool
VONK_BuiltIns::registerOption(const CPI_ScriptOptionInfo &descriptor)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return false;
    // The record is allocated only after the manager is known to exist, so the early return leaves
    // nothing behind. No pointer to it is kept here; stop() finds it again by name.
    return mgr->addScriptOption(new PI_PluginScript(descriptor));
}

int
VONK_BuiltIns::count()
{
    return theOptionCount;
}

const char *
VONK_BuiltIns::getName(int i)
{
    // Index 0 gives "add" and 31 gives "pixmath"; -1 and 32 give null. The text is a literal, so
    // the caller must not free it.
    return i >= 0 && i < theOptionCount ? theOptions[i].name : nullptr;
}

const CPI_ScriptOptionInfo *
VONK_BuiltIns::getDescriptor(int i)
{
    // Points into the constant table itself, so it stays valid for the life of the program and
    // must not be freed.
    return i >= 0 && i < theOptionCount ? &theOptions[i] : nullptr;
}
