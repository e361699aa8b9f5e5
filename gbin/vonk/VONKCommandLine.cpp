/*
 * Sorts the command line into modes, options, script commands and file names, and prints the usage
 * page that fits the modes found. parseOptions walks the arguments once, giving an option the
 * arguments it takes and treating a run of others as file names, whose sequences become "read"
 * commands. What it stores in the object decides the later steps: the mode flags drive the
 * conflict checks at its end and the choice of page in usage. scanTag is a pass of its own that
 * looks only for the tag.
 */
#include "VONK.h"

#include "OS_Printf.h"
#include "OS_Process.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PI_ScriptOption.h"
#include "UT_FileHeader.h"
#include "UT_String.h"
#include "VONK_OptList.h"

#include <cstring>
#include <strings.h>

namespace {

// The ending must be shorter than the text, which keeps the start of the comparison inside it and
// leaves a bare ".vonk" unmatched. For "a.vonk" the lengths are 6 and 5, so the comparison starts
// at index 1.
bool
endsWithNoCase(const char *text, const char *ending)
{
    size_t n = strlen(text), m = strlen(ending);
    return n > m && strcasecmp(text + n - m, ending) == 0;
}

} // namespace

//---------------------------------------------------------------------------
// The command line.

bool
VONK::isOption(const char *text)
{
    if (!text || text[0] != '-')
        return false;
    // A negative number is a value, also as a size with its fraction or
    // pixel suffix ("-0.5f", "-10p"): no option has such a name.
    float value;
    if (UTparseFloat(text, &value))
        return false;
    size_t n = strlen(text);
    // At least one character must stand between the dash and the suffix, so "-f" and "-p" stay
    // options. "-10p" is cut to "-10", which parses, and so counts as a value.
    if (n > 2 && strchr("fFpP", text[n - 1]))
        return !UTparseFloat(std::string(text, n - 1).c_str(), &value);
    return true;
}

bool
VONK::findSequences(const std::vector<const char *> &names, std::vector<UT_CharString> &ids)
{
    PI_FileIDList *files = fpiCreateFileIDList();
    PI_FileIDSeqList *sequences = fpiCreateFileIDSeqList();
    for (const char *name : names)
        fpiAddFileIDToList(files, name);
    fpiSortFileIDList(files, nullptr);
    bool ok = files && sequences && fpiDefaultSeqSearch(sequences, files);
    // A failed search counts as no groups, so ids is left as it was and both lists are still
    // deleted below.
    int count = ok ? fpiGetFileIDSeqListSize(sequences) : 0;
    for (int i = 0; i < count; ++i)
        if (const char *id = fpiGetFileIDFromSeqList(sequences, i))
            ids.emplace_back(id);
    fpiDeleteFileIDSeqList(sequences);
    fpiDeleteFileIDList(files);
    return ok;
}

bool
VONK::isProjectFile(const char *text)
{
    return text && endsWithNoCase(text, ".vonk");
}

bool
VONK::isRetimeFile(const char *text)
{
    return text && endsWithNoCase(text, ".retime");
}

// Arguments are compared without regard to the option they may belong to, so the word is
// recognised even where parseOptions would take it as a value. myTag changes only once a number
// has been parsed; with no tag given it keeps its value and the result is true.
bool
VONK::scanTag(int argc, char *argv[])
{
    bool seen = false;
    for (int i = 0; i < argc; ++i)
    {
        if (strcasecmp(argv[i], "-tag") != 0 && strcasecmp(argv[i], "--tag") != 0)
            continue;
        if (seen)
        {
            OSprintf("Can't have multiple 'tag' options\n");
            return false;
        }
        if (i + 1 >= argc)
        {
            OSprintf("Missing argument for 'tag'\n");
            return false;
        }
        seen = true;
        // Stepping onto the value also keeps it from being compared as an option: "-tag -tag"
        // fails as a bad argument, not as a second tag.
        ++i;
        uint64_t tag;
        if (!UTparseUInt64(argv[i], &tag))
        {
            OSprintf("Bad argument for 'tag': '%s'\n", argv[i]);
            return false;
        }
        myTag = tag;
    }
    return true;
}

