/*
 * Pins the layout that host and plug-ins share: the names, order and size of the function table,
 * the byte offsets of the image records, and the copying of the table into a plug-in. The checks
 * go from names to struct offsets to function addresses, because a plug-in reaches a function by
 * its slot and a slip at one stage would call the wrong one. The last test loads a plug-in library
 * and hands it a table whose entries are their own slot numbers, so that a wrong copy shows as a
 * wrong number.
 */
#include "PI_HostFunctions.h"

#include "OS_DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// The result points into a static string that the next call overwrites, so use it before asking
// for another path.
const char *
pluginPath(const char *name)
{
    static std::string path;
    path = std::string(VONK_BINARY_DIR) + "/tests/PI/plugins/" + name + ".so";
    return path.c_str();
}
} // namespace

// The published table: 302 functions, slot i holding the i-th name in
// byte-wise order, then the functions added since, appended in the order
// they were added. A plug-in built against it indexes the table by slot,
// so nothing may be inserted among them.
const char *const thePublishedNames[] = {
    "fpiAddBinary", "fpiAddButton", "fpiAddButtonStrip", "fpiAddChannelSelect", "fpiAddColorGroup",
    "fpiAddCurveIDToList", "fpiAddDisplayString", "fpiAddFile", "fpiAddFileIDToList",
    "fpiAddFileIDToSeqList", "fpiAddFloat", "fpiAddFloatKeypoint", "fpiAddFloatPair",
    "fpiAddFloatRGBAOGroup", "fpiAddHueCircle", "fpiAddIconButton", "fpiAddIconButtonStrip",
    "fpiAddIconToggle", "fpiAddImageOp", "fpiAddInput", "fpiAddIntKeypoint", "fpiAddIntPair",
    "fpiAddIntRGBAOGroup", "fpiAddInteger", "fpiAddMenu", "fpiAddPreferenceGroup",
    "fpiAddPreferenceValue", "fpiAddSequenceRange", "fpiAddShapeKeypoint", "fpiAddString",
    "fpiAddStringKeypoint", "fpiAddToggle", "fpiAddVarListGroup", "fpiApplyLut16", "fpiApplyLut8",
    "fpiBeginBezier", "fpiBeginFilledPoly", "fpiBeginLine", "fpiBeginPoly", "fpiBezierVertex",
    "fpiCanSetParameter", "fpiCheckSizeForFraction", "fpiClearMetadata", "fpiCloneMetadata",
    "fpiCloneNode", "fpiClose", "fpiCompute", "fpiCopyOutsideRegion", "fpiCopyRegion",
    "fpiCreateCurveIDList", "fpiCreateFileIDList", "fpiCreateFileIDSeqList", "fpiCreateMenuBar",
    "fpiCreateMetadata", "fpiCreateNewExecList", "fpiCreatePrivateData", "fpiCreateSpareFloat",
    "fpiCreateSpareInt", "fpiCreateSpareString", "fpiDefaultFrameVarExpand",
    "fpiDefaultGlobalVarExpand", "fpiDefaultSeqSearch", "fpiDefineIcon", "fpiDefineVarListGroup",
    "fpiDeleteCurveIDList", "fpiDeleteFileIDList", "fpiDeleteFileIDSeqList", "fpiDeleteMetadata",
    "fpiDestroyPrivateData", "fpiDisableNode", "fpiDisableParmFlag", "fpiDoMemoryTracking",
    "fpiDoRedraw", "fpiDrawArc", "fpiDrawCircle", "fpiDrawEllipse", "fpiDrawFilledArc",
    "fpiDrawFilledCircle", "fpiDrawFilledEllipse", "fpiDrawFilledRect", "fpiDrawLine",
    "fpiDrawRect", "fpiDrawText", "fpiEnableParameter", "fpiEnableParmFlag", "fpiEndBezier",
    "fpiEndGroup", "fpiEndLine", "fpiEndLineStyle", "fpiEndNode", "fpiEndParm", "fpiEndPoly",
    "fpiEndToolbar", "fpiEndVarList", "fpiEndView", "fpiError", "fpiExportInput", "fpiExportOutput",
    "fpiFileLength", "fpiFindLocalFile", "fpiFree", "fpiGetBinary", "fpiGetChannelSelect",
    "fpiGetConvertedImage", "fpiGetCurrentXScale", "fpiGetCurrentYScale", "fpiGetCurveIDFromList",
    "fpiGetCurveIDListSize", "fpiGetDeviceName", "fpiGetFileIDFromList", "fpiGetFileIDFromSeqList",
    "fpiGetFileIDListSize", "fpiGetFileIDSeqListSize", "fpiGetFileLastMod", "fpiGetFileSize",
    "fpiGetFilename", "fpiGetFlipbookRange", "fpiGetFloat", "fpiGetGlobalFrameRange",
    "fpiGetImageBitDepth", "fpiGetImageChannels", "fpiGetImageIsLog", "fpiGetImageIsPremultiplied",
    "fpiGetImageIsVideo", "fpiGetImagePixelRatio", "fpiGetImageRangeEnd", "fpiGetImageRangeIncr",
    "fpiGetImageRangeStart", "fpiGetImageSize", "fpiGetImageSubSupport", "fpiGetImageVideoGamma",
    "fpiGetImageViewerTime", "fpiGetInputContext", "fpiGetInputFullSize", "fpiGetInputOp",
    "fpiGetInputRange", "fpiGetInteger", "fpiGetIsDir", "fpiGetIsFile", "fpiGetLibraryName",
    "fpiGetLibraryPath", "fpiGetLine", "fpiGetMetaBool", "fpiGetMetaFloat32", "fpiGetMetaFloat64",
    "fpiGetMetaInt32", "fpiGetMetaInt64", "fpiGetMetaString", "fpiGetMetadataForOpen",
    "fpiGetMetadataFromSeqList", "fpiGetNodeName", "fpiGetNumInputs", "fpiGetParmEvalTime",
    "fpiGetPixel", "fpiGetPosition", "fpiGetPreferenceBool", "fpiGetPreferenceColor",
    "fpiGetPreferenceFile", "fpiGetPreferenceFloat", "fpiGetPreferenceInt",
    "fpiGetPreferenceString", "fpiGetProjectName", "fpiGetRead", "fpiGetSequenceParmRange",
    "fpiGetSourceImage", "fpiGetString", "fpiGetTmpDirectory", "fpiGetTrunc",
    "fpiGetUniqueNodeName", "fpiGetVarListSize", "fpiGetWrite", "fpiImportParm", "fpiInternalAlloc",
    "fpiInternalReAlloc", "fpiIntersectRegions", "fpiIsInputConnected", "fpiIsLittleEndian",
    "fpiIsOpen", "fpiIsParmUserSet", "fpiIsProcessingAborted", "fpiKernelToString", "fpiLineVertex",
    "fpiMemoryReport", "fpiMergeMetadata", "fpiMergeRegions", "fpiMoveVarListGroup", "fpiOpen",
    "fpiPatternMatch", "fpiPolyVertex", "fpiPrintMetadata", "fpiRead", "fpiRegisterCurveIO",
    "fpiRegisterDevice", "fpiRegisterExpression", "fpiRegisterFileImporter",
    "fpiRegisterFileManager", "fpiRegisterIconData", "fpiRegisterImageOp", "fpiRegisterImageReader",
    "fpiRegisterLUT", "fpiRegisterNewProjectHandler", "fpiRegisterNode", "fpiRegisterOverlay",
    "fpiRegisterScriptOption", "fpiRemoveInput", "fpiRemoveVarListGroup", "fpiRound",
    "fpiSetBezierInterp", "fpiSetBinary", "fpiSetColor", "fpiSetColorInsideRegion",
    "fpiSetColorOutsideRegion", "fpiSetConstantInterp", "fpiSetCubicInterp", "fpiSetCurrentTime",
    "fpiSetDeviceName", "fpiSetEaseInInterp", "fpiSetEaseInterp", "fpiSetEaseOutInterp",
    "fpiSetExpressionInterp", "fpiSetFileLastMod", "fpiSetFileSize", "fpiSetFilename",
    "fpiSetFloat", "fpiSetImageBitDepth", "fpiSetImageChannels", "fpiSetImageIsLog",
    "fpiSetImageIsPremultiplied", "fpiSetImageIsVideo", "fpiSetImagePixelRatio",
    "fpiSetImageRangeEnd", "fpiSetImageRangeIncr", "fpiSetImageRangeStart", "fpiSetImageSize",
    "fpiSetImageSubSupport", "fpiSetImageVideoGamma", "fpiSetImageViewerTime", "fpiSetInteger",
    "fpiSetIsDir", "fpiSetIsFile", "fpiSetLinearInterp", "fpiSetMetaBool", "fpiSetMetaFloat32",
    "fpiSetMetaFloat64", "fpiSetMetaInt32", "fpiSetMetaInt64", "fpiSetMetaString",
    "fpiSetNodeAutoKeyState", "fpiSetNodeIcon", "fpiSetNodeLocation", "fpiSetNodeSize",
    "fpiSetNodeThumbnail", "fpiSetNodeVisibleInTimeline", "fpiSetParmFloat", "fpiSetParmInt",
    "fpiSetParmShape", "fpiSetParmString", "fpiSetPosition", "fpiSetPrefFloat", "fpiSetPrefInt",
    "fpiSetPrefString", "fpiSetPreferenceBool", "fpiSetPreferenceColor", "fpiSetPreferenceFile",
    "fpiSetPreferenceFloat", "fpiSetPreferenceInt", "fpiSetPreferenceString", "fpiSetQuinticInterp",
    "fpiSetRead", "fpiSetSelectLock", "fpiSetSequenceParmRange", "fpiSetString", "fpiSetTimeRange",
    "fpiSetTrunc", "fpiSetWrite", "fpiSortFileIDList", "fpiSortFileIDSeqList", "fpiStartExecution",
    "fpiStartGroup", "fpiStartLineStyle", "fpiStartNewObject", "fpiStartNode", "fpiStartParm",
    "fpiStartToolbar", "fpiStartVarList", "fpiStartView", "fpiSwapFloat", "fpiSync",
    "fpiUnregisterCurveIO", "fpiUnregisterDevice", "fpiUnregisterExpression",
    "fpiUnregisterFileImporter", "fpiUnregisterFileManager", "fpiUnregisterImageOp",
    "fpiUnregisterImageReader", "fpiUnregisterLUT", "fpiUnregisterNode", "fpiUnregisterOverlay",
    "fpiUnregisterScriptOption", "fpiUnsetMetadata", "fpiWarning", "fpiWrite",
    // Added since.
    "fpiRunParallel",
};
// Length of the sorted part, slots 0 to 301. fpiRunParallel at slot 302 was appended and would
// sort before fpiWrite, so the order check has to stop ahead of it.
const int thePublishedSorted = 302;

