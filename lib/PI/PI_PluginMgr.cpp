/*
 * Runs the life of the plug-in registry: start() builds the manager and loads the files, stop()
 * destroys records before libraries. A record passes through addRecord(), which checks its kind
 * and name, links it to the library being loaded, runs its initialisation and only then puts it in
 * its table. Initialisation works on shared state, the declaration prefix and the stack of
 * declaration lists, so runDeclaringInit() cuts the stack back afterwards. Removal by name shuts
 * the record down, drops its handlers, takes it out of its table and deletes it. No lock is taken,
 * so registration belongs to one thread.
 */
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

// Printed when a checked initialisation leaves the declaration stack different from how it found
// it.
const char *const theUnbalanced = "Unbalanced group start / end pairs\n";

// Per kind, in table order: the mask bit and the messages of registration
// and removal (null: none).
struct KindInfo
{
    // Tested against the manager's kinds mask; a clear bit means records of this kind are thrown
    // away.
    uint32_t bit;
    // Used as a format string with the record's name, so it must hold exactly one %s.
    const char *duplicate;
    // This text and the next are printed through "%s", so a percent sign in them would be plain
    // text.
    const char *failure;
    const char *shutdown;
};

// Indexed by the manager's Index enum, so the rows must stay in that order, which is not the order
// of the bit values: NODE (0x0040) and OVERLAY (0x0100) come before LUT (0x0020).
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

// getGroup() returns a reference, so the answer for "no open group" needs an object that outlives
// the call.
const PI_PluginMgr::Group theNoGroup;
} // namespace

namespace
{
// Counts the managers made in this process; the first gets 1, the next 2, so no two share a
// generation.
std::atomic<uint64_t> theGeneration{0};
} // namespace

//---------------------------------------------------------------------------
// Life cycle.

bool
PI_PluginMgr::start(uint32_t kinds, const FileList &files)
{
    // The count follows from the array, 10 entries at present, so a text appended at the end needs
    // no change here. Codes are positions in the array; inserting in the middle would renumber the
    // ones after it.
    UT_ErrorMgr::registerErrorTable("PI", theErrors, int(sizeof(theErrors) / sizeof(theErrors[0])));
    // Switched on before any library is loaded, so that allocations made during loading are
    // tracked for the report in stop().
    PI_MemoryTracker::get().setTracking(1);
    delete theManager;
    // Assigned before the files are loaded, so get() already answers the new manager while the
    // libraries' entry points run.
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
    // Reported after the manager is gone, when the clean-up of records and libraries has had its
    // chance to free memory.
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
    // Lists each table index once. All tables go before the first library, because destroying a
    // record can still call into its library, as the file manager's clean-up does, and updates
    // that library's live count.
    static const Index destroyOrder[] = {I_DEVICE,    I_EXPRESSION, I_FILEIMPORT, I_FILEMANAGER,
                                         I_IMAGEREADER, I_IMAGEOP,  I_LUT,        I_NODE,
                                         I_OVERLAY,   I_CURVEIO,    I_SCRIPT_OPTION};
    for (Index index : destroyOrder)
    {
        PI_Table *table = myTables[index];
        // Cleared before the table is deleted, so removeRecord() finds null and returns instead of
        // working on a table that is half destroyed.
        myTables[index] = nullptr;
        delete table;
    }
    // Load order; each library's clean-up entry runs before it is closed.
    for (size_t i = 0; i < myLibraries.size(); ++i)
        delete myLibraries[i];
    myLibraries.clear();
}

// Failed files are reported and dropped, so the result is true even when none of them loaded, and
// start() passes it on.
bool
PI_PluginMgr::initialize(const FileList &files)
{
    for (const UT_CharString &path : files)
    {
        PI_PluginSO *library = new PI_PluginSO(path.buffer());
        // Set before load(), so that records registered from the library's entry points are linked
        // to it by addRecord().
        myLoadingLibrary = library;
        if (library->load())
            myLibraries.push_back(library);
        else
        {
            // The reason goes to the caller's error list as well, so that a
            // program lists it with the other start-up errors.
            UT_ErrorMgr *errors = UT_ErrorMgr::get();
            // The failure text is fetched from the library, so this has to happen before the
            // library is deleted. An empty text adds no warning.
            if (*library->getFailure() && errors && errors->getErrorList())
                errors->addCommonWarning<UT_COMMON_TEXT>(library->getFailure());
            delete library;
        }
        // Records registered from here on, such as built-ins, are linked to no library.
        myLoadingLibrary = nullptr;
    }
    return true;
}

PI_PluginSO *
PI_PluginMgr::getLibrary(int index) const
{
    // With 3 libraries, indexes 0 to 2 are valid; -1 and 3 give null.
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
    // An unwanted kind answers true like a registered one, so the plug-in does not see a failure.
    // Its initialisation is never run.
    if (!(myKinds & kind.bit))
    {
        delete record;
        return true;
    }
    if (!myTables[index])
        myTables[index] = new PI_Table;
    PI_Table *table = myTables[index];
    const char *name = record->getName();
    // The name is checked before initialisation, so a duplicate is refused without its
    // initialize() being called. A null name is looked up as an empty one.
    if (table->find(name ? name : ""))
    {
        OSprintf(kind.duplicate, name ? name : "");
        delete record;
        return false;
    }

    // Linked before initialisation, so the record already knows its library while plug-in code
    // runs. If it is refused, its destructor undoes the link.
    record->setLibrary(myLoadingLibrary);
    if (initializeRecord(index, record))
    {
        // Added only after success, so a look-up by name during the initialisation does not find
        // the record yet.
        table->add(record);
        return true;
    }
    if (kind.failure)
        OSprintf("%s", kind.failure);
    // The failed initialisation may have registered handlers under this record; they must go
    // before the pointer they are filed under becomes invalid.
    removeNewProjectHandlers(record);
    delete record;
    return false;
}

