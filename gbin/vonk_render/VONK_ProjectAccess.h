#ifndef VONK_ProjectAccess_h
#define VONK_ProjectAccess_h

#include "MSG_Address.h"
#include "UT_CharString.h"

// What the batch renderer needs of the project layer: the project manager's
// start and stop, a new project loaded from a file, the project's listeners
// and its render manager, and the output nodes that jobs name. The renderer
// reaches projects only through this interface, so that its start chain,
// options and status lines do not depend on how projects are kept.
//
// Every call runs on the main thread. Failures report their reasons to the
// calling thread's current error list.
class VONK_ProjectAccess
{
public:
    virtual ~VONK_ProjectAccess();

    // The access the program uses.
    static VONK_ProjectAccess *create();

    // The project manager, whose projects have a top network of that node
    // type; stop tolerates a manager that never started.
    virtual bool startManager(const char *networkType) = 0;
    virtual void stopManager() = 0;

    // A new empty project: "project1", or the next name of the sequence
    // that no loaded project uses. False when none can be made.
    virtual bool newProject(UT_CharString &name) = 0;
    // Reads the file into the named project through the named file
    // manager. False, with the loader's errors, when it cannot.
    virtual bool loadProject(const char *project, const char *fileName,
                             const char *fileManager) = 0;
    // True when a loaded project has the name.
    virtual bool findProject(const char *project) = 0;
    // Makes the address receive the project's notifications; false when no
    // loaded project has the name.
    virtual bool addListener(const char *project, const MSG_Address &listener) = 0;
    // The address to which the project's render jobs go; false when the
    // project has no render manager.
    virtual bool getRenderManager(const char *project, MSG_Address &address) = 0;
    // How the render manager submits its frames (1 plain, 256 tiled).
    virtual void setRunMode(const char *project, int mode) = 0;
    // The address of the image output node of that name in the project's
    // top network; false, reported, when there is no node of the name or it
    // is not an image output node.
    virtual bool findOutput(const char *project, const char *name, MSG_Address &address) = 0;
};

#endif
