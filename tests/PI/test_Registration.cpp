/*
 * Registers plug-ins of many kinds from inside the test program, then checks the return values,
 * the exact printed lines and the records the manager holds. Small builder functions fill the
 * descriptors, and stub callbacks stand in for a plug-in's code, some noting in file-level
 * variables what they saw. The fixture starts a fresh manager for each of its tests and stops it
 * afterwards, so registered names do not carry over. The last two tests work on a table and a file
 * manager record directly, without starting the manager.
 */
#include "PI_HostFunctions.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginDevice.h"
#include "PI_PluginExpression.h"
#include "PI_PluginFM.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginImageReader.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"
#include "PI_PluginOverlay.h"
#include "PI_ToolbarInfo.h"
#include "PRM_DeclList.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The fixture starts the manager with this mask. A kind left out of it would still register with
// result 1 but leave no record, so later lookups would fail.
const uint32_t theAllKinds = 0x37F7;

// Google Test allows one stdout capture at a time, so calls must not be nested. A failed EXPECT
// inside run prints to the same stream and so also lands in the returned text.
std::string
captured(const std::function<void()> &run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// Callbacks of the descriptors below; the calls are recorded.
std::vector<std::string> theCalls;

// These two serve as both initialize and cleanup callbacks; 1 means success and 0 failure.
int ok() { return 1; }
int fails() { return 0; }
// Registration looks at whether the required callbacks are present, so stubs that do nothing are
// enough here.
void *openDevice(PI_Metadata *) { return nullptr; }
void closeDevice(void *) {}
int isOpenDevice(void *) { return 0; }
int listDirectory(void *, PI_FileIDList *, PI_FileIDList *, const char *, int, CPI_FileFilterFunc)
{
    return 1;
}
PI_Metadata *getMetadata(void *, const char *, float) { return nullptr; }
// Called once per parameter set. The declaration prefix is noted along with the phase because the
// manager changes it between the two calls.
int readerInit(int reading)
{
    theCalls.push_back(std::string(reading ? "read " : "write ") +
                       PI_PluginMgr::get()->getDeclPrefix().buffer());
    return 1;
}
// Fails only for the reading set. It would succeed for writing, so a "write" in theCalls would
// prove that the second phase was wrongly run.
int readerInitFailsReading(int reading)
{
    theCalls.push_back(reading ? "read" : "write");
    return reading ? 0 : 1;
}
int readerLeavesGroupOpen(int)
{
    // Static because the manager is handed its address and the list must outlive this call.
    static PRM_DeclList group; // a group that is never ended
    PI_PluginMgr::get()->pushDeclList(&group);
    return 1;
}
// Takes off a list it did not push, which is the opposite imbalance to the function above.
int readerClosesTooMany(int)
{
    PI_PluginMgr::get()->popDeclList();
    return 1;
}
void *getTable(void *, int, int, int, int) { return nullptr; }
void *createOp(void *, float, int, int, int, float, float) { return nullptr; }
void draw(void *, int) {}
int canImport(void *, PI_OpenFile *) { return 0; }
int evaluate(const float *, int, float *) { return 0; }
int command(PI_OpenFile *, const char *, unsigned, const char *const *, char **) { return 0; }

// The initialiser is positional, so its order must follow the members of CPI_DeviceInfo. The null
// entries are callbacks a device can do without, as the "tape" device below registers with them.
CPI_DeviceInfo device(const char *name)
{
    return CPI_DeviceInfo{name,       "Device", "Tests",  "1.0",   nullptr, nullptr,
                          openDevice, closeDevice, isOpenDevice, nullptr, nullptr, nullptr,
                          nullptr,    nullptr,  nullptr,      nullptr};
}

// The capabilities must not be 0, as registration treats that like a missing function. The
// remaining members stay zero.
CPI_ImageReaderInfo reader(const char *name, const char *label, int (*init)(int),
                           const char *extensions = "tif")
{
    CPI_ImageReaderInfo info = {};
    info.name = name;
    info.label = label;
    info.initialize = init;
    info.cleanup = ok;
    info.capabilities = 1;
    info.extensions = extensions;
    return info;
}

// No cleanup is set, so removing such a node prints nothing.
CPI_NodeInfo node(const char *name, const char *label, int (*init)(void))
{
    CPI_NodeInfo info = {};
    info.name = name;
    info.label = label;
    info.initialize = init;
    info.createOp = createOp;
    info.minInputs = 1;
    info.maxInputs = 2;
    return info;
}

// The name doubles as the label, and one stub serves both import callbacks. The cleanup stays
// null, which the removal test relies on.
CPI_FileImporterInfo importer(const char *name, const char *extensions)
{
    CPI_FileImporterInfo info = {};
    info.name = name;
    info.label = name;
    info.initialize = ok;
    info.canImport = canImport;
    info.import = canImport;
    info.extensions = extensions;
    return info;
}

// The cleanup is a parameter so that a test can choose whether the shutdown succeeds.
CPI_ExpressionInfo expression(const char *name, const char *label, int (*cleanup)(void))
{
    CPI_ExpressionInfo info = {};
    info.name = name;
    info.label = label;
    info.initialize = ok;
    info.cleanup = cleanup;
    info.evaluate = evaluate;
    return info;
}

class PIRegistration : public testing::Test
{
protected:
    // The empty file list means no plug-in is loaded, so each test sees only what it registers
    // itself.
    void SetUp() override
    {
        theCalls.clear();
        ASSERT_TRUE(PI_PluginMgr::start(theAllKinds, PI_PluginMgr::FileList()));
        mgr = PI_PluginMgr::get();
    }
    // Stopping shuts down what is still registered, which can print lines; they are swallowed to
    // keep the test output readable.
    void TearDown() override { captured([] { PI_PluginMgr::stop(); }); }

    // Refers to the running manager, so a test that restarts it has to fetch this again.
    PI_PluginMgr *mgr = nullptr;
};
} // namespace

