#ifndef VONK_h
#define VONK_h

#include "UT_CharString.h"
#include "VONK_FixedOpt.h"
#include "VONK_ScriptOpt.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class UT_ErrorList;

// The command-line front end. It sorts its command line into its modes,
// options for the program it starts, script commands, a project file, a
// retime file and image names; writes a project file from the script
// commands; and starts vonk_gui, vonk_render or vonk_retime from its own
// directory on that file, waiting for it. It has no image engine and no
// message loop: a short start chain, one run step, and the stop.
class VONK
{
public:
    VONK();
    virtual ~VONK();

    VONK(const VONK &) = delete;
    VONK &operator=(const VONK &) = delete;

    // The program object of the process.
    static VONK *create();
    static VONK *get();
    static void destroy();

    // Starts the services and sorts the command line; false (with a line
    // saying why) at the first step that fails.
    bool start(int argc, char *argv[]);
    // Prints the usage in help mode, else carries out the command line.
    bool run();
    // Releases the command line and stops the services in reverse order.
    void stop();
    // The exit status of a successful run: the started program's, else 0.
    int getExitStatus() const { return myExitStatus; }

    // The steps of start and run, also used on their own by the tests.
    bool scanTag(int argc, char *argv[]);
    bool parseOptions(int argc, char *argv[]);
    bool execute();
    bool writeProjectFile(bool &hasOutput, bool temporary);
    bool runProgram(const char *program);
    // The argument vector with which runProgram starts a program of the
    // given path.
    void buildProgramArgs(const char *path, std::vector<std::string> &args) const;
    void usage() const;

    static bool isOption(const char *text);
    static bool isProjectFile(const char *text);
    static bool isRetimeFile(const char *text);

    const std::vector<VONK_FixedOpt> &getFixedOpts() const { return myFixedOpts; }
    const std::vector<VONK_ScriptOpt> &getScriptOpts() const { return myScriptOpts; }
    const char *getProjectFile() const { return myProjectFile.buffer(); }
    const char *getRetimeFile() const { return myRetimeFile.buffer(); }
    uint64_t getTag() const { return myTag; }
    bool isGui() const { return myGui; }
    bool isFlip() const { return myFlip; }
    bool isRender() const { return myRender; }
    bool isRetime() const { return myRetime; }
    bool isFile() const { return myFile; }
    bool isHelp() const { return myHelp; }
    bool isHelpFileTypes() const { return myHelpFileTypes; }

    // Sorts the image names into the default order of the file layer and
    // groups them with its default sequence search, appending one file id
    // per group: a frame-number pattern for a sequence, the name for a
    // single file. False when the search could not be made.
    static bool findSequences(const std::vector<const char *> &names,
                              std::vector<UT_CharString> &ids);

private:
    bool loadPreferences(UT_ErrorList &errors);
    void clearCommandLine();

    std::vector<VONK_FixedOpt> myFixedOpts;
    std::vector<VONK_ScriptOpt> myScriptOpts;
    bool myRender = false;
    bool myGui = false;
    bool myFlip = false;
    bool myRetime = false;
    bool myFile = false;
    bool myHelp = false;
    bool myHelpFileTypes = false;
    UT_CharString myProjectFile;
    UT_CharString myRetimeFile;
    uint64_t myTag;
    // One list of image names per run of them on the command line, and the
    // file ids of the sequences found in each non-empty one (the arguments
    // of the "read" commands point into these).
    std::deque<std::vector<const char *>> myFileLists;
    std::deque<std::vector<UT_CharString>> mySeqLists;
    int myExitStatus = 0;
    // A failure whose own line was printed (a mode message) needs no
    // "Unknown error" after it.
    bool myFailureSaid = false;
};

#endif
