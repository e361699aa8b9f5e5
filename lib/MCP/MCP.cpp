/*
 * Runs the common life of a program: option parsing, preference and plugin loading, the message
 * loop and the shutdown of the shared managers. startBase must come first, since it brings up the
 * error manager that the loading steps push their lists onto. Options are fetched one by one and
 * passed to handleOption, which records them in members; myStarted then decides whether run enters
 * the queue. stopBase takes the managers down, fewer of them after a usage request. One global
 * pointer holds the program object, and deleteProgram destroys it.
 */
#include "MCP.h"

#include "CMD_Manager.h"
#include "FRD_Reader.h"
#include "MSG_LockedQueue.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "MSG_SignalGenerator.h"
#include "MSG_Timer.h"
#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_FileStream.h"
#include "OS_Printf.h"
#include "OS_Process.h"
#include "OS_Signal.h"
#include "OS_SysInfo.h"
#include "OS_Tag.h"
#include "PI_BuiltIns.h"
#include "PI_FileStream.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "PREF_Reader.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_StrStream.h"
#include "UT_String.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

MCP *theProgram = nullptr;

const char thePreferencePattern[] = "*.pref";

// The argument read as a C long with base prefixes (0x hexadecimal, a
// leading 0 octal); characters after the number are ignored. False when
// the text starts with no number at all.
bool
parseLong(const char *text, long &value)
{
    value = 0;
    if (!text)
        return false;
    char *end = nullptr;
    // Base 0 lets the prefix choose: "0x10" gives 16, "010" gives 8 and "12abc" gives 12. When no
    // digits are consumed, end stays at text.
    const long n = std::strtol(text, &end, 0);
    if (end == text)
        return false;
    value = n;
    return true;
}

} // namespace

const UT_GetOptEntry MCP::theBaseOptions[] = {
    {"help", UT_GetOptBase::NO_ARG, OPT_HELP},
    {"tag", UT_GetOptBase::REQUIRED_ARG, OPT_TAG},
    {"processors", UT_GetOptBase::REQUIRED_ARG, OPT_PROCESSORS},
    {nullptr, 0, 0},
};

const UT_GetOptEntry MCP::theInteractiveOptions[] = {
    {"multihead", UT_GetOptBase::NO_ARG, OPT_MULTIHEAD},
    {"display", UT_GetOptBase::REQUIRED_ARG, OPT_DISPLAY},
    {nullptr, 0, 0},
};

// Until an option says otherwise, the tag is the process id and the processor count is the
// machine's or 1.
MCP::MCP(bool useAllProcessors)
    : myOptions(theBaseOptions, nullptr, 0),
      myTag(OSgetProcessId()),
      myProcessors(useAllProcessors ? OSgetNumProcessors() : 1)
{
}

MCP::~MCP() = default;

const char *
MCP::getProgramName() const
{
    return myArgv && myArgc > 0 ? myArgv[0] : nullptr;
}

void
MCP::addInteractiveOptions()
{
    // Makes a repeated call harmless: the table is added once. The flag also makes printOptionHelp
    // list these options.
    if (myInteractive)
        return;
    myInteractive = true;
    myOptions.addOptions(theInteractiveOptions, nullptr);
}

// True asks startBase for the next option, false ends the parsing, so options after a bad one are
// not looked at.
bool
MCP::handleOption(int code)
{
    long n;
    switch (code)
    {
    case OPT_END:
        return false;
    case OPT_ERROR:
        // The parser's report names the option; the usage follows.
        if (myReportOptionErrors && myOptionErrors && myOptionErrors->getNumErrors() > 0)
        {
            UT_CharString messages;
            myOptionErrors->getMessages(messages);
            OSprintf("%s\n", messages.buffer() ? messages.buffer() : "");
            // Cleared once printed, so the same reports are not shown again.
            myOptionErrors->clear();
        }
        requestUsage();
        return false;
    case OPT_HELP:
        // Help keeps parsing, so a later bad option is still reported. An option error on its own
        // leaves myDetailedUsage alone and gets just the synopsis line.
        myUsageRequested = true;
        myDetailedUsage = true;
        myStarted = false;
        return true;
    case OPT_TAG:
        if (!parseLong(myOptions.getArgument(), n))
        {
            myTag = 0;
            OSprintf("Tag argument '%s' isn't an integer\n",
                     myOptions.getArgument() ? myOptions.getArgument() : "");
            return false;
        }
        myTag = int64_t(n);
        return true;
    case OPT_PROCESSORS:
        if (!parseLong(myOptions.getArgument(), n))
        {
            // checkProcessors later raises this 0 to 1, with its own warning after the message
            // here.
            myProcessors = 0;
            OSprintf("Processors argument '%s' isn't an integer\n",
                     myOptions.getArgument() ? myOptions.getArgument() : "");
            return false;
        }
        // A number beyond an int stays at the int's limit, so that the
        // processor check sees it as too large (or too small), never as a
        // wrapped-around count.
        myProcessors = int(std::max<long>(INT_MIN, std::min<long>(INT_MAX, n)));
        return true;
    case OPT_MULTIHEAD:
        myMultihead = true;
        return true;
    case OPT_DISPLAY:
        myDisplay = myOptions.getArgument();
        return true;
    default:
        return true;
    }
}

