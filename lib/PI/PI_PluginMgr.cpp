#include "PI_PluginMgr.h"

#include "OS_Printf.h"
#include "OS_Thread.h"
#include "PI_CurveIDList.h"
#include "PI_CurveIO.h"
#include "PI_DefaultContext.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_ImageReader.h"
#include "PI_Importer.h"
#include "PI_MemoryTracker.h"
#include "PI_Metadata.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginDevice.h"
#include "PI_PluginExpression.h"
#include "PI_PluginFM.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginImageOp.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginLUT.h"
#include "PI_PluginNode.h"
#include "PI_PluginOverlay.h"
#include "PI_PluginSO.h"
#include "PI_PluginScript.h"
#include "PI_ToolbarInfo.h"
#include "PRM_DeclList.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_QuietErrors.h"
#include "UT_String.h"
#include "XPR_Functions.h"
#include "XPR_Plugin.h"

#include <algorithm>
#include <atomic>

namespace
{
PI_PluginMgr *theManager = nullptr;

// The "PI" error table; code 0 carries texts of plug-ins and host functions.
const char *const theErrors[] = {
    "%s",
    "Attempt to access bad metadata list",
    "Attempting to find malformed name in metadata list",
    "Unknown metadata type '%d' for item '%s'",
    "Attempting to store result for '%s' in NULL pointer",
    "Sync failed in plugin '%s'",
    "GetPos failed in plugin '%s'",
    "SetPos failed in plugin '%s'",
    "Read failed in plugin '%s' because : %s",
    "Write failed in plugin '%s' because : %s ",
};

const char *const theUnbalanced = "Unbalanced group start / end pairs\n";

// Per kind, in table order: the mask bit and the messages of registration
// and removal (null: none).
struct KindInfo
{
    uint32_t bit;
    const char *duplicate;
    const char *failure;
    const char *shutdown;
};

const KindInfo theKinds[] = {
    {PI_PluginMgr::DEVICE, "Pre-existing device by that name '%s'\n",
     "Unable to initialize device plugin\n", "Shutdown of device failed\n"},
    {PI_PluginMgr::FILEMANAGER, "Pre-existing filemanager by that name '%s'\n",
     "Unable to initialize file manager\n", "Shutdown of file manager failed\n"},
    {PI_PluginMgr::IMAGEREADER, "Pre-existing image reader by that name '%s'\n", nullptr,
     "Unable to shutdown image reader\n"},
    {PI_PluginMgr::IMAGEOP, "Pre-existing image operation by that name '%s'\n",
     "Unable to initialize image operation\n", "Shutdown of image operation failed\n"},
    {PI_PluginMgr::NODE, "Pre-existing node by that name '%s'\n",
     "Unable to initialize node plugin\n", "Shutdown of node failed\n"},
    {PI_PluginMgr::OVERLAY, "Pre-existing overlay by that name '%s'\n",
     "Unable to initialize overlay\n", "Shutdown of overlay failed\n"},
    {PI_PluginMgr::LUT, "Pre-existing lut by that name '%s'\n", "Unable to initialize lut plugin\n",
     "Shutdown of LUT failed\n"},
    {PI_PluginMgr::EXPRESSION, "Pre-existing expression by that name '%s'\n",
     "Unable to initialize expression\n", "Shutdown of expression failed!\n"},
    {PI_PluginMgr::FILEIMPORT, "Pre-existing file importer plugin by that name '%s'\n",
     "Unable to initialize file importer\n", "Shutdown of file importer failed!\n"},
    {PI_PluginMgr::CURVEIO, "Pre-existing curve io plugin by that name '%s'\n",
     "Unable to initialize curve io plugin\n", "Shutdown of curve io plugin failed!\n"},
    {PI_PluginMgr::SCRIPT_OPTION, "Pre-existing script option by that name '%s'\n",
     "Unable to initialize script option!\n", "Shutdown of script option failed!\n"},
};

const PI_PluginMgr::Group theNoGroup;
} // namespace

