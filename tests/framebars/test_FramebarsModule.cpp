// The framebars module on its own: opened with dlopen and handed a host
// table of recording stubs, it must store version 2, register its overlay
// record through the overlay slot, return the host's answer, unregister by
// name and draw with exactly three calls whose float arguments arrive as
// floats.

#include "vonk_plugin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>

namespace
{

// What the stubs saw, in order: the function's slot and its arguments.
struct Call
{
    int slot;
    std::vector<float> numbers;
    std::string text;
};

std::vector<Call> theCalls;
const CPI_OverlayInfo *theRecord = nullptr;
int theRegisterAnswer = 1;

size_t
slotOf(size_t offset)
{
    return offset / sizeof(void (*)(void));
}

#define SLOT(name) int(slotOf(offsetof(CPI_HostFunctions, name)))

// Every slot the test does not expect a call through records its index; a
// plug-in that calls it shows up in theCalls. The arguments are never read.
template <int I>
void
anyStub()
{
    theCalls.push_back({I, {}, "unexpected"});
}

template <int... I>
void
fillAny(void (**slots)(void), std::integer_sequence<int, I...>)
{
    ((slots[I] = &anyStub<I>), ...);
}

int
registerOverlay(const CPI_OverlayInfo *info)
{
    theRecord = info;
    theCalls.push_back({SLOT(fpiRegisterOverlay), {}, info && info->name ? info->name : ""});
    return theRegisterAnswer;
}

void
unregisterOverlay(const char *name)
{
    theCalls.push_back({SLOT(fpiUnregisterOverlay), {}, name ? name : "(null)"});
}

void
setColor(float r, float g, float b)
{
    theCalls.push_back({SLOT(fpiSetColor), {r, g, b}, ""});
}

void
drawFilledRect(float x, float y, float w, float h)
{
    theCalls.push_back({SLOT(fpiDrawFilledRect), {x, y, w, h}, ""});
}

class FramebarsModule : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string path = std::string(VONK_PLUGIN_DIR) + "/framebars.so";
        myHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(myHandle, nullptr) << dlerror();
        myInit = reinterpret_cast<CPI_InitFuncPtrsFunc>(dlsym(myHandle, "cpiInitFuncPtrs"));
        myRegister = reinterpret_cast<CPI_PluginInitFunc>(dlsym(myHandle, "rpiPluginInit"));
        myCleanup = reinterpret_cast<CPI_PluginCleanupFunc>(dlsym(myHandle, "upiPluginCleanup"));
        ASSERT_NE(myInit, nullptr);
        ASSERT_NE(myRegister, nullptr);
        ASSERT_NE(myCleanup, nullptr);

        static_assert(sizeof(CPI_HostFunctions) ==
                          CPI_HOST_FUNCTION_COUNT * sizeof(void (*)(void)),
                      "the table is the function pointers alone");
        void (*slots[CPI_HOST_FUNCTION_COUNT])(void);
        fillAny(slots, std::make_integer_sequence<int, CPI_HOST_FUNCTION_COUNT>());
        std::memcpy(&myTable, slots, sizeof(myTable));
        myTable.fpiRegisterOverlay = &registerOverlay;
        myTable.fpiUnregisterOverlay = &unregisterOverlay;
        myTable.fpiSetColor = &setColor;
        myTable.fpiDrawFilledRect = &drawFilledRect;
        theCalls.clear();
        theRecord = nullptr;
        theRegisterAnswer = 1;
    }
    void TearDown() override
    {
        if (myHandle)
            dlclose(myHandle);
    }

    void *myHandle = nullptr;
    CPI_InitFuncPtrsFunc myInit = nullptr;
    CPI_PluginInitFunc myRegister = nullptr;
    CPI_PluginCleanupFunc myCleanup = nullptr;
    CPI_HostFunctions myTable;
};

} // namespace

namespace
{

// The module's own symbols (local ones included) and their offsets from
// its load address, as nm lists them.
std::map<std::string, uintptr_t>
moduleSymbols(const std::string &path)
{
    std::map<std::string, uintptr_t> symbols;
    const std::string command = std::string(VONK_NM) + " --defined-only '" + path + "'";
    FILE *listing = popen(command.c_str(), "r");
    if (!listing)
        return symbols;
    char line[512];
    while (std::fgets(line, sizeof(line), listing))
    {
        unsigned long long offset = 0;
        char type = 0;
        char name[256];
        if (std::sscanf(line, "%llx %c %255s", &offset, &type, name) == 3)
            symbols[name] = uintptr_t(offset);
    }
    pclose(listing);
    return symbols;
}

} // namespace

// Handed a table whose entry i holds the value i, every host function
// pointer of the plug-in holds the index of the function of its name: the
// plug-in side is the same list as the host's, in the same order.
TEST_F(FramebarsModule, EachPointerHoldsItsSlot)
{
    const std::string path = std::string(VONK_PLUGIN_DIR) + "/framebars.so";
    const std::map<std::string, uintptr_t> symbols = moduleSymbols(path);
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void *>(myRegister), &info), 0);
    const uintptr_t base = reinterpret_cast<uintptr_t>(info.dli_fbase);

    uintptr_t values[CPI_HOST_FUNCTION_COUNT];
    for (int i = 0; i < CPI_HOST_FUNCTION_COUNT; ++i)
        values[i] = uintptr_t(i);
    CPI_HostFunctions table;
    std::memcpy(&table, values, sizeof(table));
    int version = 0;
    myInit(&table, &version);
    EXPECT_EQ(version, 2);

    // What each pointer variable holds, read at its place in the module.
    std::map<std::string, uintptr_t> held;
    for (const auto &symbol : symbols)
        if (symbol.first.rfind("fpi", 0) == 0)
            std::memcpy(&held[symbol.first], reinterpret_cast<const void *>(base + symbol.second),
                        sizeof(uintptr_t));
    EXPECT_EQ(held.size(), 303u);
    static const char *const names[] = {
#define VONK_PI_FN(result, name, arguments) #name,
#include "vonk_plugin_functions.h"
#undef VONK_PI_FN
    };
    for (uintptr_t index = 0; index < sizeof(names) / sizeof(names[0]); ++index)
    {
        auto it = held.find(names[index]);
        ASSERT_NE(it, held.end()) << names[index];
        EXPECT_EQ(it->second, index) << names[index];
    }
    // The ones the interface's description names.
    EXPECT_EQ(held["fpiAddBinary"], 0u);
    EXPECT_EQ(held["fpiDrawFilledRect"], 79u);
    EXPECT_EQ(held["fpiRegisterOverlay"], 202u);
    EXPECT_EQ(held["fpiSetColor"], 209u);
    EXPECT_EQ(held["fpiUnregisterOverlay"], 297u);
    EXPECT_EQ(held["fpiWrite"], 301u);
    EXPECT_EQ(held["fpiRunParallel"], 302u);
}