TEST_F(PIRegistration, RefusesBadDescriptorsWithTheirLines)
{
    CPI_DeviceInfo builtInDevice = device("filesystem");
    CPI_DeviceInfo hyphenDevice = device("my-dev");
    CPI_DeviceInfo deviceWithoutClose = device("nodevclose");
    // The descriptor is complete apart from this, which ties the refusal to one cause. Several of
    // the others below are built the same way.
    deviceWithoutClose.close = nullptr;
    CPI_ImageReaderInfo noCapabilities = reader("tiff", "TIFF", readerInit);
    noCapabilities.capabilities = 0;
    CPI_NodeInfo unnamedNode = node(nullptr, "Node", ok);
    CPI_NodeInfo nodeWithoutCook = node("blur", "Blur", ok);
    nodeWithoutCook.createOp = nullptr;
    // Its name is what gets it refused: the expected line complains of the built-in file manager
    // and not of missing functions.
    CPI_FileManagerInfo builtInManager = {};
    builtInManager.name = "filemanager";
    builtInManager.label = "FM";
    builtInManager.listDirectory = listDirectory;
    builtInManager.getMetadata = getMetadata;
    CPI_LUTInfo unlabelledLut = {};
    unlabelledLut.name = "lut";
    unlabelledLut.initialize = ok;
    unlabelledLut.getTable = getTable;
    CPI_ScriptOptionInfo noCommand = {};
    noCommand.name = "blur";
    noCommand.label = "Blur";
    noCommand.initialize = ok;
    CPI_CurveIOInfo noCurveCleanup = {};
    noCurveCleanup.name = "curves";
    noCurveCleanup.label = "Curves";
    noCurveCleanup.initialize = ok;

    struct Case
    {
        const char *what;
        // Held back in a function so that the loop can run it while stdout is captured.
        std::function<int()> registration;
        // Compared character by character, spacing included: the lines for a null importer and a
        // null expression have two spaces after the colon, the one for a null overlay has one.
        const char *printed;
    } cases[] = {
        {"null overlay", [] { return fpiRegisterOverlay(nullptr); },
         "Cannot register overlay plugin : <NULL INFO STRUCT>. Missing required function(s)!\n"},
        {"null importer", [] { return fpiRegisterFileImporter(nullptr); },
         "Cannot register file importer plugin :  <NULL INFO STRUCT>. Missing required "
         "function(s)!\n"},
        {"null expression", [] { return fpiRegisterExpression(nullptr); },
         "Cannot register expression plugin :  <NULL INFO STRUCT>. Missing required "
         "function(s)!\n"},
        {"unnamed node", [&] { return fpiRegisterNode(&unnamedNode); },
         "Cannot register node plugin : <NULL NAME>. Missing required function(s)!\n"},
        {"node without cook", [&] { return fpiRegisterNode(&nodeWithoutCook); },
         "Cannot register node plugin : blur. Missing required function(s)!\n"},
        {"device without close", [&] { return fpiRegisterDevice(&deviceWithoutClose); },
         "Cannot register device plugin : nodevclose. Missing required function(s)!\n"},
        {"built-in device", [&] { return fpiRegisterDevice(&builtInDevice); },
         "Cannot register device plugin : filesystem - name is same as built-in filesystem "
         "device\n"},
        {"hyphen", [&] { return fpiRegisterDevice(&hyphenDevice); },
         "Cannot register device plugin : my-dev - because it's name contains invalid "
         "characters!\n"},
        {"no capabilities", [&] { return fpiRegisterImageReader(&noCapabilities); },
         "Cannot register image reader plugin : tiff. Missing required function(s)!\n"},
        {"built-in manager", [&] { return fpiRegisterFileManager(&builtInManager); },
         "Cannot register file manager plugin : filemanager - name is same as built-in file "
         "manager\n"},
        {"unlabelled LUT", [&] { return fpiRegisterLUT(&unlabelledLut); },
         "Cannot register LUT plugin : lut. Missing required function(s)!\n"},
        {"script without command", [&] { return fpiRegisterScriptOption(&noCommand); },
         "Cannot register command line option plugin : blur. Missing required function(s)!\n"},
        {"curve io without cleanup", [&] { return fpiRegisterCurveIO(&noCurveCleanup); },
         "Cannot register curve IO plugin : curves. Missing required function(s)!\n"},
    };
    for (const Case &c : cases)
    {
        // Starts at -1 so that a registration that never ran cannot pass for a refusal, which is
        // 0.
        int result = -1;
        EXPECT_EQ(captured([&] { result = c.registration(); }), c.printed) << c.what;
        EXPECT_EQ(result, 0) << c.what;
    }
    // A refused descriptor leaves no record. "blur" was tried both as a node and as a command line
    // option, and findPlugin is not tied to one kind.
    EXPECT_EQ(mgr->findPlugin("blur"), nullptr);
    EXPECT_EQ(mgr->findPlugin("tiff"), nullptr);

    // Everything an overlay needs is a name, a label and a drawing function.
    CPI_OverlayInfo overlay = {};
    overlay.name = "bars";
    overlay.label = "Bars";
    overlay.draw = draw;
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterOverlay(&overlay), 1); }), "");
    EXPECT_NE(mgr->findOverlay("bars"), nullptr);
    // The descriptor refused above now passes with just its command added, so the earlier refusal
    // did not block the name.
    noCommand.command = command;
    EXPECT_EQ(fpiRegisterScriptOption(&noCommand), 1);
    EXPECT_NE(mgr->findScriptOption("blur"), nullptr);
}