TEST(PIHostTable, HoldsThePublishedFunctionsAtTheirSlots)
{
    // Adjacent string literals join in C++, so a comma lost in the list would merge two names
    // without a compile error of its own. Counting the entries stops the build in that case.
    static_assert(sizeof(thePublishedNames) / sizeof(thePublishedNames[0]) == 303,
                  "the published table has 303 functions");
    // This check is fatal because the loop below indexes thePublishedNames by the host's count,
    // and a larger count would read past the array.
    ASSERT_EQ(CPI_HOST_FUNCTION_COUNT, 303);
    // Equal sizes mean that the struct is 303 function pointers and nothing else, with no header
    // or padding to shift a slot.
    EXPECT_EQ(sizeof(CPI_HostFunctions), 303 * sizeof(void (*)()));
    for (int i = 0; i < CPI_HOST_FUNCTION_COUNT; ++i)
    {
        EXPECT_STREQ(PIgetHostFunctionName(i), thePublishedNames[i]) << "slot " << i;
        if (i > 0 && i < thePublishedSorted)
        {
            // strcmp compares bytes, so capitals come before small letters: fpiAddIntRGBAOGroup
            // precedes fpiAddInteger because 'R' is less than 'e'. Asking for strictly less also
            // rules out a name listed twice.
            EXPECT_LT(strcmp(thePublishedNames[i - 1], thePublishedNames[i]), 0) << "slot " << i;
        }
    }
    // One past the last valid index answers null, so a caller can detect the end of the table.
    EXPECT_EQ(PIgetHostFunctionName(303), nullptr);

    struct Slot
    {
        int index;
        const char *name;
        size_t offset;
    };
    // Samples from both ends and the middle. A member inserted or removed ahead of a sampled one
    // shifts its offset, so the late slots catch such a change almost anywhere in the struct.
    const Slot slots[] = {
        {0, "fpiAddBinary", offsetof(CPI_HostFunctions, fpiAddBinary)},
        {1, "fpiAddButton", offsetof(CPI_HostFunctions, fpiAddButton)},
        {79, "fpiDrawFilledRect", offsetof(CPI_HostFunctions, fpiDrawFilledRect)},
        {181, "fpiLineVertex", offsetof(CPI_HostFunctions, fpiLineVertex)},
        {182, "fpiMemoryReport", offsetof(CPI_HostFunctions, fpiMemoryReport)},
        {191, "fpiRegisterCurveIO", offsetof(CPI_HostFunctions, fpiRegisterCurveIO)},
        {202, "fpiRegisterOverlay", offsetof(CPI_HostFunctions, fpiRegisterOverlay)},
        {209, "fpiSetColor", offsetof(CPI_HostFunctions, fpiSetColor)},
        {297, "fpiUnregisterOverlay", offsetof(CPI_HostFunctions, fpiUnregisterOverlay)},
        {300, "fpiWarning", offsetof(CPI_HostFunctions, fpiWarning)},
        {301, "fpiWrite", offsetof(CPI_HostFunctions, fpiWrite)},
        {302, "fpiRunParallel", offsetof(CPI_HostFunctions, fpiRunParallel)},
    };
    for (const Slot &slot : slots)
    {
        EXPECT_STREQ(PIgetHostFunctionName(slot.index), slot.name);
        // With 8-byte pointers slot 79 must start at byte 632 and slot 302 at byte 2416.
        EXPECT_EQ(slot.offset, size_t(slot.index) * sizeof(void (*)())) << slot.name;
    }

    // Names and offsets say nothing about the contents, so a few members are compared with the
    // addresses of the host functions they have to hold.
    const CPI_HostFunctions &table = PIgetHostFunctions();
    EXPECT_EQ(table.fpiAddBinary, &fpiAddBinary);
    EXPECT_EQ(table.fpiRegisterOverlay, &fpiRegisterOverlay);
    EXPECT_EQ(table.fpiRead, &fpiRead);
    EXPECT_EQ(table.fpiWrite, &fpiWrite);
}

