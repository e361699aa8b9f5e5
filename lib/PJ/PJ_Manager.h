#ifndef PJ_Manager_h
#define PJ_Manager_h

#include "MSG_NamedInterface.h"
#include "UT_CharString.h"

#include <map>
#include <string>

class PJ_Action;
class PJ_ActionFile;
class PJ_Query;
template <class Owner>
class MSG_Handlers;

class FRD_WindowReader;
class UT_ErrorList;
class MSG_Message;
class OS_Stream;
class PJ_Project;

// The one owner of the open projects, reached by the name "projects": it
// names and creates projects, reads project files into them, saves and
// closes them. A path below "projects" names a project, then its top
// network (which carries the project's name), then nodes.
class PJ_Manager
{
public:
    // Registers the "PJ" errors, the project message types, the project
    // hot keys and the file group node types, then makes the manager whose
    // projects' top networks are of the given type. False at the first
    // step that fails.
    static bool start(const char *networkType);
    static void stop();
    static PJ_Manager *get() { return theManager; }

    ~PJ_Manager();
    PJ_Manager(const PJ_Manager &) = delete;
    PJ_Manager &operator=(const PJ_Manager &) = delete;

    // A new empty project named "project1", or the next free name after it;
    // the name comes back in name. False when its top network could not be
    // made.
    bool newProject(UT_CharString &name, const char *filePath);
    PJ_Project *findProject(const char *name) const;
    bool closeProject(const char *name);

    // Reads a project file into an existing project, through the named
    // file manager ("cvonk" files through bzip2). An untitled load leaves
    // the project without a file path; an ordinary load of a current file
    // leaves it unchanged. False when the file cannot be opened or read.
    bool loadProject(const char *name, const char *path, const char *fileManager,
                     FRD_WindowReader *windows, bool *converted, bool untitled);
    // True when every report of a load is the manager's own refusal of the
    // file (no project text, a file that includes itself, damaged
    // compressed data): each begins with the file's name, so that it stands
    // alone without the heading that names the file above the reader's.
    static bool reportsNameTheFile(const UT_ErrorList &reports);
    // Reads a foreign file through a file-import plug-in.
    bool importProject(const char *name, const char *path, const char *fileManager,
                       FRD_WindowReader *windows);
    // Adds the nodes and preferences of a file to an existing project,
    // as changes.
    bool mergeFile(const char *name, const char *path, const char *fileManager);
    // Write the project; on success it no longer counts as changed. False
    // when there is no such project or the write failed.
    bool saveProject(const char *name, const char *path);
    bool saveProjectToStream(const char *name, const char *path, OS_Stream *stream);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    const UT_CharString &getNetworkType() const { return myNetworkType; }
    int getNumProjects() const { return int(myProjects.size()); }

    // The interface's owner operations.
    MSG_Message *handleMessage(MSG_Message *msg);
    bool getName(UT_CharString &out) const;
    bool findChild(const MSG_WordList &path, MSG_Address &out);

private:
    explicit PJ_Manager(const char *networkType);

    static PJ_Manager *theManager;

    MSG_NamedInterface<PJ_Manager> myInterface;
    std::map<std::string, PJ_Project *> myProjects;
    UT_CharString myNetworkType;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<PJ_Manager> theHandlers;
    void onClose(const PJ_Action &action);
    void onSave(const PJ_ActionFile &action);
    void onOtherAction(const PJ_Action &action);
    MSG_Message *onNew(const PJ_Query &query);
    MSG_Message *onOtherQuery(const PJ_Query &query);
};

#endif