TEST_F(PIRegistration, KindOutsideTheMaskIsAcceptedAndDropped)
{
    // The fixture has already started a manager with the wide mask, so it is stopped first and a
    // new one started for devices only.
    captured([] { PI_PluginMgr::stop(); });
    ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::DEVICE, PI_PluginMgr::FileList()));
    mgr = PI_PluginMgr::get();
    CPI_ImageReaderInfo info = reader("tiff", "TIFF", readerInit);
    // The caller is told 1, as for a success, yet the initialiser is not run and no table for the
    // kind exists.
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterImageReader(&info), 1); }), "");
    EXPECT_TRUE(theCalls.empty());
    EXPECT_EQ(mgr->countImageReaders(), 0);
    EXPECT_EQ(mgr->getImageReaderTable(), nullptr);
    // The old pair has to be gone afterwards, even though there is nothing to put in its place.
    PI_Table::EntryList entries = {{"old", "entry"}};
    mgr->getTableEntries(entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(PIRegistration, ImageReadersDeclareTwoParameterSets)
{
    CPI_ImageReaderInfo info = reader("tiff", "TIFF", readerInit, "TIF; tiff");
    EXPECT_EQ(fpiRegisterImageReader(&info), 1);
    // One registration runs the initialiser twice, reading first. The prefix is "imagein." or
    // "imageout." followed by the reader's name and a dot, which keeps the two parameter sets
    // apart.
    EXPECT_EQ(theCalls, (std::vector<std::string>{"read imagein.tiff.", "write imageout.tiff."}));
    EXPECT_EQ(mgr->getDeclListDepth(), 0);

    // A second reader of that name is refused once; the first stays.
    CPI_ImageReaderInfo again = reader("tiff", "Other", readerInit);
    // The line appears once although there are two phases, and the label checked below shows that
    // the first record was not replaced.
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterImageReader(&again), 0); }),
              "Pre-existing image reader by that name 'tiff'\n");
    ASSERT_EQ(mgr->countImageReaders(), 1);
    EXPECT_STREQ(mgr->findImageReader("tiff")->getLabel(), "TIFF");

    // A reader that fails its reading set is never asked for the writing one.
    theCalls.clear();
    CPI_ImageReaderInfo failing = reader("cin", "Cineon", readerInitFailsReading);
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterImageReader(&failing), 0); }), "");
    EXPECT_EQ(theCalls, std::vector<std::string>{"read"});

    // Groups left open or closed too often fail the phase, and the
    // declaration stack is left as it was.
    CPI_ImageReaderInfo open = reader("open", "Open", readerLeavesGroupOpen);
    // The initialiser leaves a group open on every call, but the line is expected once, since the
    // failed reading phase ends the registration.
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterImageReader(&open), 0); }),
              "Unbalanced group start / end pairs\n");
    EXPECT_EQ(mgr->getDeclListDepth(), 0);
    CPI_ImageReaderInfo closes = reader("closes", "Closes", readerClosesTooMany);
    // Here the initialiser has taken a list off the stack, so restoring the depth means more than
    // dropping leftovers.
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterImageReader(&closes), 0); }),
              "Unbalanced group start / end pairs\n");
    EXPECT_EQ(mgr->getDeclListDepth(), 0);
    EXPECT_EQ(mgr->countImageReaders(), 1);
}