// A compiled plug-in has these offsets built in, so moving a field breaks it even where the source
// still compiles.
TEST(PIHostTable, ImageRecordIsTheDescriptionAndAPixelAddress)
{
    EXPECT_EQ(sizeof(CPI_ImageDesc), 84u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, bitsPerChannel), 24u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, dataKind), 32u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, premultiplied), 60u);
    EXPECT_EQ(offsetof(CPI_ImageDesc, backing), 64u);
    // The field sits at byte 64 in both structs, which is needed if the start of a CPI_Image is to
    // be read as a CPI_ImageDesc.
    EXPECT_EQ(offsetof(CPI_Image, backing), 64u);
    // A lower bound, since alignment may leave a gap: 84 is not a multiple of 8, so an 8-byte
    // aligned pointer can start at 88 at the earliest.
    EXPECT_GE(offsetof(CPI_Image, data), 84u);
}

// The plug-in side copies slot i into the pointer of the same name.
TEST(PIHostTable, PluginSideCopiesEachSlotToItsName)
{
    OS_DynamicLibrary library;
    ASSERT_TRUE(library.open(pluginPath("good"))) << library.getError();
    // The symbol is looked up by name alone, so the cast has to match the signature the plug-in
    // was compiled with; the compiler cannot check it.
    auto init = reinterpret_cast<CPI_InitFuncPtrsFunc>(library.findSymbol("cpiInitFuncPtrs"));
    ASSERT_NE(init, nullptr);

    // Holds slot numbers instead of function addresses. It is only there to be copied: a call
    // through it would jump to a small integer.
    CPI_HostFunctions numbered;
    uintptr_t values[CPI_HOST_FUNCTION_COUNT];
    for (int i = 0; i < CPI_HOST_FUNCTION_COUNT; ++i)
        values[i] = uintptr_t(i);
    static_assert(sizeof(values) == sizeof(numbered), "one word per slot");
    // memcpy puts the integers in as raw bytes, which avoids casting an integer to a function
    // pointer for each of the 303 members.
    memcpy(&numbered, values, sizeof(numbered));
    int version = 0;
    init(&numbered, &version);
    EXPECT_EQ(version, 2);

    // slot is both the position in the table and the value expected in the plug-in's variable of
    // that name.
    const struct
    {
        const char *name;
        uintptr_t slot;
    } expected[] = {{"fpiAddBinary", 0},
                    {"fpiDrawFilledRect", 79},
                    {"fpiMemoryReport", 182},
                    {"fpiRead", 190},
                    {"fpiWrite", 301},
                    {"fpiRunParallel", 302}};
    for (const auto &e : expected)
    {
        // findSymbol gives the address of the plug-in's pointer variable, not of a function. Read
        // as an integer, the variable yields the number copied into it, 79 for fpiDrawFilledRect.
        auto *variable = static_cast<uintptr_t *>(library.findSymbol(e.name));
        ASSERT_NE(variable, nullptr) << e.name;
        EXPECT_EQ(*variable, e.slot) << e.name;
    }
    // Leave the plug-in with the real table for whoever loads it next.
    init(&PIgetHostFunctions(), &version);
    library.close();
}