void
MCP::printOptionHelp(UT_CharString &synopsis, UT_CharString &details)
{
    synopsis.append(" [--help]");
    details.append("  --help                        - Print this help screen\n");
    synopsis.append(" [--processors <number>]");
    details.append("  --processors <number>         - Number of processors to use\n");
    if (myInteractive)
    {
        synopsis.append(" [--multihead]");
        details.append("  --multihead                   - Starts with multiple screens\n");
        synopsis.append(" [--display displayname]");
        details.append("  --display <name>              - Starts on the specified X display\n");
    }
}

void
MCP::requestUsage()
{
    myUsageRequested = true;
    myStarted = false;
}

void
MCP::usage(bool detailed)
{
    UT_CharString synopsis("");
    UT_CharString details("");
    printOptionHelp(synopsis, details);
    const char *name = getProgramName();
    OSprintf("Usage: %s %s\n", name ? name : "", synopsis.buffer());
    if (detailed)
        OSprintf("\n%s", details.buffer());
}

void
MCP::checkProcessors()
{
    // On a machine with 8 processors, 64 becomes 8 and -3 becomes 1. The lower limit is tested
    // second, so the result is at least 1 whatever the machine count is.
    const int machine = OSgetNumProcessors();
    if (myProcessors > 0 && myProcessors > machine)
    {
        OSprintf("WARNING: Number of processors specified (%d) is more than in "
                 "system, using %d.\n",
                 myProcessors, machine);
        myProcessors = machine;
    }
    if (myProcessors < 1)
    {
        OSprintf("WARNING: Number of processors specified (%d) is less than 1, "
                 "using 1.\n",
                 myProcessors);
        myProcessors = 1;
    }
}

void
MCP::startFailed(const char *call)
{
    OSprintf("Couldn't start %s\n", call);
    myStarted = false;
}

bool
MCP::startBase(int argc, char *argv[])
{
    // Set before anything else: the steps below can only clear it, and the final value is the
    // result.
    myStarted = true;
    myArgc = argc;
    myArgv = argv;

    MCP_START(UT_ErrorMgr::start());

    // The words after the program name; the program's plain argument stays
    // for its work step to take.
    myOptions.setArgs(argc > 0 ? argc - 1 : 0, argc > 0 ? argv + 1 : nullptr);
    UT_ErrorList optionErrors;
    UT_ErrorMgr::get()->pushErrorList(&optionErrors);
    // The list is local to this function and handleOption reaches it through this member, so the
    // pointer is reset and the list popped once the loop ends.
    myOptionErrors = &optionErrors;
    while (handleOption(myOptions.getNextOption()))
        ;
    myOptionErrors = nullptr;
    UT_ErrorMgr::get()->popErrorList();

    checkProcessors();

    // Printed after the whole loop, so that several requests still give one usage text.
    if (myUsageRequested)
        usage(myDetailedUsage);
    return myStarted;
}

void
MCP::stopBase()
{
    // After a usage request just the directory and error managers are stopped. The error manager,
    // started first in startBase, goes last in either case.
    const bool managers = !isUsageRequested();
    if (managers)
    {
        PI_PathCache::stop();
        PREF_Manager::stop();
        CMD_Manager::stop();
        MSG_SignalGenerator::stop();
        MSG_LockedQueue::stop();
        MSG_Timer::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        PI_BuiltIns::stop();
        PI_PluginMgr::stop();
        UT_DependencyMgr::stop();
        UT_PopupHelpMgr::stop();
    }
    OS_Directory::stop();
    if (managers)
    {
        OS_Tag::stop();
        OS_Env::stop();
        OS_Signal::stop();
    }
    UT_ErrorMgr::stop();
}

void
MCP::setPreferencePath(const std::vector<UT_CharString> &entries)
{
    myPreferencePath = entries;
}

void
MCP::findPreferenceFiles(std::vector<UT_CharString> &files) const
{
    files.clear();
    // A running path cache answers alone; the entries given to setPreferencePath count only
    // without one.
    if (PI_PathCache *cache = PI_PathCache::get())
    {
        cache->findFiles(files, PI_PathCache::PREFERENCE_PATH, thePreferencePattern, nullptr,
                         false);
        return;
    }
    for (const UT_CharString &entry : myPreferencePath)
    {
        if (entry.isEmpty())
            continue;
        OS_Directory dir(entry.buffer());
        std::vector<UT_CharString> names, subdirs;
        if (!dir.getEntries(names, subdirs, true))
        {
            // Not a directory: a file named directly.
            const char *slash = std::strrchr(entry.buffer(), '/');
            // The pattern is tested on the last path component: "/a/b/x.pref" is matched as
            // "x.pref". The file need not exist, as loadPreferences passes over what it cannot
            // open.
            if (UTmatchPattern(slash ? slash + 1 : entry.buffer(),
                               thePreferencePattern))
                files.push_back(entry);
            continue;
        }
        // Byte order makes the load order independent of how the directory lists its names;
        // "B.pref" comes before "a.pref". Sorting stays within one directory, and the entries keep
        // their own order.
        std::sort(names.begin(), names.end(),
                  [](const UT_CharString &a, const UT_CharString &b) {
                      return std::strcmp(a.buffer(), b.buffer()) < 0;
                  });
        for (const UT_CharString &name : names)
        {
            if (!UTmatchPattern(name.buffer(), thePreferencePattern))
                continue;
            UT_CharString path;
            dir.makePath(name.buffer(), path);
            files.push_back(path);
        }
    }
}