TEST_F(PIRegistration, ExtensionListsMatchIgnoringCase)
{
    // The mixed case and the space after the semicolon are deliberate: the list must split into
    // two extensions, the second being "tiff" without the space.
    CPI_ImageReaderInfo tiff = reader("tiff", "TIFF", readerInit, "TIF; tiff");
    CPI_ImageReaderInfo other = reader("other", "Other", readerInit, "png;tif");
    ASSERT_EQ(fpiRegisterImageReader(&tiff), 1);
    ASSERT_EQ(fpiRegisterImageReader(&other), 1);
    PI_PluginImageReader *first = mgr->findImageReader("tiff");
    PI_PluginImageReader *second = mgr->findImageReader("other");
    EXPECT_TRUE(first->matchesExtension("tif"));
    EXPECT_TRUE(first->matchesExtension("TIFF"));
    EXPECT_FALSE(first->matchesExtension("png"));
    EXPECT_FALSE(first->matchesExtension(nullptr));
    EXPECT_EQ(first->countExtensions(), 2);
    EXPECT_STREQ(first->getExtension(1), "tiff");
    EXPECT_EQ(first->getExtension(2), nullptr);
    // The record keeps the text as it was given, next to the split list. The next check compares
    // pointers: the record has its own copy and does not rely on the descriptor's string.
    EXPECT_STREQ(first->getInfo().extensions, "TIF; tiff");
    EXPECT_NE(first->getInfo().extensions, tiff.extensions);

    // The second argument is the reader to continue after, and null starts at the beginning. Both
    // readers claim "tif", so repeated calls give the first, then the second, then null.
    EXPECT_EQ(mgr->findImageReaderByExtension("TIF", nullptr), first);
    EXPECT_EQ(mgr->findImageReaderByExtension("tif", first), second);
    EXPECT_EQ(mgr->findImageReaderByExtension("tif", second), nullptr);
    EXPECT_EQ(mgr->findImageReaderByExtension("exr", nullptr), nullptr);
    EXPECT_EQ(mgr->findImageReaderByExtension(nullptr, nullptr), nullptr);
    EXPECT_EQ(mgr->getImageReader(1), second);
    EXPECT_EQ(mgr->getImageReader(2), nullptr);

    CPI_FileImporterInfo imports = importer("shake", "shk");
    // A record can be reached by name across all kinds, by name within its kind, by extension and
    // by index. The checks below compare pointers, so all four must lead to the same one.
    ASSERT_EQ(fpiRegisterFileImporter(&imports), 1);
    EXPECT_EQ(mgr->findPlugin("shake"), mgr->findFileImporter("shake"));
    EXPECT_EQ(mgr->findFileImporterByExtension("SHK", nullptr), mgr->getFileImporter(0));
}

