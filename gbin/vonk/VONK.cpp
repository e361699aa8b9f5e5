/*
 * Starts the services in order, turns the script commands of the command line into a project file,
 * and hands over to one of the programs vonk_render, vonk_retime or vonk_gui. The order of calls
 * is create, start, run, stop, destroy. run collects errors and calls execute, which has the
 * project written, picks the program and removes a temporary project afterwards. Each script
 * command takes the node handed out before it as its input, so the commands form a chain in
 * command-line order.
 */
#include "VONK.h"

#include "MCP.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "OS_Process.h"
#include "OS_Signal.h"
#include "OS_Tag.h"
#include "PI_BuiltIns.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_OpenFile.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PI_ScriptOption.h"
#include "PREF_Manager.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FileHeader.h"
#include "UT_PopupHelpMgr.h"
#include "UT_String.h"
#include "VONK_BuiltIns.h"
#include "VONK_OptList.h"

#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
VONK *theProgram = nullptr;

const char *const theFlipbookWindows =
    "%% Windows\n\nmainwindow1 = mainwindow()\n"
    "{\n  mainmenu1 = mainmenu( top, 0 );\n"
    "  imageviewer1 = imageviewer\n  {\n"
    "    main1 = main( top, 0 );\n"
    "    flipbook1 = flipbook( bottom, 0 );\n"
    "    tools1 = tools( right, 175, 0, shutter );\n"
    "  }\n}\n\n";

// A short write counts as a failure, so the callers need only one test.
bool
writeWhole(PI_OpenFile *file, const char *text)
{
    int64_t length = int64_t(strlen(text));
    return fpiWrite(file, text, length) == length;
}

void
printErrors(const char *title, const UT_ErrorList &errors)
{
    UT_CharString messages;
    errors.getMessages(messages);
    OSprintf("%s", title);
    OSprintf("%s\n", messages.buffer() ? messages.buffer() : "");
}
} // namespace

// The process id serves as the tag unless scanTag finds another one; start uses it for the
// temporary directory and buildProgramArgs passes it to the started program.
VONK::VONK()
    : myTag(uint64_t(OSgetProcessId()))
{
}

VONK::~VONK() = default;

VONK *
VONK::create()
{
    // There is one program object at a time: a second call replaces the first, and pointers
    // obtained from get() before it become invalid. If the allocation fails, null is returned and
    // get() gives null too.
    delete theProgram;
    theProgram = new (std::nothrow) VONK;
    return theProgram;
}

VONK *
VONK::get()
{
    return theProgram;
}

void
VONK::destroy()
{
    delete theProgram;
    theProgram = nullptr;
}

//---------------------------------------------------------------------------
// Start, run and stop.

