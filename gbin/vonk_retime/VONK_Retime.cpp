/*
 * Turns a command line into one retime job: handleOption checks and stores each option in members,
 * and run later hands these, or the contents of a .retime file, to a VONK_RetimeManager and starts
 * it. Options are only recorded while parsing, because the manager does not exist until run makes
 * it. myParametersGiven is the link between the two stages: it tells run whether any retiming
 * setting was on the command line, which excludes a .retime file. The frame range is kept apart
 * from it, as both ways of working need one.
 */
#include "VONK_Retime.h"

#include "IM_Cache.h"
#include "COP_Retime.h"
#include "FM_PageCache.h"
#include "OS_Printf.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "VONK_RetimeManager.h"

#include <cmath>
#include <cstdlib>
#include <new>

// An entry states only whether an option takes an argument at all. The second and third values of
// flowmotic and the second of motionblur are fetched by takeValues. The null entry ends the table
// and must stay last.
const UT_GetOptEntry VONK_Retime::theOptions[] = {
    {"start", UT_GetOptBase::REQUIRED_ARG, OPT_START},
    {"end", UT_GetOptBase::REQUIRED_ARG, OPT_END},
    {"inputframes", UT_GetOptBase::REQUIRED_ARG, OPT_INPUT},
    {"outputframes", UT_GetOptBase::REQUIRED_ARG, OPT_OUTPUT},
    {"curve", UT_GetOptBase::REQUIRED_ARG, OPT_CURVE},
    {"flowmotic", UT_GetOptBase::REQUIRED_ARG, OPT_FLOWMOTIC},
    {"vector-overwrite", UT_GetOptBase::NO_ARG, OPT_OVERWRITE},
    {"highquality", UT_GetOptBase::NO_ARG, OPT_QUALITY},
    {"frameavg", UT_GetOptBase::NO_ARG, OPT_AVERAGE},
    {"frameround", UT_GetOptBase::NO_ARG, OPT_ROUND},
    {"motionblur", UT_GetOptBase::REQUIRED_ARG, OPT_MOTIONBLUR},
    {nullptr, 0, 0},
};

VONK_Retime::VONK_Retime()
{
    // The short letters repeat the table: each one followed by a colon takes an argument, so a
    // change to theOptions or to the codes in the header must be made here too. Case matters: C is
    // the curve, c is flowmotic.
    myOptions.addOptions(theOptions, "s:e:i:o:C:c:Oqarm:");
}

// Defined here and not in the header because the unique_ptr needs the full VONK_RetimeManager type
// to delete it, and the header only declares that class.
VONK_Retime::~VONK_Retime() = default;

bool
VONK_Retime::create()
{
    // The earlier program goes first, since MCP holds a single one. When the allocation fails, the
    // null is stored as well, so get returns null and the caller learns of it from the false.
    MCP::deleteProgram();
    VONK_Retime *program = new (std::nothrow) VONK_Retime;
    MCP::setProgram(program);
    return program != nullptr;
}

VONK_Retime *
VONK_Retime::get()
{
    // Null both when there is no program and when the program is of another class.
    return dynamic_cast<VONK_Retime *>(MCP::getProgram());
}

void
VONK_Retime::deleteManager()
{
    // Only the manager goes; the program object and its options stay. hasFailed answers false from
    // then on, so its result must be read before this call.
    if (VONK_Retime *program = get())
        program->myManager.reset();
}

bool
VONK_Retime::hasFailed() const
{
    return myManager && myManager->hasFailed();
}

//---------------------------------------------------------------------------
// Options.