namespace
{
// nodeInit fills these three so that the test can check, after registration, what the manager
// showed while the initialiser ran.
PI_Plugin *theCurrentDuringInit = nullptr;
std::string thePrefixDuringInit;
const PRM_DeclList *theListDuringInit = nullptr;

void projectHandlerA(const char *name) { theCalls.push_back(std::string("A ") + name); }
void projectHandlerB(const char *name) { theCalls.push_back(std::string("B ") + name); }

// Must run inside a registration, since the current plug-in is set only for that time. The handler
// registered here is tied to that plug-in and goes when it is removed.
int nodeInit()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    theCurrentDuringInit = mgr->getCurrentPlugin();
    thePrefixDuringInit = mgr->getDeclPrefix().buffer();
    theListDuringInit = mgr->getDeclList();
    fpiRegisterNewProjectHandler(projectHandlerA);
    return 1;
}

int nodeLeavesGroupOpen()
{
    static PRM_DeclList group; // a group that is never ended
    PI_PluginMgr::get()->pushDeclList(&group);
    return 1;
}

int lutLeavesGroupOpen()
{
    static PRM_DeclList group; // a group that is never ended
    PI_PluginMgr::get()->pushDeclList(&group);
    return 1;
}
} // namespace

TEST_F(PIRegistration, NodesInitialiseAsTheCurrentPlugin)
{
    CPI_NodeInfo info = node("blur", "Blur", nodeInit);
    // Overrides the maximum of 2 set by node(): the record then reports -1 inputs, meaning no
    // limit.
    info.variableInputs = 1;
    ASSERT_EQ(fpiRegisterNode(&info), 1);
    PI_PluginNode *record = mgr->findNode("blur");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(theCurrentDuringInit, record);
    EXPECT_EQ(thePrefixDuringInit, "blur.");
    // An address comparison: what the initialiser declares goes straight into the record's own
    // list and is not copied there later.
    EXPECT_EQ(theListDuringInit, &record->getDeclarations());
    EXPECT_EQ(mgr->getCurrentPlugin(), nullptr);
    EXPECT_EQ(mgr->getDeclListDepth(), 0);
    EXPECT_EQ(record->getMaxInputs(), -1);
    EXPECT_EQ(mgr->findNodeByLabel("Blur"), record);

    // A failing node initialiser gets a line of its own, unlike the image reader, whose failure
    // prints nothing. With an open group both lines appear, the imbalance first.
    CPI_NodeInfo failing = node("sharpen", "Sharpen", fails);
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterNode(&failing), 0); }),
              "Unable to initialize node plugin\n");
    CPI_NodeInfo unbalanced = node("open", "Open", nodeLeavesGroupOpen);
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterNode(&unbalanced), 0); }),
              "Unbalanced group start / end pairs\nUnable to initialize node plugin\n");
    EXPECT_EQ(mgr->getDeclListDepth(), 0);

    // A LUT's balance is not checked, but its leftovers are dropped.
    CPI_LUTInfo lut = {};
    lut.name = "gamma";
    lut.label = "Gamma";
    lut.initialize = lutLeavesGroupOpen;
    lut.getTable = getTable;
    EXPECT_EQ(captured([&] { EXPECT_EQ(fpiRegisterLUT(&lut), 1); }), "");
    EXPECT_EQ(mgr->getDeclListDepth(), 0);
    // The prefix is still the LUT's after its registration has ended, although the declaration
    // stack has been emptied.
    EXPECT_EQ(mgr->getDeclPrefix().compare("gamma."), 0);

    // Removal: no clean-up entry, no message; a node that is not there,
    // no message either; a device that is not there is reported.
    EXPECT_EQ(captured([&] { fpiUnregisterNode("blur"); }), "");
    EXPECT_EQ(mgr->findNode("blur"), nullptr);
    EXPECT_EQ(captured([&] { fpiUnregisterNode("blur"); }), "");
    CPI_DeviceInfo dev = device("tape");
    ASSERT_EQ(fpiRegisterDevice(&dev), 1);
    EXPECT_EQ(captured([&] { fpiUnregisterDevice("disk"); }),
              "Unable to find device 'disk' for removal\n");
}