namespace
{
// The context stacks of one thread. They belong to the thread and end with
// it, so a later thread never sees what an ended one left behind. Each
// manager has a generation of its own: stacks filled under an earlier
// manager are emptied the first time the thread uses them under a new one.
struct ThreadStacks
{
    uint64_t generation = 0;
    std::vector<PI_EvalContext *> contexts;
    std::vector<PI_EvalOp *> opContexts;
    std::vector<PI_EvalIm *> imContexts;
};

thread_local ThreadStacks theThreadStacks;
std::atomic<uint64_t> theGeneration{0};
} // namespace

//---------------------------------------------------------------------------
// Life cycle.

bool
PI_PluginMgr::start(uint32_t kinds, const FileList &files)
{
    UT_ErrorMgr::registerErrorTable("PI", theErrors, int(sizeof(theErrors) / sizeof(theErrors[0])));
    PI_MemoryTracker::get().setTracking(1);
    delete theManager;
    theManager = new PI_PluginMgr(kinds);
    // The expression registry, made after the plug-ins, takes their functions.
    XPR_Functions::setPluginLoader(&XPR_Plugin::loadAll);
    return theManager->initialize(files);
}

void
PI_PluginMgr::stop()
{
    // The manager stays reachable while it is destroyed: plug-in clean-up
    // entries that unregister by name find no table and do nothing.
    delete theManager;
    theManager = nullptr;
    PI_MemoryTracker::get().report();
}

PI_PluginMgr *
PI_PluginMgr::get()
{
    return theManager;
}

PI_PluginMgr::PI_PluginMgr(uint32_t kinds)
    : myKinds(kinds),
      myGeneration(++theGeneration),
      myHostFunctions(PIgetHostFunctions())
{
}

PI_PluginMgr::~PI_PluginMgr()
{
    static const Index destroyOrder[] = {I_DEVICE,    I_EXPRESSION, I_FILEIMPORT, I_FILEMANAGER,
                                         I_IMAGEREADER, I_IMAGEOP,  I_LUT,        I_NODE,
                                         I_OVERLAY,   I_CURVEIO,    I_SCRIPT_OPTION};
    for (Index index : destroyOrder)
    {
        PI_Table *table = myTables[index];
        myTables[index] = nullptr;
        delete table;
    }
    // Load order; each library's clean-up entry runs before it is closed.
    for (size_t i = 0; i < myLibraries.size(); ++i)
        delete myLibraries[i];
    myLibraries.clear();
}

bool
PI_PluginMgr::initialize(const FileList &files)
{
    for (const UT_CharString &path : files)
    {
        PI_PluginSO *library = new PI_PluginSO(path.buffer());
        myLoadingLibrary = library;
        if (library->load())
            myLibraries.push_back(library);
        else
        {
            // The reason goes to the caller's error list as well, so that a
            // program lists it with the other start-up errors.
            UT_ErrorMgr *errors = UT_ErrorMgr::get();
            if (*library->getFailure() && errors && errors->getErrorList())
                errors->addCommonWarning(5, library->getFailure());
            delete library;
        }
        myLoadingLibrary = nullptr;
    }
    return true;
}

PI_PluginSO *
PI_PluginMgr::getLibrary(int index) const
{
    if (index < 0 || index >= countLibraries())
        return nullptr;
    return myLibraries[size_t(index)];
}

//---------------------------------------------------------------------------
// Registration.

bool
PI_PluginMgr::addRecord(Index index, PI_Plugin *record)
{
    if (!record)
        return false;
    const KindInfo &kind = theKinds[index];
    if (!(myKinds & kind.bit))
    {
        delete record;
        return true;
    }
    if (!myTables[index])
        myTables[index] = new PI_Table;
    PI_Table *table = myTables[index];
    const char *name = record->getName();
    if (table->find(name ? name : ""))
    {
        OSprintf(kind.duplicate, name ? name : "");
        delete record;
        return false;
    }

    record->setLibrary(myLoadingLibrary);
    if (initializeRecord(index, record))
    {
        table->add(record);
        return true;
    }
    if (kind.failure)
        OSprintf("%s", kind.failure);
    removeNewProjectHandlers(record);
    delete record;
    return false;
}