bool
VONK::start(int argc, char *argv[])
{
    // Shared by two phases: preference problems are printed and the list is then cleared, so that
    // they do not show up again under the plug-in heading.
    UT_ErrorList errors;
#define VONK_STEP(call, text)                                                                     \
    if (!(call))                                                                                   \
    {                                                                                              \
        OSprintf("Couldn't start %s\n", text);                                                     \
        return false;                                                                              \
    }
    VONK_STEP(UT_ErrorMgr::start(), "UT_ErrorMgr::start()");
    VONK_STEP(OS_Signal::start(), "OS_Signal::start()");
    // A project past the file-size limit is a failed write, told with its
    // file, not a front end killed with its temporaries left.
    OS_Signal::ignoreFileSizeSignal(true);
    VONK_STEP(OS_Env::start(), "OS_Env::start()");
    // argc is tested first because argv[0] may be null when there are no arguments.
    VONK_STEP(argc > 0 && OS_Directory::start(argv[0]), "OS_Directory::start( argv[0] )");
    VONK_STEP(UT_PopupHelpMgr::start(), "UT_PopupHelpMgr::start()");
    VONK_STEP(PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                      PI_PluginMgr::IMAGEREADER | PI_PluginMgr::SCRIPT_OPTION,
                                  PI_PluginMgr::FileList()),
              "PI_PluginMgr::start( Uint32( PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER | "
              "PI_PluginMgr::IMAGEREADER | PI_PluginMgr::SCRIPT_OPTION ), "
              "PI_PathCache::FileList() )");
    VONK_STEP(PI_BuiltIns::start(), "PI_BuiltIns::start()");
    VONK_STEP(VONK_BuiltIns::start(), "VONK_BuiltIns::start()");
    VONK_STEP(MSG_Name::start(), "MSG_Name::start()");
    VONK_STEP(MSG_Queue::start(), "MSG_Queue::start()");
    VONK_STEP(PREF_Manager::start(), "PREF_Manager::start()");
    VONK_STEP(PI_PathCache::start(), "PI_PathCache::start()");

    VONK_STEP(loadPreferences(errors), "loadPreferences( prefErrList )");
    if (errors.getNumErrors() > 0)
        printErrors("Error Loading Preferences:\n", errors);

    // The tag has to be settled before the temporary directory is made, since the directory is
    // started with it.
    if (!scanTag(argc, argv))
        return false;
    // The temporary directory tells its own failure, naming the folders.
    if (!PI_PathCache::startTempDirectory(myTag, "VONK"))
        return false;

    errors.clear();
    bool loaded = MCP::loadPlugins(errors);
    if (!loaded)
        OSprintf("Couldn't start PI_PluginMgr::get()->initialize( pluginSOList )\n");
    // Printed before the result is acted on, so the messages appear both when loading failed and
    // when it succeeded with some plug-ins in trouble.
    if (errors.getNumErrors() > 0)
        printErrors("Error Loading Plugins:\n", errors);
    if (!loaded)
        return false;

    VONK_STEP(VONK_OptList::start(), "VONK_OptList::start()");
#undef VONK_STEP
    return parseOptions(argc, argv);
}

bool
VONK::loadPreferences(UT_ErrorList &errors)
{
    // The program base reads the "*.pref" files of the preference search
    // path through the file layer.
    MCP loader(false);
    return loader.loadPreferences(&errors);
}

bool
VONK::run()
{
    UT_ErrorList errors;
    // The list is a local variable, so it must be popped before this method returns; otherwise the
    // error manager would keep a pointer to a dead object. Keep to the single exit at the end.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    bool ok = true;
    myFailureSaid = false;
    if (myHelp)
        usage();
    else
        ok = execute();
    // Collected errors are reported even when the result is good. "Unknown error" is left for a
    // failure that neither added an error nor set myFailureSaid after printing its own message.
    if (errors.getNumErrors() > 0)
    {
        UT_ErrorMgr::get()->reportErrors();
        OSprintf("\n");
    }
    else if (!ok && !myFailureSaid)
        OSprintf("Unknown error\n");
    UT_ErrorMgr::get()->popErrorList();
    return ok;
}

void
VONK::clearCommandLine()
{
    myFixedOpts.clear();
    myScriptOpts.clear();
    myFileLists.clear();
    mySeqLists.clear();
}

// Goes roughly backwards through start: the option list and the command line go first, and the
// error manager goes last because it was the first one up.
void
VONK::stop()
{
    clearCommandLine();
    VONK_OptList::stop();
    OS_Tag::stop();
    PI_PathCache::stop();
    PREF_Manager::stop();
    MSG_Name::stop();
    MSG_Queue::stop();
    VONK_BuiltIns::stop();
    PI_BuiltIns::stop();
    PI_PluginMgr::stop();
    UT_PopupHelpMgr::stop();
    OS_Directory::stop();
    OS_Env::stop();
    OS_Signal::ignoreFileSizeSignal(false);
    OS_Signal::stop();
    UT_ErrorMgr::stop();
}

//---------------------------------------------------------------------------
// The project file and the hand-over.