TEST_F(PIRegistration, RemovalShutsDownAndDestroysEvenWhenShutdownFails)
{
    // This importer has no cleanup callback. For this kind that counts as a failed shutdown and is
    // reported, while a node without one goes silently.
    CPI_FileImporterInfo imports = importer("shake", "shk");
    ASSERT_EQ(fpiRegisterFileImporter(&imports), 1);
    EXPECT_EQ(captured([] { fpiUnregisterFileImporter("shake"); }),
              "Shutdown of file importer failed!\n");
    EXPECT_EQ(mgr->findFileImporter("shake"), nullptr);

    // Here the cleanup exists and returns 0. The record must be removed all the same.
    CPI_ExpressionInfo info = expression("clamp", "Clamp", fails);
    ASSERT_EQ(fpiRegisterExpression(&info), 1);
    EXPECT_EQ(captured([] { fpiUnregisterExpression("clamp"); }),
              "Shutdown of expression failed!\n");
    EXPECT_EQ(mgr->findExpression("clamp"), nullptr);
}

TEST_F(PIRegistration, NewProjectHandlersGoWithTheirPlugin)
{
    // Registered while no plug-in is initialising, so the handler belongs to none and outlives the
    // node's removal.
    fpiRegisterNewProjectHandler(projectHandlerB);
    CPI_NodeInfo info = node("blur", "Blur", nodeInit);
    ASSERT_EQ(fpiRegisterNode(&info), 1);
    mgr->callNewProjectHandlers("shot1");
    // Handlers run in the order they were registered: B before the node existed, A from within
    // nodeInit.
    EXPECT_EQ(theCalls, (std::vector<std::string>{"B shot1", "A shot1"}));
    fpiUnregisterNode("blur");
    // Without this the entries from "shot1" would still be in the list compared below.
    theCalls.clear();
    mgr->callNewProjectHandlers("shot2");
    EXPECT_EQ(theCalls, std::vector<std::string>{"B shot2"});
}

TEST_F(PIRegistration, ProjectNameAndUniqueNames)
{
    UT_ErrorList errors;
    // Collects the error for inspection. The list is a local variable, so it has to be popped
    // before the function ends.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    // An unset name gives an empty string rather than null, and raises an error besides.
    EXPECT_STREQ(mgr->getProjectName(), "");
    UT_ErrorMgr::get()->popErrorList();
    ASSERT_EQ(errors.getNumErrors(), 1);
    UT_CharString message;
    errors.getError(0)->getMessage(message);
    EXPECT_STREQ(message.buffer(), "Current Project Name is unavailable");
    EXPECT_EQ(errors.getError(0)->getType().compare("PI"), 0);
    EXPECT_EQ(errors.getError(0)->getSeverity(), UT_Error::ABORT);
    mgr->setProjectName("shot");
    EXPECT_STREQ(mgr->getProjectName(), "shot");

    UT_CharString name;
    mgr->makeUniqueNodeName(name);
    EXPECT_STREQ(name.buffer(), "node1");
    // The string still holds "node1" and must be overwritten.
    mgr->makeUniqueNodeName(name);
    EXPECT_STREQ(name.buffer(), "node2");
    // The C function draws on the same counter as the manager's method, hence "node3". Its result
    // belongs to the caller and is given back with fpiFree.
    char *allocated = fpiGetUniqueNodeName();
    EXPECT_STREQ(allocated, "node3");
    fpiFree(allocated);
}