bool
PI_PluginMgr::runDeclaringInit(PI_Plugin *record, PRM_DeclList *list, bool reading, bool checked)
{
    // Whatever the plug-in leaves on the stack is dropped again, so that no
    // list of a refused record stays reachable through it.
    size_t depth = myDeclLists.size();
    pushDeclList(list);
    bool ok = record->initialize(reading);
    if (checked && (myDeclLists.size() != depth + 1 || myDeclLists.back() != list))
    {
        OSprintf("%s", theUnbalanced);
        ok = false;
    }
    if (myDeclLists.size() > depth)
        myDeclLists.resize(depth);
    return ok;
}

bool
PI_PluginMgr::initializeRecord(Index index, PI_Plugin *record)
{
    UT_CharString name(record->getName() ? record->getName() : "");
    UT_CharString prefix;
    switch (index)
    {
    case I_NODE:
        prefix = name;
        prefix.append('.');
        setDeclPrefix(prefix);
        return runDeclaringInit(record, &static_cast<PI_PluginNode *>(record)->getDeclarations(),
                                true, true);
    case I_LUT:
        prefix = name;
        prefix.append('.');
        setDeclPrefix(prefix);
        return runDeclaringInit(record, &static_cast<PI_PluginLUT *>(record)->getDeclarations(),
                                true, false);
    case I_OVERLAY:
        prefix = "overlay_";
        prefix.append(name);
        prefix.append('.');
        setDeclPrefix(prefix);
        return record->initialize(true);
    case I_IMAGEREADER:
    {
        auto *reader = static_cast<PI_PluginImageReader *>(record);
        prefix = "imagein.";
        prefix.append(name);
        prefix.append('.');
        setDeclPrefix(prefix);
        if (!runDeclaringInit(record, &reader->getInputDeclarations(), true, true))
            return false;
        prefix = "imageout.";
        prefix.append(name);
        prefix.append('.');
        setDeclPrefix(prefix);
        return runDeclaringInit(record, &reader->getOutputDeclarations(), false, true);
    }
    default:
        return record->initialize(true);
    }
}

bool PI_PluginMgr::addDevice(PI_PluginDevice *r) { return addRecord(I_DEVICE, r); }
bool PI_PluginMgr::addFileManager(PI_PluginFM *r) { return addRecord(I_FILEMANAGER, r); }
bool PI_PluginMgr::addImageReader(PI_PluginImageReader *r) { return addRecord(I_IMAGEREADER, r); }
bool PI_PluginMgr::addImageOp(PI_PluginImageOp *r) { return addRecord(I_IMAGEOP, r); }
bool PI_PluginMgr::addNode(PI_PluginNode *r) { return addRecord(I_NODE, r); }
bool PI_PluginMgr::addOverlay(PI_PluginOverlay *r) { return addRecord(I_OVERLAY, r); }
bool PI_PluginMgr::addLUT(PI_PluginLUT *r) { return addRecord(I_LUT, r); }
bool PI_PluginMgr::addExpression(PI_PluginExpression *r) { return addRecord(I_EXPRESSION, r); }
bool PI_PluginMgr::addFileImporter(PI_PluginFileImporter *r) { return addRecord(I_FILEIMPORT, r); }
bool PI_PluginMgr::addCurveIO(PI_PluginCurveIO *r) { return addRecord(I_CURVEIO, r); }
bool PI_PluginMgr::addScriptOption(PI_PluginScript *r) { return addRecord(I_SCRIPT_OPTION, r); }

//---------------------------------------------------------------------------
// Removal.

void
PI_PluginMgr::removeRecord(Index index, const char *name)
{
    PI_Table *table = myTables[index];
    if (!table)
        return;
    PI_Plugin *record = table->find(name);
    if (!record)
    {
        if (index == I_DEVICE)
            OSprintf("Unable to find device '%s' for removal\n", name ? name : "");
        return;
    }
    if (myCleaningLibrary && record->getLibrary() && record->getLibrary() != myCleaningLibrary)
        return;
    if (!record->shutdown())
        OSprintf("%s", theKinds[index].shutdown);
    removeNewProjectHandlers(record);
    // The shut-down may have changed the table; take the table again.
    if (myTables[index])
        myTables[index]->remove(record);
    delete record;
}