// The slots a plug-in built to the interface indexes the table by.
TEST(FramebarsTable, HostFunctionsSitAtTheirSlots)
{
    EXPECT_EQ(CPI_HOST_FUNCTION_COUNT, 303);
    const std::pair<int, int> slots[] = {
        {SLOT(fpiAddBinary), 0},          {SLOT(fpiDrawFilledRect), 79},
        {SLOT(fpiRegisterOverlay), 202},  {SLOT(fpiSetColor), 209},
        {SLOT(fpiUnregisterOverlay), 297}, {SLOT(fpiWrite), 301},
        {SLOT(fpiRunParallel), 302},
    };
    for (const auto &s : slots)
        EXPECT_EQ(s.first, s.second);
}

TEST_F(FramebarsModule, StoresVersionAndRegistersItsRecord)
{
    int version = -1;
    myInit(&myTable, &version);
    EXPECT_EQ(version, 2);
    EXPECT_TRUE(theCalls.empty());

    // The host's answer comes back, first acceptance, then refusal.
    for (int answer : {1, 0})
    {
        SCOPED_TRACE(answer);
        theCalls.clear();
        theRegisterAnswer = answer;
        EXPECT_EQ(myRegister(), answer);
        ASSERT_EQ(theCalls.size(), 1u);
        EXPECT_EQ(theCalls[0].slot, 202);
        ASSERT_NE(theRecord, nullptr);
        EXPECT_STREQ(theRecord->name, "framebars");
        EXPECT_STREQ(theRecord->label, "Mask 1:1.85");
        EXPECT_STREQ(theRecord->vendor, "Tarnwick");
        EXPECT_STREQ(theRecord->version, "2.2");
        EXPECT_NE(theRecord->draw, nullptr);
        // Everything else is empty.
        EXPECT_EQ(theRecord->helpFile, nullptr);
        EXPECT_EQ(theRecord->extra, nullptr);
        EXPECT_EQ(theRecord->initialize, nullptr);
        EXPECT_EQ(theRecord->cleanup, nullptr);
        EXPECT_EQ(theRecord->create, nullptr);
        EXPECT_EQ(theRecord->destroy, nullptr);
        EXPECT_EQ(theRecord->imageChanged, nullptr);
        EXPECT_EQ(theRecord->sizeChanged, nullptr);
        EXPECT_EQ(theRecord->parmChanged, nullptr);
        EXPECT_EQ(theRecord->viewChanged, nullptr);
        EXPECT_EQ(theRecord->leftPress, nullptr);
        EXPECT_EQ(theRecord->leftDrag, nullptr);
        EXPECT_EQ(theRecord->leftRelease, nullptr);
        EXPECT_EQ(theRecord->pointerEnter, nullptr);
        EXPECT_EQ(theRecord->pointerMove, nullptr);
        EXPECT_EQ(theRecord->pointerLeave, nullptr);
        EXPECT_EQ(theRecord->text, nullptr);
        EXPECT_EQ(theRecord->value, 0);
    }

    theCalls.clear();
    myCleanup();
    ASSERT_EQ(theCalls.size(), 1u);
    EXPECT_EQ(theCalls[0].slot, 297);
    EXPECT_EQ(theCalls[0].text, "framebars");
}

// Exactly one colour and two rectangles, in order, with the values as
// floats: through an unprototyped pointer they would arrive as doubles and
// read back as other numbers.
TEST_F(FramebarsModule, DrawsTwoBlackBars)
{
    int version = 0;
    myInit(&myTable, &version);
    ASSERT_EQ(myRegister(), 1);
    ASSERT_NE(theRecord, nullptr);
    theCalls.clear();
    for (int id : {0, 7})
    {
        SCOPED_TRACE(id);
        theCalls.clear();
        int privateData = 0;
        theRecord->draw(id ? &privateData : nullptr, id);
        ASSERT_EQ(theCalls.size(), 3u);
        EXPECT_EQ(theCalls[0].slot, 209);
        EXPECT_EQ(theCalls[0].numbers, (std::vector<float>{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(theCalls[1].slot, 79);
        EXPECT_EQ(theCalls[1].numbers, (std::vector<float>{0.0f, 0.0f, 1.0f, 0.27027026f}));
        EXPECT_EQ(theCalls[2].slot, 79);
        EXPECT_EQ(theCalls[2].numbers, (std::vector<float>{0.0f, 0.8108108f, 1.0f, 1.0f}));
    }
    // The open band between the bars is 1/1.85 of the height.
    EXPECT_NEAR(0.8108108f - 0.27027026f, 1.0f / 1.85f, 1e-6f);
}