namespace
{
// The two buttons do nothing; the test only compares their addresses to see which one was kept.
void pressA(const char *, const char *, float, void *) {}
void pressB(const char *, const char *, float, void *) {}

// addToolbar works only while an overlay is being initialised, which is why it is called from
// here. The declarations are a local that ends with this function, yet the test reads them from
// the toolbar later, so the toolbar must hold its own copy.
int overlayInit()
{
    PRM_DeclList declarations;
    declarations.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("size", "Size"), PRM_DeclDefault(),
                                 PRM_DeclRange(), PRM_UI_BY_TYPE));
    PI_PluginMgr::get()->addToolbar("tools", "Tools", 2, true, false, &declarations);
    return 1;
}
} // namespace

TEST_F(PIRegistration, ButtonsAndToolbars)
{
    CPI_NodeInfo info = node("blur", "Blur", ok);
    ASSERT_EQ(fpiRegisterNode(&info), 1);
    PI_PluginNode *record = mgr->findNode("blur");
    EXPECT_TRUE(record->addButton("blur.reset", pressA));
    // The duplicate is refused and the first function stays, as the lookup below shows by
    // returning pressA.
    EXPECT_EQ(captured([&] { EXPECT_FALSE(record->addButton("blur.reset", pressB)); }),
              "Trying to add duplicate button 'blur.reset' for node 'blur'\n");
    EXPECT_EQ(record->findButton("blur.reset"), pressA);
    EXPECT_EQ(captured([&] { EXPECT_EQ(record->findButton("blur.none"), nullptr); }),
              "Node 'blur' couldn't find button command for 'blur.none'\n");

    // Toolbars exist only while an overlay initialises.
    EXPECT_EQ(captured([&] { mgr->addToolbar("t", "T", 0, false, false, nullptr); }),
              "Can't add toolbar now, no active overlay plugin!");
    CPI_OverlayInfo overlay = {};
    overlay.name = "bars";
    overlay.label = "Bars";
    overlay.initialize = overlayInit;
    overlay.draw = draw;
    ASSERT_EQ(fpiRegisterOverlay(&overlay), 1);
    PI_PluginOverlay *bars = mgr->findOverlay("bars");
    // Asserted, since the next line takes element 0.
    ASSERT_EQ(bars->getToolbars().size(), 1u);
    const PI_ToolbarInfo *toolbar = bars->getToolbars()[0];
    EXPECT_STREQ(toolbar->getName(), "tools");
    EXPECT_EQ(toolbar->getPlacement(), 2);
    EXPECT_TRUE(toolbar->getFirstOption());
    EXPECT_FALSE(toolbar->getSecondOption());
    ASSERT_EQ(toolbar->getDeclarations()->entries(), 1);
    EXPECT_STREQ((*toolbar->getDeclarations())(0).getName().buffer(), "size");
    // An overlay's prefix carries "overlay_" before its name, whereas a node's is just the name
    // and a dot.
    EXPECT_EQ(mgr->getDeclPrefix().compare("overlay_bars."), 0);

    // The two kinds have one hook each.
    EXPECT_NE(record->getButtonHook(), nullptr);
    // Buttons of nodes and of overlays are served by different hooks.
    EXPECT_NE(record->getButtonHook(), bars->getButtonHook());
}

TEST_F(PIRegistration, ListingsAreSortedByNameThenLabel)
{
    // Registered as b, a, c, so a listing in registration order would fail the checks below.
    CPI_ExpressionInfo b = expression("b", "Second", ok);
    CPI_ExpressionInfo a = expression("a", "First", ok);
    CPI_ExpressionInfo c = expression("c", "Third", ok);
    fpiRegisterExpression(&b);
    fpiRegisterExpression(&a);
    fpiRegisterExpression(&c);
    // The manager's listing replaces the old pair, hence three entries and not four.
    // PI_Table::getEntries, tested further down, keeps what the list already held.
    PI_Table::EntryList list = {{"zz", "old"}};
    mgr->getExpressionEntries(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[0].first.buffer(), "a");
    EXPECT_STREQ(list[2].second.buffer(), "Third");
    // Registration order is kept by the table itself.
    EXPECT_STREQ(mgr->findPlugin("b")->getLabel(), "Second");
}