void PI_PluginMgr::removeDevice(const char *n) { removeRecord(I_DEVICE, n); }
void PI_PluginMgr::removeFileManager(const char *n) { removeRecord(I_FILEMANAGER, n); }
void PI_PluginMgr::removeImageReader(const char *n) { removeRecord(I_IMAGEREADER, n); }
void PI_PluginMgr::removeImageOp(const char *n) { removeRecord(I_IMAGEOP, n); }
void PI_PluginMgr::removeNode(const char *n) { removeRecord(I_NODE, n); }
void PI_PluginMgr::removeOverlay(const char *n) { removeRecord(I_OVERLAY, n); }
void PI_PluginMgr::removeLUT(const char *n) { removeRecord(I_LUT, n); }
void PI_PluginMgr::removeExpression(const char *n) { removeRecord(I_EXPRESSION, n); }
void PI_PluginMgr::removeFileImporter(const char *n) { removeRecord(I_FILEIMPORT, n); }
void PI_PluginMgr::removeCurveIO(const char *n) { removeRecord(I_CURVEIO, n); }
void PI_PluginMgr::removeScriptOption(const char *n) { removeRecord(I_SCRIPT_OPTION, n); }

void
PI_PluginMgr::removeLibraryRecords(PI_PluginSO *library)
{
    if (!library)
        return;
    for (PI_Table *table : myTables)
    {
        if (!table)
            continue;
        std::vector<PI_Plugin *> records = table->getRecords();
        for (auto it = records.rbegin(); it != records.rend(); ++it)
        {
            PI_Plugin *record = *it;
            if (record->getLibrary() != library)
                continue;
            record->shutdown();
            removeNewProjectHandlers(record);
            table->remove(record);
            delete record;
        }
    }
}

//---------------------------------------------------------------------------
// Look-ups.

PI_Plugin *
PI_PluginMgr::find(Index index, const char *name) const
{
    return myTables[index] ? myTables[index]->find(name) : nullptr;
}

PI_PluginDevice *
PI_PluginMgr::findDevice(const char *name) const
{
    return static_cast<PI_PluginDevice *>(find(I_DEVICE, name));
}

PI_PluginFM *
PI_PluginMgr::findFileManager(const char *name) const
{
    return static_cast<PI_PluginFM *>(find(I_FILEMANAGER, name));
}

PI_PluginImageReader *
PI_PluginMgr::findImageReader(const char *name) const
{
    return static_cast<PI_PluginImageReader *>(find(I_IMAGEREADER, name));
}

PI_PluginImageOp *
PI_PluginMgr::findImageOp(const char *name) const
{
    return static_cast<PI_PluginImageOp *>(find(I_IMAGEOP, name));
}

PI_PluginNode *
PI_PluginMgr::findNode(const char *name) const
{
    return static_cast<PI_PluginNode *>(find(I_NODE, name));
}

PI_PluginOverlay *
PI_PluginMgr::findOverlay(const char *name) const
{
    return static_cast<PI_PluginOverlay *>(find(I_OVERLAY, name));
}

PI_PluginLUT *
PI_PluginMgr::findLUT(const char *name) const
{
    return static_cast<PI_PluginLUT *>(find(I_LUT, name));
}

PI_PluginExpression *
PI_PluginMgr::findExpression(const char *name) const
{
    return static_cast<PI_PluginExpression *>(find(I_EXPRESSION, name));
}

PI_PluginFileImporter *
PI_PluginMgr::findFileImporter(const char *name) const
{
    return static_cast<PI_PluginFileImporter *>(find(I_FILEIMPORT, name));
}

PI_PluginCurveIO *
PI_PluginMgr::findCurveIO(const char *name) const
{
    return static_cast<PI_PluginCurveIO *>(find(I_CURVEIO, name));
}

PI_PluginScript *
PI_PluginMgr::findScriptOption(const char *name) const
{
    return static_cast<PI_PluginScript *>(find(I_SCRIPT_OPTION, name));
}

PI_PluginNode *
PI_PluginMgr::findNodeByLabel(const char *label) const
{
    return myTables[I_NODE] ? static_cast<PI_PluginNode *>(myTables[I_NODE]->findByLabel(label))
                            : nullptr;
}

