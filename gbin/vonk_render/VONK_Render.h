#ifndef VONK_Render_h
#define VONK_Render_h

#include "VONK_Batch.h"
#include "UT_CharString.h"
#include "UT_Value.h"

#include <map>
#include <memory>
#include <string>

class UT_ErrorList;
class VONK_ProjectAccess;
class VONK_RenderStatus;

// The batch renderer: loads the project named on its command line, sets
// the project's globals given with --global, and renders every output over
// one frame range or, with --layer, the named outputs over their own
// ranges, one job after another, printing the progress.
//
// The entry makes the object with create, then: start, postStart, run, the
// main loop (when everything succeeded), deleteStatus, stop (VONK_Batch).
class VONK_Render : public VONK_Batch
{
public:
    // Codes of the renderer's own options.
    enum
    {
        OPT_START = 's',
        OPT_END = 'e',
        OPT_INCR = 'i',
        OPT_LAYER = 'L',
        OPT_GLOBAL = 'G',
        OPT_TILE = 'T',
        OPT_TERSE = 't'
    };
    static const UT_GetOptEntry theOptions[];

    // The projects are reached through the access given, which the object
    // owns; null: the program's own (VONK_ProjectAccess::create).
    explicit VONK_Render(VONK_ProjectAccess *projects = nullptr);
    ~VONK_Render() override;

    // The program object of the process (MCP's global): create makes it,
    // get returns it; true when it was made.
    static bool create();
    static VONK_Render *get();
    // Deletes the render status of the program object, if any.
    static void deleteStatus();

    // Loads the project, builds the jobs and posts the first.
    bool run();

    bool handleOption(int code) override;
    void printOptionHelp(UT_CharString &synopsis, UT_CharString &details) override;

    VONK_RenderStatus *getStatus() const { return myStatus.get(); }
    const char *getProjectFile() const { return myProjectFile.buffer(); }

    // The frame range for all outputs: empty values unless given.
    const UT_Value &getStart() const { return myStart; }
    const UT_Value &getEnd() const { return myEnd; }
    const UT_Value &getIncrement() const { return myIncrement; }

    struct LayerRange
    {
        int start = 0;
        int end = 0;
        int increment = 0;
    };
    // Ordered by plain byte comparison of the names.
    const std::map<std::string, LayerRange> &getLayers() const { return myLayers; }
    bool hasLayers() const { return myLayersGiven; }
    const std::map<std::string, std::string> &getGlobals() const { return myGlobals; }
    bool isTile() const { return myTile; }
    bool isTerse() const { return myTerse; }

protected:
    bool startProjects(const char *networkType) override;
    void stopProjects() override;

private:
    bool parseLayerValue(int &value, const char *text, const char *missing,
                         const char *unreadable);
    // Loads the project file into the project, prints what the load
    // reported and sets ok false when it failed or reported an error.
    void loadProject(const char *project, UT_ErrorList &errors, bool &ok);
    void setGlobals(const char *project);
    bool buildJobs(const char *project);

    std::unique_ptr<VONK_ProjectAccess> myProjects;
    std::unique_ptr<VONK_RenderStatus> myStatus;
    UT_CharString myProjectFile;
    UT_Value myStart;
    UT_Value myEnd;
    UT_Value myIncrement;
    std::map<std::string, LayerRange> myLayers;
    bool myLayersGiven = false;
    std::map<std::string, std::string> myGlobals;
    bool myTile = false;
    bool myTerse = false;
};

#endif