bool
VONK::parseOptions(int argc, char *argv[])
{
    VONK_OptList *table = VONK_OptList::get();
    bool ok = table != nullptr;
    // Flip starts the application too; a conflict names it as flip unless
    // gui itself was given.
    bool guiGiven = false;
    int i = 1;
    while (ok && i < argc)
    {
        const char *text = argv[i];
        if (isOption(text))
        {
            const char *name = text[1] == '-' ? text + 2 : text + 1;
            ++i;
            if (!table->isUnambiguous(name))
            {
                OSprintf("Ambigious option '%s'\n", name);
                ok = false;
                break;
            }
            // A null result fails both casts below and so ends as an unknown option.
            VONK_Opt *option = table->find(name);
            if (auto *script = dynamic_cast<VONK_ScriptOpt *>(option))
            {
                // The table's entry serves as a pattern and the arguments go into a copy, so a
                // command can be given several times, each with its own arguments. It takes
                // everything up to the next option, which includes names ending in ".vonk";
                // negative numbers do not end it, because isOption rejects them.
                VONK_ScriptOpt command(*script);
                while (i < argc && !isOption(argv[i]))
                    command.addArg(argv[i++]);
                myScriptOpts.push_back(command);
            }
            else if (auto *fixed = dynamic_cast<VONK_FixedOpt *>(option))
            {
                // The values are taken whatever they look like.
                VONK_FixedOpt copy(*fixed);
                while (!copy.hasAllArgs() && i < argc)
                    copy.addArg(argv[i++]);
                myFixedOpts.push_back(copy);
                if (!copy.hasAllArgs())
                {
                    OSprintf("Not enough args for option `%s` optName\n", copy.getName());
                    ok = false;
                    break;
                }
                // The mode comes from the name stored in the option, so it does not matter in
                // which spelling find accepted it.
                const char *own = copy.getName();
                if (strcasecmp(own, "gui") == 0)
                    myGui = guiGiven = true;
                else if (strcasecmp(own, "flip") == 0)
                    myGui = myFlip = true;
                else if (strcasecmp(own, "render") == 0)
                    myRender = true;
                else if (strcasecmp(own, "retime") == 0)
                    myRetime = true;
                else if (strcasecmp(own, "file") == 0)
                    myFile = true;
                else if (strcasecmp(own, "help") == 0)
                    myHelp = true;
                else if (strcasecmp(own, "help-file-types") == 0)
                    myHelp = myHelpFileTypes = true;
            }
            else
            {
                OSprintf("Unknown option '%s'\n", name);
                ok = false;
            }
            continue;
        }

        // A run of names up to the next option.
        myFileLists.emplace_back();
        std::vector<const char *> &names = myFileLists.back();
        for (; i < argc && !isOption(argv[i]); ++i)
        {
            text = argv[i];
            // The project and retime names are kept across runs, so a second one of either kind is
            // refused even when options stand between them.
            if (isProjectFile(text))
            {
                if (!myProjectFile.isEmpty())
                {
                    OSprintf("Can only have 1 vonk file\n");
                    ok = false;
                    break;
                }
                myProjectFile = text;
            }
            else if (isRetimeFile(text))
            {
                if (!myRetimeFile.isEmpty())
                {
                    OSprintf("Can only have 1 retime file\n");
                    ok = false;
                    break;
                }
                myRetimeFile = text;
            }
            else if (!myProjectFile.isEmpty() || !myRetimeFile.isEmpty())
            {
                OSprintf("Can only have either image file names or a vonk file / vonk retime "
                         "file\n");
                ok = false;
                break;
            }
            else
                names.push_back(text);
        }
        if (ok && !names.empty())
        {
            mySeqLists.emplace_back();
            std::vector<UT_CharString> &ids = mySeqLists.back();
            // The list is complete before any buffer in it is handed to a command, since growing
            // it could move the strings. The lists themselves sit in a deque, where adding one at
            // the end leaves the earlier ones in place, so the arguments of earlier "read"
            // commands stay valid.
            findSequences(names, ids);
            for (const UT_CharString &id : ids)
            {
                VONK_ScriptOpt read("read");
                read.addArg(id.buffer());
                myScriptOpts.push_back(read);
            }
        }
    }

    if (ok)
    {
        // Image names count here too, because the loop has turned their sequences into "read"
        // commands: a command line with nothing but "a.tif" ends up in file mode once its group is
        // found.
        if (!myScriptOpts.empty())
            myFile = true;
        const char *gui = guiGiven || !myFlip ? "--gui" : "--flip";
        // The three checks are independent, so "--gui --render --retime" prints a line for each of
        // the three conflicts.
        if (myRender && myGui)
        {
            OSprintf("Can't use %s and --render together\n", gui);
            ok = false;
        }
        if (myRender && myRetime)
        {
            OSprintf("Can't use --render and --retime together\n");
            ok = false;
        }
        if (myGui && myRetime)
        {
            OSprintf("Can't use %s and --retime together\n", gui);
            ok = false;
        }
    }
    // The page printed after a failure also depends on the flags set so far: "--render" followed
    // by an unknown option gives the general page, since myHelp is still unset.
    if (!ok)
        usage();
    return ok;
}

