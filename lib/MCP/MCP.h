#ifndef MCP_h
#define MCP_h

#include "UT_CharString.h"
#include "UT_GetOpt.h"

#include <cstdint>
#include <vector>

class UT_ErrorList;

// The base of the one program object each program makes in its entry
// function. It holds what every program needs from its command line (the
// arguments, the number of processors, the temporary-directory tag, the
// usage flags), parses the options shared by all programs, prints the usage
// text, loads the user's preference files and runs the main message loop.
//
// Each program's class supplies its start chain, post-start step, work step
// and stop; the entry function follows this skeleton:
//
//     create the program object and hand it to setProgram
//     result = -1
//     if start (argc, argv) succeeds: run the further steps in order; when
//         all succeed, result = run (); undo the further steps that need it
//     stop; deleteProgram; return result
//
// A start chain begins with startBase (error manager, options, processor
// check, usage), then starts the managers one after another with
// MCP_START, which prints "Couldn't start " and the call as written when a
// start fails, and skips every start after a failure. Stop calls every
// manager's stop in reverse order; when usage was requested only the
// directory layer's stop runs.
//
// Every chain that runs the main loop starts OS_Signal early and, after the
// main queue and its timer and locked queue, MSG_SignalGenerator: caught
// hang-up, interrupt and terminate signals then wake the loop and their
// callbacks run on the main thread. Its stop comes before the main queue's.
class MCP
{
public:
    // Option codes of the shared options.
    enum
    {
        OPT_HELP = 104,
        OPT_TAG = 4098,
        OPT_PROCESSORS = 112,
        OPT_MULTIHEAD = 4099,
        OPT_DISPLAY = 100,
        // What the parser gives besides option codes.
        OPT_END = -1,
        OPT_ERROR = -2
    };

    // The options of every program: help, tag and processors.
    static const UT_GetOptEntry theBaseOptions[];
    // The interactive program's further options: multihead and display.
    static const UT_GetOptEntry theInteractiveOptions[];

    // The processors to use: all of the machine's, or one.
    explicit MCP(bool useAllProcessors);
    virtual ~MCP();

    MCP(const MCP &) = delete;
    MCP &operator=(const MCP &) = delete;

    // Handles one code the parser gave; false ends the parsing. A program's
    // class handles its own codes and passes the others here.
    virtual bool handleOption(int code);
    // Appends the option summary and the help lines; a program's class
    // calls this first, then appends its own.
    virtual void printOptionHelp(UT_CharString &synopsis, UT_CharString &details);

    // argv[0], or null before the start.
    const char *getProgramName() const;
    int getArgc() const { return myArgc; }
    char **getArgv() const { return myArgv; }

    bool isStarted() const { return myStarted; }
    bool isUsageRequested() const { return myUsageRequested; }
    // The short usage: the start prints it and fails.
    void requestUsage();
    // Prints "Usage: <program> <synopsis>" and, when detailed, the help
    // lines after an empty line.
    void usage(bool detailed);

    int getProcessors() const { return myProcessors; }
    int64_t getTag() const { return myTag; }
    const UT_CharString &getDisplay() const { return myDisplay; }
    bool isMultihead() const { return myMultihead; }

    // Reads every "*.pref" file of the preference search path into the
    // preference tree, collecting the reports in errors. A file that fails
    // to read is named and its reports printed; nothing ends the start.
    // Always true.
    bool loadPreferences(UT_ErrorList *errors);
    // Loads every "*.so" below each directory of the plug-in search path,
    // sub-directories included, collecting the reports in errors. Entries
    // of the path that are not absolute are passed over, so that nothing is
    // loaded from wherever the program happens to run. The plug-in
    // manager's answer.
    static bool loadPlugins(UT_ErrorList &errors);

    // The preference search path: directories whose "*.pref" files are
    // read (files named directly are read as they are). This and
    // findPreferenceFiles are the one place where the program base finds
    // files; once the search-path cache has started, its preference path
    // takes their place and the files are read through the file layer.
    void setPreferencePath(const std::vector<UT_CharString> &entries);
    // The full paths of the preference files, in path order; the files of a
    // directory in byte order of their names. Missing or unreadable
    // directories add nothing.
    void findPreferenceFiles(std::vector<UT_CharString> &files) const;

    // The main loop, when the start succeeded; its exit code, else 0.
    int run();

    // The program-object global: the program's create function stores its
    // object here; deleteProgram deletes it and clears the global.
    static void setProgram(MCP *program);
    static MCP *getProgram();
    static void deleteProgram();

protected:
    // The common beginning of every start chain: marks the program started,
    // keeps the arguments, starts the error manager, parses the options
    // (with myReportOptionErrors, a bad option's report from the parser is
    // printed before the usage),
    // checks the processor count and prints the usage when it was asked
    // for. False when the chain must end (usage, a failed start).
    bool startBase(int argc, char *argv[]);
    // The common end of every stop: the services every start chain begins
    // with, in reverse order (the search-path cache, the preferences, the
    // commands, the main queue with its signal generator, locked queue and
    // timer, the message names, the plug-in manager, the dependency and
    // pop-up help managers), then the directory layer, the tag, the
    // environment, the signal layer and the error manager. When the usage
    // was asked for, only the directory layer and the error manager.
    void stopBase();
    // Adds the interactive program's options and their help lines.
    void addInteractiveOptions();
    // Ends the chain after a failed start.
    void startFailed(const char *call);

    UT_GetOpt myOptions;
    bool myStarted = false;
    char **myArgv = nullptr;
    int myArgc = 0;
    bool myUsageRequested = false;
    bool myDetailedUsage = false;
    int64_t myTag;
    int myProcessors;
    // The X display (interactive program only).
    UT_CharString myDisplay;
    bool myMultihead = false;
    // Whether a bad option's report from the parser is printed before the
    // usage (else the usage alone is).
    bool myReportOptionErrors = false;

private:
    void checkProcessors();

    bool myInteractive = false;
    std::vector<UT_CharString> myPreferencePath;
    // What the parser reports while startBase reads the options.
    UT_ErrorList *myOptionErrors = nullptr;
};

// One step of a start chain, inside a member of a program's class: runs the
// call unless an earlier step failed; a call that gives false prints
// "Couldn't start <call as written>" and ends the chain.
#define MCP_START(call)                                                      \
    do                                                                       \
    {                                                                        \
        if (myStarted && !(call))                                            \
            startFailed(#call);                                              \
    } while (0)

#endif
