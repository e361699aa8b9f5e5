#include "PI_HostFunctions.h"

#include "OS_DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
const char *
pluginPath(const char *name)
{
    static std::string path;
    path = std::string(VONK_BINARY_DIR) + "/tests/PI/plugins/" + name + ".so";
    return path.c_str();
}
} // namespace

TEST(PIHostTable, HoldsEveryFunctionOnceInByteOrder)
{
    ASSERT_EQ(CPI_HOST_FUNCTION_COUNT, 303);
    EXPECT_EQ(sizeof(CPI_HostFunctions), 303 * sizeof(void (*)()));
    for (int i = 1; i < CPI_HOST_FUNCTION_COUNT; ++i)
        EXPECT_LT(strcmp(PIgetHostFunctionName(i - 1), PIgetHostFunctionName(i)), 0)
            << "slot " << i;
    EXPECT_EQ(PIgetHostFunctionName(303), nullptr);

    struct Slot
    {
        int index;
        const char *name;
        size_t offset;
    };
    const Slot slots[] = {
        {0, "fpiAddBinary", offsetof(CPI_HostFunctions, fpiAddBinary)},
        {1, "fpiAddButton", offsetof(CPI_HostFunctions, fpiAddButton)},
        {79, "fpiDrawFilledRect", offsetof(CPI_HostFunctions, fpiDrawFilledRect)},
        {181, "fpiLineVertex", offsetof(CPI_HostFunctions, fpiLineVertex)},
        {182, "fpiMapFile", offsetof(CPI_HostFunctions, fpiMapFile)},
        {183, "fpiMemoryReport", offsetof(CPI_HostFunctions, fpiMemoryReport)},
        {192, "fpiRegisterCurveIO", offsetof(CPI_HostFunctions, fpiRegisterCurveIO)},
        {203, "fpiRegisterOverlay", offsetof(CPI_HostFunctions, fpiRegisterOverlay)},
        {210, "fpiSetColor", offsetof(CPI_HostFunctions, fpiSetColor)},
        {298, "fpiUnregisterOverlay", offsetof(CPI_HostFunctions, fpiUnregisterOverlay)},
        {302, "fpiWrite", offsetof(CPI_HostFunctions, fpiWrite)},
    };
    for (const Slot &slot : slots)
    {
        EXPECT_STREQ(PIgetHostFunctionName(slot.index), slot.name);
        EXPECT_EQ(slot.offset, size_t(slot.index) * sizeof(void (*)())) << slot.name;
    }

    const CPI_HostFunctions &table = PIgetHostFunctions();
    EXPECT_EQ(table.fpiAddBinary, &fpiAddBinary);
    EXPECT_EQ(table.fpiRegisterOverlay, &fpiRegisterOverlay);
    EXPECT_EQ(table.fpiWrite, &fpiWrite);
}

TEST(PIHostTable, ImageRecordIsTheDescriptionAndAPixelAddress)
{
    EXPECT_EQ(sizeof(CPI_ImageDesc), 84u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, bitsPerChannel), 24u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, dataKind), 32u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, premultiplied), 60u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, backing), 64u);
    EXPECT_EQ(offsetof(CPI_Image, backing), 64u);
    EXPECT_GE(offsetof(CPI_Image, data), 84u);
}

// The plug-in side copies slot i into the pointer of the same name.
TEST(PIHostTable, PluginSideCopiesEachSlotToItsName)
{
    OS_DynamicLibrary library;
    ASSERT_TRUE(library.open(pluginPath("good"))) << library.getError();
    auto init = reinterpret_cast<CPI_InitFuncPtrsFunc>(library.findSymbol("cpiInitFuncPtrs"));
    ASSERT_NE(init, nullptr);

    CPI_HostFunctions numbered;
    uintptr_t values[CPI_HOST_FUNCTION_COUNT];
    for (int i = 0; i < CPI_HOST_FUNCTION_COUNT; ++i)
        values[i] = uintptr_t(i);
    static_assert(sizeof(values) == sizeof(numbered), "one word per slot");
    memcpy(&numbered, values, sizeof(numbered));
    int version = 0;
    init(&numbered, &version);
    EXPECT_EQ(version, 2);

    const struct
    {
        const char *name;
        uintptr_t slot;
    } expected[] = {{"fpiAddBinary", 0},
                    {"fpiDrawFilledRect", 79},
                    {"fpiMapFile", 182},
                    {"fpiWrite", 302}};
    for (const auto &e : expected)
    {
        auto *variable = static_cast<uintptr_t *>(library.findSymbol(e.name));
        ASSERT_NE(variable, nullptr) << e.name;
        EXPECT_EQ(*variable, e.slot) << e.name;
    }
    // Leave the plug-in with the real table for whoever loads it next.
    init(&PIgetHostFunctions(), &version);
    library.close();
}