PI_PluginDevice *
PI_PluginMgr::getDefaultDevice() const
{
    return findDevice("filesystem");
}

PI_PluginFM *
PI_PluginMgr::getDefaultFileManager() const
{
    return findFileManager("filemanager");
}

PI_Plugin *
PI_PluginMgr::findPlugin(const char *name) const
{
    for (int i = 0; i < I_COUNT; ++i)
        if (PI_Plugin *record = find(Index(i), name))
            return record;
    return nullptr;
}

int
PI_PluginMgr::countImageReaders() const
{
    return myTables[I_IMAGEREADER] ? myTables[I_IMAGEREADER]->count() : 0;
}

PI_PluginImageReader *
PI_PluginMgr::getImageReader(int index) const
{
    return myTables[I_IMAGEREADER]
               ? static_cast<PI_PluginImageReader *>(myTables[I_IMAGEREADER]->get(index))
               : nullptr;
}

int
PI_PluginMgr::countCurveIO() const
{
    return myTables[I_CURVEIO] ? myTables[I_CURVEIO]->count() : 0;
}

PI_PluginCurveIO *
PI_PluginMgr::getCurveIO(int index) const
{
    return myTables[I_CURVEIO] ? static_cast<PI_PluginCurveIO *>(myTables[I_CURVEIO]->get(index))
                               : nullptr;
}

int
PI_PluginMgr::countFileImporters() const
{
    return myTables[I_FILEIMPORT] ? myTables[I_FILEIMPORT]->count() : 0;
}

PI_PluginFileImporter *
PI_PluginMgr::getFileImporter(int index) const
{
    return myTables[I_FILEIMPORT]
               ? static_cast<PI_PluginFileImporter *>(myTables[I_FILEIMPORT]->get(index))
               : nullptr;
}

PI_Plugin *
PI_PluginMgr::findByExtension(Index index, const char *ext, const PI_Plugin *after) const
{
    const PI_Table *table = myTables[index];
    if (!ext || !table)
        return nullptr;
    const std::vector<PI_Plugin *> &records = table->getRecords();
    size_t start = 0;
    if (after)
    {
        auto it = std::find(records.begin(), records.end(), after);
        if (it == records.end())
            return nullptr;
        start = size_t(it - records.begin()) + 1;
    }
    for (size_t i = start; i < records.size(); ++i)
    {
        PI_Plugin *record = records[i];
        bool match = false;
        if (index == I_IMAGEREADER)
            match = static_cast<PI_PluginImageReader *>(record)->matchesExtension(ext);
        else if (index == I_CURVEIO)
            match = static_cast<PI_PluginCurveIO *>(record)->matchesExtension(ext);
        else if (index == I_FILEIMPORT)
            match = static_cast<PI_PluginFileImporter *>(record)->matchesExtension(ext);
        if (match)
            return record;
    }
    return nullptr;
}

PI_PluginImageReader *
PI_PluginMgr::findImageReaderByExtension(const char *ext, const PI_PluginImageReader *after) const
{
    return static_cast<PI_PluginImageReader *>(findByExtension(I_IMAGEREADER, ext, after));
}

PI_PluginCurveIO *
PI_PluginMgr::findCurveIOByExtension(const char *ext, const PI_PluginCurveIO *after) const
{
    return static_cast<PI_PluginCurveIO *>(findByExtension(I_CURVEIO, ext, after));
}

PI_PluginFileImporter *
PI_PluginMgr::findFileImporterByExtension(const char *ext,
                                          const PI_PluginFileImporter *after) const
{
    return static_cast<PI_PluginFileImporter *>(findByExtension(I_FILEIMPORT, ext, after));
}

//---------------------------------------------------------------------------
// Listings.

void
PI_PluginMgr::getEntries(Index index, PI_Table::EntryList &list) const
{
    list.clear();
    if (myTables[index])
        myTables[index]->getEntries(list);
}