// Reads the files one after another, and a failing one does not stop the rest. The result is true
// in every case, so failures have to be looked for in errors, which may be null.
bool
MCP::loadPreferences(UT_ErrorList *errors)
{
    std::vector<UT_CharString> files;
    findPreferenceFiles(files);
    // With the search paths in place the files are named and read through
    // the file layer, like every other file of the program.
    bool fileLayer = PI_PathCache::get() != nullptr;
    for (const UT_CharString &file : files)
    {
        OS_FileStream plain;
        PI_FileStream layered;
        OS_Stream *opened = nullptr;
        if (fileLayer)
        {
            // A file that does not open is passed over without a word.
            UT_ErrorList ignored;
            // The list on top of the stack catches the reports of a failed open and is dropped
            // with them at the end of this block.
            UT_ErrorMgr::get()->pushErrorList(&ignored);
            if (layered.openRead(file.buffer(), "filemanager"))
                opened = &layered;
            UT_ErrorMgr::get()->popErrorList();
        }
        else if (plain.open(file.buffer(), OS_FileStream::READ))
            opened = &plain;
        if (!opened)
            continue;
        // The whole text first: a file of NUL bytes (a disk that lost its
        // blocks) is no preference text, and is refused with its name
        // rather than read as nothing.
        UT_StrStream stream;
        char buffer[65536];
        bool binary = false;
        for (int64_t n; (n = opened->read(buffer, sizeof(buffer))) > 0;)
        {
            // Once a NUL is found the search is skipped for later blocks, though the copying goes
            // on to the end.
            binary = binary || std::memchr(buffer, '\0', size_t(n)) != nullptr;
            stream.write(buffer, n);
        }
        // Writing left the stream at its end; the reader has to start at the first byte.
        stream.rewind();

        // Each file's reports are kept apart first, so that a failing file
        // is shown with its own reports only; all of them reach errors.
        UT_ErrorList fileErrors;
        bool ok;
        {
            PREF_Reader reader;
            reader.setFileName(file.buffer());
            UT_ErrorMgr::get()->pushErrorList(&fileErrors);
            // fileErrors is on top here, so this report is printed below under the file's name
            // like a parse error.
            if (binary)
                UT_ErrorMgr::get()->addCommonAbort<UT_COMMON_TEXT>(
                    "The file holds NUL bytes: it is not a preference text and is not read");
            // The test on the left keeps the parser from running at all on a binary file.
            ok = !binary && FRD_Reader::readSection(stream, nullptr, &reader, nullptr);
            if (!ok)
            {
                OSprintf("Error loading file '%s':\n", file.buffer());
                UT_ErrorMgr::get()->reportErrors();
                OSprintf("\n");
            }
            UT_ErrorMgr::get()->popErrorList();
        }
        plain.close();
        layered.close();
        // Tested apart from ok: a file that loaded but left warnings is passed on too.
        if (errors && fileErrors.getNumErrors() > 0)
        {
            // The reports of a file are headed by its name: line and column
            // alone do not say which of the files they are in.
            UT_ErrorMgr::get()->pushErrorList(errors);
            const std::string heading = std::string("In '") + file.buffer() + "':";
            UT_ErrorMgr::get()->addCommonMessage<UT_COMMON_TEXT>(heading.c_str());
            UT_ErrorMgr::get()->popErrorList();
            errors->append(fileErrors);
        }
    }
    return true;
}

int
MCP::run()
{
    // A program that did not start, or has no queue, returns 0 at once.
    if (!myStarted)
        return 0;
    MSG_Queue *queue = MSG_Queue::get();
    return queue ? queue->run() : 0;
}

void
MCP::setProgram(MCP *program)
{
    // An earlier program is not deleted here, just replaced.
    theProgram = program;
}

MCP *
MCP::getProgram()
{
    return theProgram;
}

void
MCP::deleteProgram()
{
    delete theProgram;
    // Reset so that a second call deletes null, which does nothing.
    theProgram = nullptr;
}

bool
MCP::loadPlugins(UT_ErrorList &errors)
{
    PI_PathCache::FileList files;
    // Uses the error manager, path cache and plugin manager without null tests, so all three must
    // be running. Reports from both the search and the initialisation land in errors.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    PI_PathCache::get()->findPlugins(files);
    bool ok = PI_PluginMgr::get()->initialize(files);
    UT_ErrorMgr::get()->popErrorList();
    return ok;
}