bool
VONK::execute()
{
    bool ok = true;
    bool temporary = false;
    bool hasOutput = false;
    myExitStatus = 0;

    if (myFile)
    {
        // Has to be read before writeProjectFile runs, because that fills in myProjectFile for a
        // temporary project and the name would no longer be empty.
        temporary = myProjectFile.isEmpty();
        if (!writeProjectFile(hasOutput, temporary))
        {
            OSprintf("Error creating vonk file from script options:\n");
            ok = false;
        }
    }

    if (ok)
    {
        // Without a program to start, tried stays false.
        bool tried = true, started = false;
        // A project the user named is only written, unless rendering or the interface was asked
        // for as well. With tried set to false, the missing start below is not taken for an error.
        if (myFile && !temporary && !myGui)
        {
            if (myRender)
                started = runProgram("vonk_render");
            else
            {
                OSprintf("Creating vonk file %s\n", myProjectFile.buffer());
                tried = false;
            }
        }
        else if (myRender)
            started = runProgram("vonk_render");
        else if (!hasOutput || myGui)
        {
            if (myRetime && myRetimeFile.isEmpty())
            {
                OSprintf("Cannot run vonk --retime without a .retime file\n");
                ok = tried = false;
                myFailureSaid = true;
            }
            else if (myRetime)
                started = runProgram("vonk_retime");
            else
            {
                // Must be added before runProgram, which builds the argument list from
                // myFixedOpts.
                if (temporary)
                    myFixedOpts.emplace_back("untitled", 0, true);
                started = runProgram("vonk_gui");
            }
        }
        else if (!myRetime)
            started = runProgram("vonk_render");
        else if (!myRetimeFile.isEmpty())
            started = runProgram("vonk_retime");
        else
        {
            OSprintf("Cannot run vonk --retime without a .retime file\n");
            ok = tried = false;
            myFailureSaid = true;
        }
        if (tried && !started)
        {
            OSprintf("Error running vonk:\n");
            ok = false;
        }
    }

    // Runs after the program has returned, and also when writing failed halfway. Clearing the name
    // makes a later call see an unnamed project again, not the path of a deleted file.
    if (temporary && !myProjectFile.isEmpty())
    {
        unlink(myProjectFile.buffer());
        myProjectFile = "";
    }
    return ok;
}