void PI_PluginMgr::getTableEntries(PI_Table::EntryList &l) const { getEntries(I_IMAGEREADER, l); }
void PI_PluginMgr::getDeviceEntries(PI_Table::EntryList &l) const { getEntries(I_DEVICE, l); }
void PI_PluginMgr::getFileManagerEntries(PI_Table::EntryList &l) const { getEntries(I_FILEMANAGER, l); }
void PI_PluginMgr::getImageOpEntries(PI_Table::EntryList &l) const { getEntries(I_IMAGEOP, l); }
void PI_PluginMgr::getNodeEntries(PI_Table::EntryList &l) const { getEntries(I_NODE, l); }
void PI_PluginMgr::getOverlayEntries(PI_Table::EntryList &l) const { getEntries(I_OVERLAY, l); }
void PI_PluginMgr::getLUTEntries(PI_Table::EntryList &l) const { getEntries(I_LUT, l); }
void PI_PluginMgr::getExpressionEntries(PI_Table::EntryList &l) const { getEntries(I_EXPRESSION, l); }
void PI_PluginMgr::getFileImporterEntries(PI_Table::EntryList &l) const { getEntries(I_FILEIMPORT, l); }
void PI_PluginMgr::getCurveIOEntries(PI_Table::EntryList &l) const { getEntries(I_CURVEIO, l); }
void PI_PluginMgr::getScriptOptionEntries(PI_Table::EntryList &l) const { getEntries(I_SCRIPT_OPTION, l); }

PI_Table *
PI_PluginMgr::getImageReaderTable() const
{
    return myTables[I_IMAGEREADER];
}

//---------------------------------------------------------------------------
// Project name, new-project handlers, unique names.

void
PI_PluginMgr::setProjectName(const char *name)
{
    myProjectName = name ? name : "";
}

const char *
PI_PluginMgr::getProjectName()
{
    if (myProjectName.isEmpty())
    {
        fpiError("Current Project Name is unavailable");
        return "";
    }
    return myProjectName.buffer();
}

void
PI_PluginMgr::addNewProjectHandler(CPI_NewProjectFunc handler)
{
    myNewProjectHandlers.emplace_back(myCurrentPlugin, handler);
}

void
PI_PluginMgr::callNewProjectHandlers(const char *name)
{
    // A handler may register or remove handlers; call the ones present now.
    auto handlers = myNewProjectHandlers;
    for (const auto &entry : handlers)
        if (entry.second)
            entry.second(name);
}

void
PI_PluginMgr::removeNewProjectHandlers(const PI_Plugin *record)
{
    myNewProjectHandlers.erase(std::remove_if(myNewProjectHandlers.begin(),
                                              myNewProjectHandlers.end(),
                                              [record](const auto &entry) {
                                                  return entry.first == record;
                                              }),
                               myNewProjectHandlers.end());
}

void
PI_PluginMgr::makeUniqueNodeName(UT_CharString &out)
{
    ++myUniqueNameCounter;
    out = "node";
    out.append(UTintToText(myUniqueNameCounter));
}

//---------------------------------------------------------------------------
// Context stacks of the calling thread.

namespace
{
ThreadStacks &
stacksOf(uint64_t generation)
{
    ThreadStacks &stacks = theThreadStacks;
    if (stacks.generation != generation)
    {
        stacks.contexts.clear();
        stacks.opContexts.clear();
        stacks.imContexts.clear();
        stacks.generation = generation;
    }
    return stacks;
}
} // namespace

void
PI_PluginMgr::pushContext(PI_EvalContext *context)
{
    stacksOf(myGeneration).contexts.push_back(context);
}

void
PI_PluginMgr::popContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    if (!entry.contexts.empty())
        entry.contexts.pop_back();
}

PI_EvalContext *
PI_PluginMgr::getContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    return entry.contexts.empty() ? nullptr : entry.contexts.back();
}

void
PI_PluginMgr::pushOpContext(PI_EvalOp *context)
{
    stacksOf(myGeneration).opContexts.push_back(context);
}

void
PI_PluginMgr::popOpContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    if (!entry.opContexts.empty())
        entry.opContexts.pop_back();
}

PI_EvalOp *
PI_PluginMgr::getOpContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    return entry.opContexts.empty() ? nullptr : entry.opContexts.back();
}