namespace
{
std::vector<std::string> theShutdowns;
// Both shutdowns report failure by returning 0, so that deleting the table can be shown to stay
// silent about it. They also note their order.
int shutdownFirst()
{
    theShutdowns.push_back("first");
    return 0;
}
int shutdownSecond()
{
    theShutdowns.push_back("second");
    return 0;
}
// Orderings for PI_Table::sort. The names and labels in the test are chosen so that either one
// puts "a" first.
bool byLabel(const PI_Plugin *a, const PI_Plugin *b) { return strcmp(a->getLabel(), b->getLabel()) < 0; }
bool byName(const PI_Plugin *a, const PI_Plugin *b) { return strcmp(a->getName(), b->getName()) < 0; }
} // namespace

TEST(PITable, EntriesSortingAndDestruction)
{
    CPI_ExpressionInfo first = expression("m", "Z", shutdownFirst);
    CPI_ExpressionInfo second = expression("a", "Y", shutdownSecond);
    auto *table = new PI_Table;
    // The table owns what is added to it: deleting it shuts these records down and destroys them,
    // so the test does not delete them.
    PI_Plugin *m = new PI_PluginExpression(first);
    PI_Plugin *a = new PI_PluginExpression(second);
    EXPECT_FALSE(table->add(nullptr));
    table->add(m);
    table->add(a);
    EXPECT_EQ(table->find(nullptr), nullptr);
    EXPECT_EQ(table->find("a"), a);
    EXPECT_EQ(table->findByLabel("Z"), m);

    // Old and new pairs are sorted together.
    PI_Table::EntryList list = {{"b", "old"}};
    // The old pair "b" ends up between "a" and "m", so the sort covers the whole list and not just
    // the added part.
    table->getEntries(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_STREQ(list[0].first.buffer(), "a");
    EXPECT_STREQ(list[1].first.buffer(), "b");
    EXPECT_STREQ(list[2].first.buffer(), "m");

    // A sort holds until the table changes.
    table->sort(byLabel);
    // The labels are "Y" for a and "Z" for m, so a moves to the front although m was added first.
    EXPECT_TRUE(table->isSorted());
    EXPECT_EQ(table->get(0), a);
    table->sort(byName);
    EXPECT_EQ(table->get(0), a);
    table->sort(nullptr);
    // Removing takes the record out without destroying it, so the same pointer can be added again
    // below. It also drops the sorted state.
    EXPECT_TRUE(table->remove(m));
    EXPECT_FALSE(table->isSorted());
    table->add(m);
    table->sort(byLabel);
    EXPECT_EQ(table->get(0), a);

    // The last registered goes first; failing shutdowns print nothing.
    testing::internal::CaptureStdout();
    // Adding m again made it the last one registered, so its shutdown, noted as "first", runs
    // before that of a.
    delete table;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(theShutdowns, (std::vector<std::string>{"first", "second"}));
}

namespace
{
int theFMCleanups = 0;
// Only the address matters, as the private data that the record must carry.
int theFMData = 7;
void *fmCreate() { return &theFMData; }
// Counts only when it is handed the pointer fmCreate returned, so a cleanup called with other data
// would leave the count at 0.
void fmDestroy(void *data)
{
    if (data == &theFMData)
        ++theFMCleanups;
}
} // namespace

TEST(PIRecords, FileManagerKeepsItsPrivateData)
{
    CPI_FileManagerInfo info = {};
    info.name = "remote";
    info.label = "Remote";
    info.initialize = fmCreate;
    info.cleanup = fmDestroy;
    info.listDirectory = listDirectory;
    info.getMetadata = getMetadata;
    // Building the record already runs the initialiser, whose result becomes the private data;
    // deleting it passes that pointer to the cleanup exactly once.
    auto *record = new PI_PluginFM(info);
    EXPECT_EQ(record->getPrivateData(), &theFMData);
    delete record;
    EXPECT_EQ(theFMCleanups, 1);
}
