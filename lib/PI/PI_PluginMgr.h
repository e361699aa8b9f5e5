#ifndef PI_PluginMgr_h
#define PI_PluginMgr_h

#include "PI_Table.h"
#include "UT_CharString.h"
#include "vonk_plugin.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class PI_CurveIO;
class PI_CurveIDList;
class PI_EvalContext;
class PI_EvalIm;
class PI_EvalOp;
class PI_ImageReader;
class PI_Importer;
class PI_ImporterContext;
class PI_Metadata;
class PI_OpenFile;
class PI_Plugin;
class PI_PluginCurveIO;
class PI_PluginDevice;
class PI_PluginExpression;
class PI_PluginFileImporter;
class PI_PluginFM;
class PI_PluginImageOp;
class PI_PluginImageReader;
class UT_ErrorList;
class PI_PluginLUT;
class PI_PluginNode;
class PI_PluginOverlay;
class PI_PluginSO;
class PI_PluginScript;
class PI_RenderContext;
class PI_ToolbarInfo;
class PRM_DeclList;

// The process-wide registry of everything plug-ins offer: one table of
// registration records per kind, the loaded plug-in libraries, the host
// function table handed to them, and the state that host functions consult
// while the host calls a plug-in (per-thread context stacks, the
// declaration scope of a registering plug-in, and the current plug-in,
// toolbar list, render context and importer context).
//
// Each program starts it with the kinds it accepts; a record of another
// kind is accepted and thrown away, so one plug-in file serves every
// program. The context stacks are kept per thread, without a lock; the
// rest is used by the thread that registers plug-ins.
class PI_PluginMgr
{
public:
    // The kinds and their bits in the kinds mask.
    enum : uint32_t
    {
        DEVICE = 0x0001,
        FILEMANAGER = 0x0002,
        IMAGEREADER = 0x0004,
        IMAGEOP = 0x0010,
        LUT = 0x0020,
        NODE = 0x0040,
        OVERLAY = 0x0100,
        FILEIMPORT = 0x0200,
        CURVEIO = 0x0400,
        EXPRESSION = 0x1000,
        SCRIPT_OPTION = 0x2000
    };

    // Full paths of plug-in files, in the order they are loaded.
    typedef std::vector<UT_CharString> FileList;
    // A group opened by a registering plug-in: its label and flags.
    struct Group
    {
        UT_CharString label;
        int flags = 0;
    };

    // Registers the "PI" errors, switches the tracking of plug-in
    // allocations on, creates the manager and loads the files.
    static bool start(uint32_t kinds, const FileList &files);
    // Destroys the manager (every record, then every library), then prints
    // the plug-in allocations still outstanding.
    static void stop();
    // Null before start and after stop.
    static PI_PluginMgr *get();

    explicit PI_PluginMgr(uint32_t kinds);
    ~PI_PluginMgr();

    PI_PluginMgr(const PI_PluginMgr &) = delete;
    PI_PluginMgr &operator=(const PI_PluginMgr &) = delete;

    // Loads each file in order; one bad file does not stop the others.
    bool initialize(const FileList &files);
    // The libraries kept loaded, in load order.
    int countLibraries() const { return int(myLibraries.size()); }
    PI_PluginSO *getLibrary(int index) const;
    // While a library's entry points run, records are linked to it.
    PI_PluginSO *getLoadingLibrary() const { return myLoadingLibrary; }
    // While a library's clean-up entry runs, unregistering by name leaves
    // the records of other libraries alone: the clean-up of a second copy
    // of a plug-in, refused because the first copy holds its names, must
    // not remove the first copy's records. Null outside a clean-up.
    void setCleaningLibrary(PI_PluginSO *library) { myCleaningLibrary = library; }
    PI_PluginSO *getCleaningLibrary() const { return myCleaningLibrary; }

    // Registration: takes the record over; true when it was registered or
    // thrown away because this program does not accept its kind.
    bool addDevice(PI_PluginDevice *record);
    bool addFileManager(PI_PluginFM *record);
    bool addImageReader(PI_PluginImageReader *record);
    bool addImageOp(PI_PluginImageOp *record);
    bool addNode(PI_PluginNode *record);
    bool addOverlay(PI_PluginOverlay *record);
    bool addLUT(PI_PluginLUT *record);
    bool addExpression(PI_PluginExpression *record);
    bool addFileImporter(PI_PluginFileImporter *record);
    bool addCurveIO(PI_PluginCurveIO *record);
    bool addScriptOption(PI_PluginScript *record);

    // Shuts the record of that name down and destroys it.
    void removeDevice(const char *name);
    void removeFileManager(const char *name);
    void removeImageReader(const char *name);
    void removeImageOp(const char *name);
    void removeNode(const char *name);
    void removeOverlay(const char *name);
    void removeLUT(const char *name);
    void removeExpression(const char *name);
    void removeFileImporter(const char *name);
    void removeCurveIO(const char *name);
    void removeScriptOption(const char *name);
    // Removes every record linked to the library, without messages.
    void removeLibraryRecords(PI_PluginSO *library);