// Runs one initialisation with the given list on top of the declaration stack. With checked set,
// the plug-in must leave the stack as it got it: at depth 0 the stack holds 1 list during the
// call, and a plug-in that pushes another without popping it leaves 2, which fails the record even
// if it answered success.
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
    // Only ever shrinks: if the plug-in popped too much, resizing up to the old depth would fill
    // the stack with null lists.
    if (myDeclLists.size() > depth)
        myDeclLists.resize(depth);
    return ok;
}

// Sets the prefix for the names a plug-in declares, then initialises it. For a record called "foo"
// the prefix is "foo." for a node or a LUT, "overlay_foo." for an overlay, and "imagein.foo." then
// "imageout.foo." for an image reader.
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
    // Unlike nodes, a LUT may leave the stack unbalanced without being refused; the stack is still
    // cut back.
    case I_LUT:
        prefix = name;
        prefix.append('.');
        setDeclPrefix(prefix);
        return runDeclaringInit(record, &static_cast<PI_PluginLUT *>(record)->getDeclarations(),
                                true, false);
    // Overlays get a prefix, but no declaration list is pushed for them here.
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
        // The reading pass must succeed before the writing pass is tried; each fills a list of its
        // own.
        if (!runDeclaringInit(record, &reader->getInputDeclarations(), true, true))
            return false;
        prefix = "imageout.";
        prefix.append(name);
        prefix.append('.');
        setDeclPrefix(prefix);
        return runDeclaringInit(record, &reader->getOutputDeclarations(), false, true);
    }
    // The remaining kinds leave prefix and stack untouched, so the prefix of an earlier record may
    // still be set.
    default:
        return record->initialize(true);
    }
}

// These fronts tie each record type to its index. initializeRecord() relies on that pairing when
// it casts a record by index, so a wrong index here would make the cast invalid.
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
    // Applies only during a library's clean-up: the library may remove its own records and those
    // linked to no library, but not another library's.
    if (myCleaningLibrary && record->getLibrary() && record->getLibrary() != myCleaningLibrary)
        return;
    if (!record->shutdown())
        OSprintf("%s", theKinds[index].shutdown);
    // Done after the shut-down, so that handlers filed under the record up to that point go as
    // well.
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
    // Records without a library hold null, so a null argument would otherwise match them and
    // remove them all.
    if (!library)
        return;
    for (PI_Table *table : myTables)
    {
        if (!table)
            continue;
        // Works on a copy, because remove() changes the table during the loop. Going backwards
        // removes the last record in the table first.
        std::vector<PI_Plugin *> records = table->getRecords();
        for (auto it = records.rbegin(); it != records.rend(); ++it)
        {
            PI_Plugin *record = *it;
            if (record->getLibrary() != library)
                continue;
            // The result is ignored; the record goes in either case.
            record->shutdown();
            removeNewProjectHandlers(record);
            table->remove(record);
            delete record;
        }
    }
}

//---------------------------------------------------------------------------
// Project name, new-project handlers, unique names.

void
PI_PluginMgr::setProjectName(const char *name)
{
    // Null is stored as an empty name, which getProjectName() treats as unavailable.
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
    // The text comes from the stored name, so a later setProjectName() can invalidate it.
    return myProjectName.buffer();
}

void
PI_PluginMgr::addNewProjectHandler(CPI_NewProjectFunc handler)
{
    // Filed under the plug-in being initialised. With none current the owner is null, and removing
    // a record does not drop the handler.
    myNewProjectHandlers.emplace_back(myCurrentPlugin, handler);
}

void
PI_PluginMgr::callNewProjectHandlers(const char *name)
{
    // A handler may register or remove handlers; call the ones present now.
    auto handlers = myNewProjectHandlers;
    // Null handlers are accepted on registration and skipped here.
    for (const auto &entry : handlers)
        if (entry.second)
            entry.second(name);
}

void
PI_PluginMgr::removeNewProjectHandlers(const PI_Plugin *record)
{
    // The handlers that stay keep their order, which is the order they are called in.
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
    // Incremented before use, so a new manager starts with 1; whatever out held is replaced.
    ++myUniqueNameCounter;
    out = "node";
    out.append(UTintToText(myUniqueNameCounter));
}

//---------------------------------------------------------------------------
// Declaration state.

PRM_DeclList *
PI_PluginMgr::declareInto(CPI_DeclareFunc function)
{
    PRM_DeclList *list = new PRM_DeclList;
    size_t depth = myDeclLists.size();
    pushDeclList(list);
    // A null function is allowed and yields an empty list, which the caller still has to delete.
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
    // An extra pop is ignored, so an unmatched group end does no harm to the vector.
    if (!myGroups.empty())
        myGroups.pop_back();
}

const PI_PluginMgr::Group &
PI_PluginMgr::getGroup() const
{
    // The reference points into the vector, so it is good only until the next pushGroup() or
    // popGroup().
    return myGroups.empty() ? theNoGroup : myGroups.back();
}

void
PI_PluginMgr::addToolbar(const char *name, const char *label, int placement, bool firstOption,
                         bool secondOption, const PRM_DeclList *declarations)
{
    // A list is set only while an overlay initialises; at other times the toolbar is dropped with
    // a message.
    if (!myToolbarList)
    {
        OSprintf("Can't add toolbar now, no active overlay plugin!");
        return;
    }
    // The manager keeps no pointer to the new object; it is reachable only through the current
    // list.
    myToolbarList->push_back(
        new PI_ToolbarInfo(name, label, placement, firstOption, secondOption, declarations));
}