void
PI_PluginMgr::pushImContext(PI_EvalIm *context)
{
    stacksOf(myGeneration).imContexts.push_back(context);
}

void
PI_PluginMgr::popImContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    if (!entry.imContexts.empty())
        entry.imContexts.pop_back();
}

PI_EvalIm *
PI_PluginMgr::getImContext()
{
    ThreadStacks &entry = stacksOf(myGeneration);
    return entry.imContexts.empty() ? nullptr : entry.imContexts.back();
}

//---------------------------------------------------------------------------
// Declaration state.

PRM_DeclList *
PI_PluginMgr::declareInto(CPI_DeclareFunc function)
{
    PRM_DeclList *list = new PRM_DeclList;
    size_t depth = myDeclLists.size();
    pushDeclList(list);
    if (function)
        function();
    // Lists the function left open are dropped with ours.
    if (myDeclLists.size() > depth)
        myDeclLists.resize(depth);
    return list;
}

void
PI_PluginMgr::pushGroup(const char *label, int flags)
{
    Group group;
    group.label = label;
    group.flags = flags;
    myGroups.push_back(group);
}

void
PI_PluginMgr::popGroup()
{
    if (!myGroups.empty())
        myGroups.pop_back();
}

const PI_PluginMgr::Group &
PI_PluginMgr::getGroup() const
{
    return myGroups.empty() ? theNoGroup : myGroups.back();
}

void
PI_PluginMgr::addToolbar(const char *name, const char *label, int placement, bool firstOption,
                         bool secondOption, const PRM_DeclList *declarations)
{
    if (!myToolbarList)
    {
        OSprintf("Can't add toolbar now, no active overlay plugin!");
        return;
    }
    myToolbarList->push_back(
        new PI_ToolbarInfo(name, label, placement, firstOption, secondOption, declarations));
}

//---------------------------------------------------------------------------
// Choosing the plug-in for a file.

namespace
{
// File names and format names are read into this many characters.
const int theFileNameSize = 2048;

// Opens the file with the reader of the record, with the reader's own
// parameter defaults as the context; null (the handle destroyed) when the
// reader does not open it.
PI_ImageReader *
tryImageReader(PI_PluginImageReader *record, PI_Metadata *file, PI_Metadata *info,
               bool clearInfo)
{
    PI_ImageReader *handle = new PI_ImageReader(record);
    if (handle->isValid())
    {
        PI_DefaultContext context(record->getInputDeclarations());
        if (clearInfo)
            info->clear();
        if (handle->openRead(&context, file, info))
            return handle;
    }
    delete handle;
    return nullptr;
}

PI_CurveIO *
tryCurveIO(PI_PluginCurveIO *record, PI_Metadata *file, PI_CurveIDList *ids)
{
    if (ids)
        ids->clear();
    PI_CurveIO *handle = new PI_CurveIO(record);
    if (handle->openImport(file, ids))
        return handle;
    delete handle;
    // A rejected candidate leaves no ids behind.
    if (ids)
        ids->clear();
    return nullptr;
}

// Each test starts at the beginning of the file, whatever the tests before
// it read.
bool
acceptsFile(PI_Importer &importer, void *value, PI_OpenFile *file)
{
    fpiSetPosition(file, 0, 0);
    return importer.canImport(value, file);
}

PI_Importer *
tryImporter(PI_PluginFileImporter *record, void *value, PI_OpenFile *file)
{
    PI_Importer *handle = new PI_Importer(record);
    if (acceptsFile(*handle, value, file))
        return handle;
    delete handle;
    return nullptr;
}

bool
getFileName(PI_Metadata *file, char *name)
{
    return file->getString("FILENAME", name, theFileNameSize) && name[0];
}
} // namespace