namespace
{
// A number of the command line: the whole text a finite number; false for
// anything else, NaN and infinities included.
bool
finiteNumber(const char *text, float &value)
{
    // The magnitude is tested while the value is still a double: 1e39 is finite there but does not
    // fit a float, so it is refused before the conversion.
    double v = 0;
    if (!UTparseDouble(text, &v) || !std::isfinite(v) || std::fabs(v) > 3.4e38)
        return false;
    value = float(v);
    return true;
}

// A count of the command line as the processor option takes it (with base
// prefixes), but with nothing after the number.
bool
wholeCount(const char *text)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    (void)std::strtol(text, &end, 0);
    // Base 0 lets strtol read "0x10" as 16 and "010" as 8. For "4x" the end pointer stops at the
    // x, so the text is refused; text without any digits leaves the pointer at the start and is
    // refused too.
    return end != text && *end == '\0';
}

} // namespace

// The format must hold exactly one %s, which receives the text, or an empty string for null. The
// constant false lets an option case refuse and return in one statement.
bool
VONK_Retime::refuseValue(const char *format, const char *text)
{
    OSprintf(format, text ? text : "");
    requestUsage();
    return false;
}

bool
VONK_Retime::takeValues(const char *option, const char *values[], int count)
{
    // The array needs count + 1 places: the option's own argument goes to values[0], the further
    // ones to values[1] up to values[count]. After a false the rest of the array is unfilled, so
    // callers return at once.
    values[0] = myOptions.getArgument();
    for (int i = 1; i <= count; ++i)
    {
        values[i] = myOptions.getNextArgument();
        if (!values[i])
        {
            // Nothing is read from an argument that is not there.
            if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
                mgr->addCommonAbort<UT_COMMON_OPTION_NEEDS_ARGUMENT>(option);
            return VONK_Batch::handleOption(OPT_ERROR);
        }
    }
    return true;
}

bool
VONK_Retime::handleOption(int code)
{
    switch (code)
    {
    case OPT_START:
    case OPT_END:
    {
        // The two flags, not the -1 defaults, tell run that the range was given. Neither case sets
        // myParametersGiven, so a range can accompany a .retime file.
        UT_Value value;
        if (!parseFrame(value, code == OPT_START ? "Start '%s' is not a frame number\n"
                                                 : "End '%s' is not a frame number\n"))
            return false;
        (code == OPT_START ? myStartFrame : myEndFrame) = value.getInt();
        (code == OPT_START ? myStartSet : myEndSet) = true;
        return true;
    }
    case OPT_INPUT:
    case OPT_OUTPUT:
    case OPT_CURVE:
    {
        const char *text = myOptions.getArgument();
        UT_CharString &target =
            code == OPT_INPUT ? myInputFrames : code == OPT_OUTPUT ? myOutputFrames : myCurve;
        // A repeated option replaces the earlier text. An empty one still counts as a given
        // parameter, though setParameters then leaves the node's value alone.
        target = text ? text : "";
        myParametersGiven = true;
        return true;
    }
    case OPT_FLOWMOTIC:
    {
        const char *values[3] = {};
        myParametersGiven = true;
        if (!takeValues("flowmotic", values, 2))
            return false;
        // A value that is no number, or lies outside what the analysis
        // knows, would otherwise be dropped or clamped without a word.
        int breaking = 0;
        if (!UTparseInt(values[0], &breaking) || breaking < 0 || breaking > 3)
            return refuseValue("Flowmotic breaking '%s' is not a whole number from 0 to 3\n",
                               values[0]);
        float smoothness = 0.0f;
        if (!finiteNumber(values[1], smoothness) || smoothness < -4.0f || smoothness > 4.0f)
            return refuseValue("Flowmotic smoothness '%s' is not a number from -4 to 4\n",
                               values[1]);
        // Stored only once both numbers have passed, so a refused option leaves the earlier
        // settings whole.
        myBreaking = breaking;
        mySmoothness = smoothness;
        myVectorFile = values[2];
        // Flowmotic, frameavg and frameround share myOperation as 0, 1 and 2, so the last one on
        // the command line decides. With --flowmotic followed by --frameavg the operation is 1,
        // while the breaking, smoothness and vector file are kept and still passed on.
        myOperation = 0;
        return true;
    }
    case OPT_MOTIONBLUR:
    {
        const char *values[2] = {};
        myParametersGiven = true;
        if (!takeValues("motionblur", values, 1))
            return false;
        // Apertures are angles of at least 0 degrees; the node keeps each
        // within its own largest angle.
        float in = 0.0f, out = 0.0f;
        if (!finiteNumber(values[0], in) || in < 0.0f)
            return refuseValue("Motion blur aperture in '%s' is not a number of degrees from 0\n",
                               values[0]);
        if (!finiteNumber(values[1], out) || out < 0.0f)
            return refuseValue("Motion blur aperture out '%s' is not a number of degrees from 0\n",
                               values[1]);
        myMotionBlur = true;
        myApertureIn = in;
        myApertureOut = out;
        return true;
    }
    case OPT_PROCESSORS:
        // A count followed by more text is no count.
        if (!wholeCount(myOptions.getArgument()))
            return refuseValue("Processors argument '%s' isn't an integer\n",
                               myOptions.getArgument());
        // The check above only guards the text; the base class reads the argument again and
        // applies it.
        return VONK_Batch::handleOption(code);
    case OPT_OVERWRITE:
        myOverwrite = true;
        myParametersGiven = true;
        return true;
    case OPT_QUALITY:
        myHighQuality = true;
        myParametersGiven = true;
        return true;
    case OPT_AVERAGE:
        myOperation = 1;
        myParametersGiven = true;
        return true;
    case OPT_ROUND:
        myOperation = 2;
        myParametersGiven = true;
        return true;
    default:
        return VONK_Batch::handleOption(code);
    }
}