    // Look-ups by exact name; null without a match.
    PI_PluginDevice *findDevice(const char *name) const;
    PI_PluginFM *findFileManager(const char *name) const;
    PI_PluginImageReader *findImageReader(const char *name) const;
    PI_PluginImageOp *findImageOp(const char *name) const;
    PI_PluginNode *findNode(const char *name) const;
    PI_PluginOverlay *findOverlay(const char *name) const;
    PI_PluginLUT *findLUT(const char *name) const;
    PI_PluginExpression *findExpression(const char *name) const;
    PI_PluginFileImporter *findFileImporter(const char *name) const;
    PI_PluginCurveIO *findCurveIO(const char *name) const;
    PI_PluginScript *findScriptOption(const char *name) const;
    PI_PluginNode *findNodeByLabel(const char *label) const;
    // The built-ins "filesystem" and "filemanager".
    PI_PluginDevice *getDefaultDevice() const;
    PI_PluginFM *getDefaultFileManager() const;
    // A record of any kind; the kinds are searched in a fixed order.
    PI_Plugin *findPlugin(const char *name) const;

    // By position, in table order.
    int countImageReaders() const;
    PI_PluginImageReader *getImageReader(int index) const;
    int countCurveIO() const;
    PI_PluginCurveIO *getCurveIO(int index) const;
    int countFileImporters() const;
    PI_PluginFileImporter *getFileImporter(int index) const;

    // The first record after `after` (from the start when null) whose
    // extensions hold ext ignoring case; null when `after` is not listed.
    PI_PluginImageReader *findImageReaderByExtension(const char *ext,
                                                     const PI_PluginImageReader *after) const;
    PI_PluginCurveIO *findCurveIOByExtension(const char *ext,
                                             const PI_PluginCurveIO *after) const;
    PI_PluginFileImporter *findFileImporterByExtension(const char *ext,
                                                       const PI_PluginFileImporter *after) const;

    // Choosing the plug-in for a file: candidates are tried in a fixed order
    // (the format the file's metadata names, the one the caller names, those
    // listing the file's extension, then all of the kind) until one accepts
    // the file. Errors of rejected candidates are dropped. The handle is the
    // caller's; a named plug-in that does not exist gives a handle without
    // one (after the handle's message), and no other is tried, except for
    // image readers below.
    //
    // An image reader opened for reading; info receives what it reports. A
    // named reader that does not exist prints the handle's message and the
    // others are tried as if none had been named. When none opens and
    // refusals is given, it receives what the rejected candidates reported
    // (a reader that knew the file saying why it would not read it); the
    // caller's own error list stays as it was either way.
    PI_ImageReader *openImageReader(PI_Metadata *file, PI_Metadata *info,
                                    const char *fileManager, const char *reader,
                                    UT_ErrorList *refusals = nullptr);
    // A curve plug-in opened for import; ids receives the file's curves.
    PI_CurveIO *openCurveIO(PI_Metadata *file, PI_CurveIDList *ids, const char *fileManager,
                            const char *plugin);
    // A file importer whose test accepts the open file (each test starts
    // at the beginning of the file).
    PI_Importer *openFileImporter(void *value, PI_OpenFile *file, const char *extension,
                                  const char *importer);

    // Each empties the list and fills it with (name, label) pairs sorted by
    // name, then label.
    void getTableEntries(PI_Table::EntryList &list) const; // image readers
    void getDeviceEntries(PI_Table::EntryList &list) const;
    void getFileManagerEntries(PI_Table::EntryList &list) const;
    void getImageOpEntries(PI_Table::EntryList &list) const;
    void getNodeEntries(PI_Table::EntryList &list) const;
    void getOverlayEntries(PI_Table::EntryList &list) const;
    void getLUTEntries(PI_Table::EntryList &list) const;
    void getExpressionEntries(PI_Table::EntryList &list) const;
    void getFileImporterEntries(PI_Table::EntryList &list) const;
    void getCurveIOEntries(PI_Table::EntryList &list) const;
    void getScriptOptionEntries(PI_Table::EntryList &list) const;
    // The image reader table itself, null before the first reader.
    PI_Table *getImageReaderTable() const;

    const CPI_HostFunctions &getHostFunctions() const { return myHostFunctions; }
    uint32_t getKinds() const { return myKinds; }
    bool hasKinds(uint32_t mask) const { return (myKinds & mask) != 0; }