// The first matching branch wins, in the order gui, render, retime, file. The pages for these
// modes need myHelp, which --help-file-types sets as well; the list of file types therefore
// appears only when none of the modes is set, and "--render --help-file-types" prints the render
// page. Help alone, or a failure without help, falls through to the general page. The closing
// hints follow every page.
void
VONK::usage() const
{
    if (myGui && myHelp)
    {
        OSprintf(myFlip ? "Usage: vonk --flip [--file] [...] [<vonk_file>]\n"
                        : "Usage: vonk --gui [--file] [...] [<vonk_file>]\n");
        OSprintf("\n");
        OSprintf("  --help                        - Print this help screen\n");
        OSprintf("  --display <name>              - Starts on the specified X display\n");
        OSprintf("  --geometry <X geom>           - Use the X geometry for the location\n");
        OSprintf("  --processors <number>         - Number of processors to use\n");
        OSprintf("  --multihead                   - Starts with multiple screens\n");
        OSprintf("  --untitled                    - Load file, but still start up as untitled\n");
    }
    else if (myRender && myHelp)
    {
        OSprintf("Usage: vonk --render [--file] [...] [<vonk_file>]\n");
        OSprintf("\n");
        OSprintf("  --help                        - Print this help screen\n");
        OSprintf("  --processors <number>         - Number of processors to use\n");
        OSprintf("  --start <number>              - Start frame applied to all inputs\n");
        OSprintf("  --end <number>                - End frame applied to all inputs\n");
        OSprintf("  --incr <number>               - Increment applied to all inputs\n");
        OSprintf("  --layer <name> <s> <e> <i>    - Render only one layer\n");
        OSprintf("  --global <name> <value>       - Remap global variables\n");
        OSprintf("  --tile                        - Use automatic tiling\n");
    }
    else if (myRetime && myHelp)
    {
        OSprintf("Usage: vonk --retime --start [#] --end [#] [...] [<.retime_file>]\n");
        OSprintf("\n");
        OSprintf("  --help\t\t\t\t\t\t   - Print this help screen\n");
        OSprintf("  --start <number>              - Frame to start retiming at\n");
        OSprintf("  --end <number>                - Frame to stop retiming at\n");
        OSprintf("  --inputframes <images>        - Sequence to process\n");
        OSprintf("  --outputframes <images>       - Sequence to output to\n");
        OSprintf("  --curve <curvestring>         - Curve used to determine retiming\n");
        OSprintf("  --flowmotic <b> <s> <v>       - Turn on Flowmotic mode\n");
        OSprintf("  --vector-overwrite            - Tell Flowmotic to overwrite vector files\n");
        OSprintf("  --highquality                 - Turn on the high quality flag to Flowmotic\n");
        OSprintf("  --frameavg                    - Turn on frame averaging mode\n");
        OSprintf("  --frameround                  - Turn on frame rounding mode\n");
        OSprintf("  --motionblur <in> <out>\t   - Turn on Flowmotic motion blur\n");
    }
    else if (myFile && myHelp)
    {
        OSprintf("Usage: vonk [--gui|--flip|--render|--retime] --file [...] [<vonk_file>]\n");
        OSprintf("  <image_file> (Read in image file)\n");
        std::vector<UT_CharString> names;
        PI_ScriptOption::getRegisteredNames(names);
        // Each help text is fetched through a temporary option, which lives until its line has
        // been printed, so a text it owns stays valid that long.
        for (const UT_CharString &name : names)
            OSprintf("  %s\n", PI_ScriptOption(name.buffer()).getHelp());
        OSprintf("\nTo get a list of the image file types you can use in the write command\n"
                 "try `vonk --help-file-types`\n");
    }
    else if (myHelpFileTypes)
    {
        OSprintf("Available image file types:\n\n");
        PI_Table::EntryList types;
        // Without a plug-in manager the list stays empty and no type is printed under the heading.
        if (PI_PluginMgr *mgr = PI_PluginMgr::get())
            mgr->getTableEntries(types);
        for (const auto &type : types)
            OSprintf("%s\n", type.first.buffer() ? type.first.buffer() : "");
    }
    else
    {
        OSprintf("Usage: vonk [--gui|--flip|--render|--retime] [--file] [...] [<vonk_file>]\n");
        OSprintf("\n");
        OSprintf("  --gui               - Run VONK normal GUI\n");
        OSprintf("  --flip              - Run VONK GUI in flipbook mode\n");
        OSprintf("  --render            - Run VONK renderer\n");
        OSprintf("  --retime            - Run VONK retimer\n");
        OSprintf("  --file              - Create VONK file\n");
    }
    OSprintf("\n");
    OSprintf("For more options try 'vonk --gui --help' or\n"
             "                     'vonk --flip --help' or\n"
             "                     'vonk --render --help' or\n"
             "                     'vonk --file --help'\n"
             "                     'vonk --retime --help'\n");
}