void
VONK_Retime::printOptionHelp(UT_CharString &synopsis, UT_CharString &details)
{
    // The inherited options are written first, and the lines below append to the same two strings.
    // The file comes last in the synopsis because run takes it from what follows the options.
    MCP::printOptionHelp(synopsis, details);
    synopsis.append(" [  --start <number> ]");
    synopsis.append(" [  --end <number> ]");
    synopsis.append(" [  --inputframes <images> ]");
    synopsis.append(" [  --outputframes <images> ]");
    synopsis.append(" [  --curve <curvestring> ]");
    synopsis.append(" [  --flowmotic <breaking> <smoothness> <vectors> ]");
    synopsis.append(" [  --vector-overwrite ]");
    synopsis.append(" [  --highquality ]");
    synopsis.append(" [  --frameavg ]");
    synopsis.append(" [  --frameround ]");
    synopsis.append(" [  --motionblur <aperature in> <aperature out> ]");
    synopsis.append(" <.retime file>");
    details.append("  --start <number>              - Frame to start retiming at\n");
    details.append("  --end <number>                - Frame to stop retiming at\n");
    details.append("  --inputframes <images>        - Sequence to process\n");
    details.append("  --outputframes <images>       - Sequence to output to\n");
    details.append("  --curve <curvestring>         - Curve used to determine retiming\n");
    details.append("  --flowmotic <b> <s> <v>       - Turn on Flowmotic mode\n");
    details.append("  --vector-overwrite            - Tell Flowmotic to overwrite vector files\n");
    details.append("  --highquality                 - Turn on the high quality flag to Flowmotic\n");
    details.append("  --frameavg                    - Turn on frame averaging mode\n");
    details.append("  --frameround                  - Turn on frame rounding mode\n");
    details.append("  --motionblur                  - Turn on Flowmotic motion blur\n");
}

//---------------------------------------------------------------------------
// The run step.