    // The current project's name; reading an empty one raises the plug-in
    // error "Current Project Name is unavailable".
    void setProjectName(const char *name);
    const char *getProjectName();
    // Handlers are kept with the plug-in whose initialisation registers
    // them and called, in order, whenever a project is made.
    void addNewProjectHandler(CPI_NewProjectFunc handler);
    void callNewProjectHandlers(const char *name);
    void removeNewProjectHandlers(const PI_Plugin *record);
    // "node1", "node2" ... across the whole run.
    void makeUniqueNodeName(UT_CharString &out);

    // Context stacks of the calling thread (each thread has its own, which
    // end with the thread and start empty under each new manager). A pop on
    // an empty stack does nothing; a top of an empty stack is null.
    void pushContext(PI_EvalContext *context);
    void popContext();
    PI_EvalContext *getContext();
    void pushOpContext(PI_EvalOp *context);
    void popOpContext();
    PI_EvalOp *getOpContext();
    void pushImContext(PI_EvalIm *context);
    void popImContext();
    PI_EvalIm *getImContext();

    // Where declaration host functions put what a registering plug-in
    // declares: full names are the prefix followed by the plug-in's name.
    void setDeclPrefix(const UT_CharString &prefix) { myDeclPrefix = prefix; }
    UT_CharString getDeclPrefix() const { return myDeclPrefix; }
    // The stack does not own the lists.
    void pushDeclList(PRM_DeclList *list) { myDeclLists.push_back(list); }
    PRM_DeclList *getDeclList() const
    {
        return myDeclLists.empty() ? nullptr : myDeclLists.back();
    }
    void popDeclList()
    {
        if (!myDeclLists.empty())
            myDeclLists.pop_back();
    }
    int getDeclListDepth() const { return int(myDeclLists.size()); }
    // Runs the function with a new empty list on the stack and hands that
    // list to the caller, who owns it; the stack is as it was afterwards.
    PRM_DeclList *declareInto(CPI_DeclareFunc function);
    void pushGroup(const char *label, int flags);
    void popGroup();
    // An empty label and 0 with no open group.
    const Group &getGroup() const;

    // The node or overlay record whose initialisation runs.
    void setCurrentPlugin(PI_Plugin *record) { myCurrentPlugin = record; }
    PI_Plugin *getCurrentPlugin() const { return myCurrentPlugin; }
    // The toolbar list of the overlay whose initialisation runs.
    void setToolbarList(std::vector<PI_ToolbarInfo *> *list) { myToolbarList = list; }
    void clearToolbarList() { myToolbarList = nullptr; }
    // Appends a toolbar (declarations copied) to the current toolbar list.
    void addToolbar(const char *name, const char *label, int placement, bool firstOption,
                    bool secondOption, const PRM_DeclList *declarations);
    void setRenderContext(PI_RenderContext *context) { myRenderContext = context; }
    PI_RenderContext *getRenderContext() const { return myRenderContext; }
    void clearRenderContext() { myRenderContext = nullptr; }
    void setImporterContext(PI_ImporterContext *context) { myImporterContext = context; }
    PI_ImporterContext *getImporterContext() const { return myImporterContext; }
    void clearImporterContext() { myImporterContext = nullptr; }

private:
    enum Index
    {
        I_DEVICE,
        I_FILEMANAGER,
        I_IMAGEREADER,
        I_IMAGEOP,
        I_NODE,
        I_OVERLAY,
        I_LUT,
        I_EXPRESSION,
        I_FILEIMPORT,
        I_CURVEIO,
        I_SCRIPT_OPTION,
        I_COUNT
    };

    bool addRecord(Index index, PI_Plugin *record);
    bool initializeRecord(Index index, PI_Plugin *record);
    bool runDeclaringInit(PI_Plugin *record, PRM_DeclList *list, bool reading, bool checked);
    void removeRecord(Index index, const char *name);
    PI_Plugin *find(Index index, const char *name) const;
    void getEntries(Index index, PI_Table::EntryList &list) const;
    PI_Plugin *findByExtension(Index index, const char *ext, const PI_Plugin *after) const;

    uint32_t myKinds;
    uint64_t myGeneration;
    UT_CharString myProjectName;
    CPI_HostFunctions myHostFunctions;
    PI_Table *myTables[I_COUNT] = {};
    PI_PluginSO *myLoadingLibrary = nullptr;
    PI_PluginSO *myCleaningLibrary = nullptr;
    std::vector<PI_PluginSO *> myLibraries;

    UT_CharString myDeclPrefix;
    std::vector<PRM_DeclList *> myDeclLists;
    std::vector<Group> myGroups;
    std::vector<PI_ToolbarInfo *> *myToolbarList = nullptr;
    PI_Plugin *myCurrentPlugin = nullptr;
    std::vector<std::pair<PI_Plugin *, CPI_NewProjectFunc>> myNewProjectHandlers;
    PI_RenderContext *myRenderContext = nullptr;
    PI_ImporterContext *myImporterContext = nullptr;

    int myUniqueNameCounter = 0;
};

#endif