// hasOutput is only ever set to true here, so the caller must start it as false. On failure a
// named project is removed by this method, while a temporary one is left to execute, which unlinks
// it through myProjectFile.
bool
VONK::writeProjectFile(bool &hasOutput, bool temporary)
{
    // The file gets its name first, so that it is never one that exists:
    // the temporary project a new private file of the tag directory, a
    // named project a new empty file made exclusively (any existing file or
    // link of the name, even one that appeared after the command line was
    // read, is refused). It is then written through the file layer, whose
    // device writes a whole-file save beside the target and puts it in
    // place on close.
    if (temporary)
    {
        UT_CharString path;
        OS_Tag *tag = OS_Tag::get();
        int fd = tag ? tag->openTempFile("tmp", "vonk", path) : -1;
        if (fd < 0)
        {
            UT_ErrorMgr::get()->addSystemError("%s", tag ? tag->getPath() : "");
            return false;
        }
        ::close(fd);
        myProjectFile = path;
    }
    else
    {
        int fd = myProjectFile.isEmpty()
                     ? -1
                     : ::open(myProjectFile.buffer(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                fpiError("Trying to create an already existing vonk file");
            else
                UT_ErrorMgr::get()->addSystemError("%s", myProjectFile.buffer());
            return false;
        }
        ::close(fd);
    }

    PI_OpenFile *file = nullptr;
    PI_Metadata *record = nullptr;
    {
        PI_FileMgr manager("filemanager");
        record = manager.getMetadata(myProjectFile.buffer(), 0.0f);
    }
    if (record)
    {
        fpiSetWrite(record, 1);
        fpiSetTrunc(record, 1);
        file = fpiOpen(record);
    }
    if (!file)
    {
        if (record)
            fpiDeleteMetadata(record);
        // The empty file made above is the front end's own.
        if (!temporary)
            unlink(myProjectFile.buffer());
        return false;
    }

    UT_CharString header;
    UTmakeFileHeader("Vonk", header);
    bool ok = writeWhole(file, header.buffer());

    // Holds the name of the node the next command builds on. If the first command hands out node1,
    // the second gets node1 as its input; if that one hands out node2, the third gets node2. It is
    // empty for the first command, which then gets null.
    UT_CharString previous;
    for (size_t i = 0; ok && i < myScriptOpts.size(); ++i)
    {
        const VONK_ScriptOpt &command = myScriptOpts[i];
        PI_ScriptOption option(command.getName());
        if (!option.isValid())
        {
            ok = false;
            break;
        }
        if (option.isOutput())
            hasOutput = true;
        PI_OpenFile *handle = file;
        const std::vector<const char *> &args = command.getArgs();
        UT_CharString newName;
        ok = option.run(handle, previous.isEmpty() ? nullptr : previous.buffer(),
                        unsigned(args.size()), args.data(), newName);
        // A command that hands out no name leaves the chain where it was, so the following command
        // and the final selection use the last node that was handed out.
        if (ok && !newName.isEmpty())
            previous = newName;
    }

    if (ok && !previous.isEmpty())
    {
        UT_CharString quoted;
        std::string selection = "%% Node GUI\n\nselection ";
        selection += UTquoteString(quoted, previous.buffer());
        selection += ";\n";
        ok = writeWhole(file, selection.c_str());
    }
    if (ok && myFlip)
        ok = writeWhole(file, theFlipbookWindows);

    // What the device reports while it closes (a save that could not be
    // put in place) makes the write fail.
    UT_ErrorList reports;
    // A separate list catches just the reports of the close, so that older errors in the outer
    // list cannot make a good close look failed.
    UT_ErrorMgr::get()->pushErrorList(&reports);
    fpiClose(file);
    UT_ErrorMgr::get()->popErrorList();
    // The record goes only after the close, since the open file was made from it.
    fpiDeleteMetadata(record);
    bool closed = reports.getSeverity() < UT_Error::ABORT;
    // Passed on to the outer list, where run prints them; reports below ABORT are shown as well
    // but do not fail the write.
    UT_ErrorMgr::get()->addErrors(reports);
    // A named project that was not written whole is taken away again: the
    // file of the name is the front end's own, made above.
    if (!(ok && closed) && !temporary)
        unlink(myProjectFile.buffer());
    return ok && closed;
}

// The order is the program path, the passed-on options with their values, --tag with its number,
// then the retime file and the project file if they are set. With tag 42 and a project a.vonk, the
// list ends in --tag 42 a.vonk.
void
VONK::buildProgramArgs(const char *path, std::vector<std::string> &args) const
{
    args.clear();
    args.emplace_back(path);
    for (const VONK_FixedOpt &option : myFixedOpts)
    {
        if (!option.isPassedOn())
            continue;
        args.push_back(std::string("--") + option.getName());
        for (const char *value : option.getArgs())
            args.emplace_back(value ? value : "");
    }
    args.emplace_back("--tag");
    args.emplace_back(UTuint64ToText(myTag));
    if (!myRetimeFile.isEmpty())
        args.emplace_back(myRetimeFile.buffer());
    if (!myProjectFile.isEmpty())
        args.emplace_back(myProjectFile.buffer());
}

// The result tells only whether the program could be started. A program that ran and ended with an
// error still gives true; its status is kept in myExitStatus.
bool
VONK::runProgram(const char *program)
{
    const char *directory = OS_Directory::getProgramDirectory();
    if (!directory || !*directory)
        return false;
    std::string path = directory;
    if (path.back() != '/')
        path += '/';
    path += program;
    // Tested beforehand so that the message can name the full path that was tried.
    if (access(path.c_str(), X_OK) != 0)
    {
        OSprintf("Cannot find the program '%s'\n", path.c_str());
        return false;
    }

    // Every value reaches the program as one argument, exactly as given:
    // no shell sees them.
    std::vector<std::string> args;
    buildProgramArgs(path.c_str(), args);
    // These pointers lead into the strings of args, so they are gathered only once that list is
    // complete, and it must not change until the program has returned. The null added at the end
    // marks where the arguments stop.
    std::vector<const char *> argv;
    for (const std::string &arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    int status = -1;
    if (!OSrunProgram(argv.data(), &status))
        return false;
    myExitStatus = status;
    return true;
}
