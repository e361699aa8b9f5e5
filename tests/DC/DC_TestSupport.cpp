/*
 * Brings up the message system, looks and plug-in manager around each test and takes them down
 * again, and supplies a look-up-table plug-in that lives in the test program itself. The plug-in
 * declares its parameters in testInitialize and sets some of them in testProcess, steered by two
 * globals that SetUp resets. Panels post their change notices, so a test has to call pump before
 * it looks at what a DC_EventCounter heard. The remaining helpers turn a panel into its saved text
 * and feed text back as the action it describes.
 */
#include "DC_TestSupport.h"

#include "DC_Converter.h"
#include "MSG_MessageFactory.h"
#include "MSG_Queue.h"
#include "PI_BuiltIns.h"
#include "PI_HostFunctions.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "SI_Looks.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Event.h"
#include "UI_TestSupport.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"
#include "MSG_Name.h"

#include <memory>

int DCtestSetCount = -1;
int DCtestProcessRuns = 0;

namespace {

// Only its address matters: it gives testOpen a non-null instance to return, and testClose has
// nothing to free.
int theInstance;

void *
testOpen(CPI_ImageDesc)
{
    return &theInstance;
}

void
testClose(void *)
{
}

void
testProcess(void *, CPI_ImageDesc)
{
    // Counted before the early return, so a run shows up even when the plug-in is told to set
    // nothing.
    ++DCtestProcessRuns;
    if (DCtestSetCount < 0)
        return;
    // All three go through the float setter, although "count" is an integer and "mode" a menu
    // whose item 0 is "lin".
    fpiSetFloat(float(DCtestSetCount), "count", 1.0f, 0);
    fpiSetFloat(3.0f, "gamma", 1.0f, 0);
    fpiSetFloat(0.0f, "mode", 1.0f, 0);
}

// Scales every value by "gamma".
void
testApply(void *, float *dst, const float *src, int count, int channels)
{
    // If the parameter cannot be read the gain is 1, and the values pass through unchanged.
    float gamma = 1.0f;
    if (!fpiGetFloat(&gamma, "gamma", 1.0f))
        gamma = 1.0f;
    for (int i = 0; i < count * channels; ++i)
        dst[i] = src[i] * gamma;
}

int
testInitialize()
{
    // The null ends the list. Positions are the menu's values, so the default of 2 below means
    // "video".
    static const char *const modes[] = {"lin", "log", "video", "raw", nullptr};
    fpiAddInteger("count", "Count", 1, 0, 10, 0, "", "");
    fpiAddFloat("gamma", "Gamma", 0.5f, 0.0f, 4.0f, 0, "", "");
    fpiAddMenu("mode", "Mode", 2, modes, "", "");
    fpiAddFile("table", "Table", "", "", "");
    fpiAddToggle("flip", "Flip", 0, 0, "", "");
    fpiAddString("note", "Note", "", 0, 0, "", "");
    fpiAddBinary("blob");
    fpiAddSequenceRange(1, 10, 0, "", "");
    return 1;
}

void *
testGetTable(void *, int, int, int, int)
{
    return nullptr;
}

} // namespace

const CPI_LUTInfo &
DCtestLUT()
{
    // A static record is built once and stays at the same address until the program ends, so a
    // plug-in object may go on referring to it after the call.
    static const CPI_LUTInfo info = {
        "dctest",    "Test",      "Tests",     "1.0",   nullptr,      nullptr,     testInitialize,
        nullptr,     testOpen,    testClose,   nullptr,  nullptr,     testGetTable, testProcess,
        testApply};
    return info;
}

MSG_Message *
DC_EventCounter::handleMessage(MSG_Message *msg)
{
    auto *event = dynamic_cast<UI_Event *>(msg);
    // Only value changes without a callback are counted and consumed here. Everything else goes to
    // the base class.
    if (event && event->getType() == UI_Event::VALUE_CHANGE && !event->getCallback())
    {
        mySenders.push_back(event->getSender());
        return nullptr;
    }
    return UI_Object::handleMessage(msg);
}

void
DC_Fixture::SetUp()
{
    // These are globals, so a value left by one test would otherwise change what the plug-in does
    // in the next.
    DCtestSetCount = -1;
    DCtestProcessRuns = 0;
    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    ASSERT_TRUE(UIregisterTypes());
    ASSERT_TRUE(SI_Looks::start());
    PI_PluginMgr::FileList files;
    for (const std::string &file : pluginFiles())
        files.emplace_back(file.c_str());
    // What the start prints is held back and shown only if the start fails.
    testing::internal::CaptureStdout();
    // The manager starts with no files, then gets the built-ins, and only then loads the test's
    // plug-in files. The chain stops at the first step that fails.
    bool ok = PI_PluginMgr::start(PI_PluginMgr::LUT | PI_PluginMgr::FILEMANAGER,
                                  PI_PluginMgr::FileList()) &&
              PI_BuiltIns::start() && PI_PluginMgr::get()->initialize(files);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << out;
}

void
DC_Fixture::TearDown()
{
    // Pending messages are delivered while everything they may need is still running.
    pump();
    testing::internal::CaptureStdout();
    PI_BuiltIns::stop();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
    SI_Looks::stop();
    UIunregisterTypes();
    MSG_Queue::stop();
}

bool
DC_Fixture::addLUT(const CPI_LUTInfo &info)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    return mgr && mgr->addLUT(new PI_PluginLUT(info));
}

void
DC_Fixture::pump()
{
    // At most 100 rounds, so handlers that keep posting new messages cannot hang a test.
    for (int i = 0; i < 100; ++i)
    {
        MSG_Queue *queue = MSG_Queue::get();
        if (!queue || queue->getNumPending() == 0)
            return;
        queue->dispatch(0);
    }
}

std::string
DC_Fixture::saved(const DC_Converter &panel, int indent)
{
    UT_StrStream os;
    EXPECT_TRUE(panel.saveState(indent, os));
    // An empty stream may give a null buffer, from which a std::string must not be built.
    return os.getCharString().buffer() ? os.getCharString().buffer() : "";
}

bool
DC_Fixture::apply(DC_Converter &panel, const std::string &text)
{
    std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(text.c_str()));
    if (auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get()))
        return panel.handleSetValue(*set);
    if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(msg.get()))
        return panel.handleToggle(*toggle);
    // Fails the test outright, because false alone would look like a panel refusing a valid
    // action.
    ADD_FAILURE() << "no action made of " << text;
    return false;
}