PI_ImageReader *
PI_PluginMgr::openImageReader(PI_Metadata *file, PI_Metadata *info, const char *fileManager,
                              const char *reader)
{
    PI_FileMgr manager(fileManager);
    char name[theFileNameSize];
    if (!file || !info || !getFileName(file, name))
        return nullptr;

    // The format the file's metadata names is the only candidate.
    char format[theFileNameSize];
    if (file->getImageFormat(format, theFileNameSize) && format[0])
        if (PI_PluginImageReader *record = findImageReader(format))
            return tryImageReader(record, file, info, false);

    PI_Metadata *exists = manager.getFileInfo(name);
    if (!exists)
        return nullptr;
    delete exists;

    UT_QuietErrors errors;
    PI_ImageReader *open = nullptr;
    if (reader)
    {
        // A preferred reader nobody has (the handle prints its message) is
        // no reason to give up: the file's own format is still looked for.
        PI_ImageReader *named = new PI_ImageReader(reader);
        PI_PluginImageReader *record = named->isValid() ? named->getRecord() : nullptr;
        delete named;
        if (record)
            open = tryImageReader(record, file, info, true);
    }
    UT_CharString ext;
    if (!open && manager.getExtension(ext, name))
    {
        for (PI_PluginImageReader *record = findImageReaderByExtension(ext.buffer(), nullptr);
             record && !open; record = findImageReaderByExtension(ext.buffer(), record))
            open = tryImageReader(record, file, info, true);
    }
    if (!open && myTables[I_IMAGEREADER])
    {
        // The readers in order of trial priority, registration order among
        // equals. The order is worked out on a copy: readers are opened on
        // many threads at once, and the shared table stays as it is.
        std::vector<PI_Plugin *> order = myTables[I_IMAGEREADER]->getRecords();
        std::stable_sort(order.begin(), order.end(), [](const PI_Plugin *a, const PI_Plugin *b) {
            return PI_ImageReader::getPriority(
                       static_cast<const PI_PluginImageReader *>(a)->getInfo().capabilities) >
                   PI_ImageReader::getPriority(
                       static_cast<const PI_PluginImageReader *>(b)->getInfo().capabilities);
        });
        for (size_t i = 0; i < order.size() && !open; ++i)
            open = tryImageReader(static_cast<PI_PluginImageReader *>(order[i]), file, info, true);
    }
    return open;
}

PI_CurveIO *
PI_PluginMgr::openCurveIO(PI_Metadata *file, PI_CurveIDList *ids, const char *fileManager,
                          const char *plugin)
{
    if (!file)
        return nullptr;
    char format[theFileNameSize];
    if (file->getImageFormat(format, theFileNameSize) && format[0])
        if (PI_PluginCurveIO *record = findCurveIO(format))
            return tryCurveIO(record, file, ids);

    UT_QuietErrors errors;
    PI_CurveIO *open = nullptr;
    if (plugin)
    {
        PI_CurveIO *named = new PI_CurveIO(plugin);
        if (ids)
            ids->clear();
        if (!named->isValid())
            return named;
        if (named->openImport(file, ids))
            open = named;
        else
        {
            delete named;
            if (ids)
                ids->clear();
        }
    }
    char name[theFileNameSize];
    if (!open && getFileName(file, name))
    {
        PI_FileMgr manager(fileManager);
        UT_CharString ext;
        if (manager.getExtension(ext, name))
            for (PI_PluginCurveIO *record = findCurveIOByExtension(ext.buffer(), nullptr);
                 record && !open; record = findCurveIOByExtension(ext.buffer(), record))
                open = tryCurveIO(record, file, ids);
        for (int i = 0; i < countCurveIO() && !open; ++i)
            open = tryCurveIO(getCurveIO(i), file, ids);
    }
    return open;
}

PI_Importer *
PI_PluginMgr::openFileImporter(void *value, PI_OpenFile *file, const char *extension,
                               const char *importer)
{
    UT_QuietErrors errors;
    PI_Importer *accepted = nullptr;
    if (importer)
    {
        PI_Importer *named = new PI_Importer(importer);
        if (!named->isValid())
            return named;
        if (acceptsFile(*named, value, file))
            accepted = named;
        else
            delete named;
    }
    if (!accepted && extension)
        for (PI_PluginFileImporter *record = findFileImporterByExtension(extension, nullptr);
             record && !accepted; record = findFileImporterByExtension(extension, record))
            accepted = tryImporter(record, value, file);
    for (int i = 0; i < countFileImporters() && !accepted; ++i)
        accepted = tryImporter(getFileImporter(i), value, file);
    return accepted;
}