bool
VONK_Retime::setParameters()
{
    // Needs the manager that run has just made; it is not tested here.
    VONK_RetimeManager &m = *myManager;
    if (!myInputFrames.isEmpty() && !m.setParm("input.path.file_id", UT_Value(myInputFrames.buffer())))
        return false;
    if (!myOutputFrames.isEmpty() &&
        !m.setParm("output.path.file_id", UT_Value(myOutputFrames.buffer())))
        return false;
    if (!myCurve.isEmpty() && !m.setCurve(myCurve.buffer()))
    {
        OSprintf("Couldn't read the curve '%s' of --curve\n", myCurve.buffer());
        return false;
    }
    // The condition compares with the members' defaults, so the node's analysis values are left
    // untouched unless one differs. With breaking 2 and smoothness 0.5, all three are written, the
    // vector file possibly as an empty string.
    if (myBreaking != 2 || mySmoothness != 0.0f || !myVectorFile.isEmpty())
    {
        m.setParm("analysis.breaking", UT_Value(myBreaking));
        m.setParm("analysis.smoothness", UT_Value(mySmoothness));
        if (!m.setParm("analysis.vector.file_id",
                       UT_Value(myVectorFile.buffer() ? myVectorFile.buffer() : "")))
            return false;
    }
    // -1 means that no option chose an operation, and the node keeps its own.
    if (myOperation >= 0 && !m.setParm("operation", UT_Value(myOperation)))
        return false;
    // Unlike the settings above, these are written even at their defaults, so an absent flag is
    // set to 0 explicitly. The chain ends at the first one refused.
    return m.setParm("analysis.overwrite_vectors", UT_Value(myOverwrite ? 1 : 0)) &&
           m.setParm("analysis.quality", UT_Value(myHighQuality ? 1 : 0)) &&
           m.setParm("interpolation.motion_blur", UT_Value(myMotionBlur ? 1 : 0)) &&
           m.setParm("interpolation.aperture_in", UT_Value(myApertureIn)) &&
           m.setParm("interpolation.aperture_out", UT_Value(myApertureOut));
}

bool
VONK_Retime::run()
{
    const char *file = myOptions.getNextArgument();
    myRetimeFile = file ? file : "";
    // A batch retime never shows its images again.
    if (IM_Cache *cache = IM_Cache::get())
        cache->setInteractive(false);
    // The motion analysis' lanes let go of their analyses while others
    // still run: what the interpolations after them make reuses those
    // pages, which are kept (up to about what one interpolation holds at
    // 2048x1556) until the retime ends.
    FM_PageCache::setBound(size_t(256) << 20);
    // Made before the checks below, because the plug-ins take their project name from its node. A
    // run that returns false therefore still leaves a manager behind, until deleteManager or the
    // program's end.
    myManager.reset(new VONK_RetimeManager);
    // The retime is the job the plug-ins run for: file names expand their
    // variables from the environment, with no project's globals.
    if (PI_PluginMgr *plugins = PI_PluginMgr::get())
        if (myManager->getNode())
            plugins->setProjectName(myManager->getNode()->getName().buffer());

    // A missing range does not return at once: without any parameters the usage is still to be
    // printed below. Only the first missing end is named, so with neither given the message is
    // about the start.
    bool ok = true;
    if (!myStartSet)
    {
        OSprintf("Error: No retime output range start set\n\n");
        ok = false;
    }
    else if (!myEndSet)
    {
        OSprintf("Error: No retime output range end set\n\n");
        ok = false;
    }
    if (ok && !myRetimeFile.isEmpty())
    {
        if (myParametersGiven)
        {
            OSprintf("Error cannot set retiming parmaters and pass in a .retime file");
            return false;
        }
        if (!myManager->loadRetimeFile(myRetimeFile.buffer()))
        {
            OSprintf("Couldn't open .retime file '%s'\n", myRetimeFile.buffer());
            return false;
        }
        // The range comes from the command line here as well, and is set after the file is loaded
        // and before the start.
        myManager->setRange(myStartFrame, myEndFrame);
        myManager->start();
        return true;
    }
    // No parameter reached the retime: neither options nor a retime file
    // that was read (a range left out keeps the file from being read).
    if (!myParametersGiven)
    {
        // Also reached with a .retime file named but no full range: the range error has then been
        // printed, and the usage follows it.
        usage(true);
        return false;
    }
    if (!ok)
        return false;
    if (!setParameters())
        return false;
    // Same order as for a file: the settings are on the node and the range is set before the
    // manager starts. True means only that it was started; a later failure shows in hasFailed.
    myManager->setRange(myStartFrame, myEndFrame);
    myManager->start();
    return true;
}
