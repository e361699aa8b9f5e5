/*
 * Implements host functions that plug-ins call for reports, files, texts, icons, images and
 * numbers, together with the hooks behind some of them. Calls that need the rest of the program go
 * through the plug-in manager, the path cache or a hook, each fetched or tested at the time of the
 * call. The image functions work directly on the caller's samples, and their arithmetic counts
 * rowPadding in pixels, not bytes. Texts returned as char pointers that are not const are newly
 * allocated for the caller.
 */
#include "PI_Util.h"

#include "OS_SysInfo.h"
#include "OS_Tag.h"
#include "PI_EvalContext.h"
#include "PI_HostFunctions.h"
#include "PI_PathCache.h"
#include "PI_Plugin.h"
#include "PI_PluginMgr.h"
#include "PI_PluginSO.h"
#include "UT_Color.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// The hooks stay null until the matching setter is called, so every use tests for null first.
PI_DefineIconHook theDefineIconHook = nullptr;
PI_IconDataHook theIconDataHook = nullptr;
PI_AbortCheckHook theAbortCheckHook = nullptr;
PI_ParallelHook theParallelHook = nullptr;

// Copies text into buffer, cut to size - 1 characters and terminated.
void
copyCut(char *buffer, int size, const char *text)
{
    // Without room for even the terminator the buffer is left untouched.
    if (!buffer || size <= 0)
        return;
    size_t n = text ? strlen(text) : 0;
    // With size 4 and the text "plugin", n drops from 6 to 3 and the buffer receives "plu" and the
    // terminator.
    if (n > size_t(size - 1))
        n = size_t(size - 1);
    // A null text gives n = 0, and skipping the copy keeps memcpy from being handed a null
    // pointer.
    if (n)
        memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// A new text of the first n characters, allocated for the plug-in side.
char *
allocCopy(const char *text, size_t n)
{
    // One byte more than n for the terminator. The text need not end at n, which lets callers copy
    // just a prefix.
    char *copy = static_cast<char *>(fpiInternalAlloc(n + 1, __FILE__, __LINE__));
    if (copy)
    {
        memcpy(copy, text, n);
        copy[n] = '\0';
    }
    return copy;
}

UT_Color
iconColor(int red, int green, int blue)
{
    // Maps 0 to 255 onto 0.0 to 1.0 without clamping, so 51 becomes 0.2 and 510 becomes 2.0.
    return UT_Color(UT_Color::RGB, float(red) / 255.0f, float(green) / 255.0f,
                    float(blue) / 255.0f);
}

// Whether a table may be applied to the image: data present, a sensible
// size and a channel that exists (or -1 for all).
bool
lutApplies(const CPI_Image *image, int channel)
{
    // These conditions are what applyTable relies on: they keep its size_t conversions from seeing
    // a negative number and its channel offset inside a pixel.
    return image && image->data && image->width > 0 && image->height > 0 &&
           image->channels > 0 && image->rowPadding >= 0 && channel >= -1 &&
           channel < image->channels;
}

// Rows are width pixels apart plus the record's extra pixels, as fpiGetLine
// steps; the extra pixels themselves are left as they are.
template <typename Sample, typename Table>
void
applyTable(CPI_Image *image, const Table *table, int channel)
{
    // With width 4, 3 channels and a padding of 2, a row has 12 samples to change and the next row
    // starts 18 samples on, so 6 are skipped.
    size_t stride = size_t(image->channels);
    size_t rowSamples = size_t(image->width) * stride;
    size_t rowStep = (size_t(image->width) + size_t(image->rowPadding)) * stride;
    Sample *row = static_cast<Sample *>(image->data);
    for (int y = 0; y < image->height; ++y, row += rowStep)
    {
        // Channel -1 changes every sample of the row. With 3 channels and a width of 4, channel 1
        // changes samples 1, 4, 7 and 10.
        if (channel < 0)
            for (size_t i = 0; i < rowSamples; ++i)
                row[i] = table[row[i]];
        else
            for (size_t i = size_t(channel); i < rowSamples; i += stride)
                row[i] = table[row[i]];
    }
}

// Bytes per sample and per row of a plug-in image, in a width that holds
// every product.
ptrdiff_t
sampleBytes(const CPI_Image *image)
{
    // Gives 1 for 8 bits, 2 for 16 and 4 for 32. The result is signed so that differences of
    // coordinates can be multiplied by it without wrapping.
    return ptrdiff_t(image->bitsPerChannel / 8);
}
} // namespace

void
PIaddError(int code, ...)
{
    va_list args;
    va_start(args, code);
    // The list goes on unread to the error manager, so the arguments must fit what the code's
    // message expects. Calls in this file use code 0 with one text.
    UT_ErrorMgr::get()->addAbortV("PI", code, args);
    va_end(args);
}

void
PIaddWarning(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addWarningV("PI", code, args);
    va_end(args);
}

void
PIsetDefineIconHook(PI_DefineIconHook hook)
{
    theDefineIconHook = hook;
}

void
PIsetIconDataHook(PI_IconDataHook hook)
{
    theIconDataHook = hook;
}

void
PIsetAbortCheckHook(PI_AbortCheckHook hook)
{
    theAbortCheckHook = hook;
}

void
PIsetParallelHook(PI_ParallelHook hook)
{
    theParallelHook = hook;
}

//---------------------------------------------------------------------------
// Reports.

void
fpiError(const char *message)
{
    PIaddError(0, message ? message : "");
}

void
fpiWarning(const char *message)
{
    PIaddWarning(0, message ? message : "");
}

//---------------------------------------------------------------------------
// Files and libraries.

int
fpiFindLocalFile(char *buffer, int size, const char *pattern, int where, int recursive)
{
    // An empty pattern or an unknown place is reported as an error, whereas finding no file just
    // answers 0.
    if (!pattern || !*pattern)
    {
        PIaddError(0, "Empty pattern to search for");
        return 0;
    }
    int kind;
    if (where == 0)
        kind = PI_PathCache::PLUGIN_PATH;
    else if (where == 1)
        kind = PI_PathCache::SYSTEM_PATH;
    else
    {
        PIaddError(0, "Unknown path to search in");
        return 0;
    }
    PI_PathCache *cache = PI_PathCache::get();
    if (!cache)
        return 0;
    PI_PathCache::FileList files;
    cache->findFiles(files, kind, pattern, nullptr, recursive != 0);
    if (files.empty())
        return 0;
    // Only the first match is handed out, cut to the buffer's size if need be.
    copyCut(buffer, size, files.front().buffer());
    return 1;
}

int
fpiPatternMatch(const char *text, const char *pattern)
{
    return UTmatchPattern(text, pattern, true) ? 1 : 0;
}

void
fpiGetTmpDirectory(char *buffer, int size)
{
    OS_Tag *tag = OS_Tag::get();
    copyCut(buffer, size, tag ? tag->getPath() : "");
}

const char *
fpiGetLibraryName(const char *plugin)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_Plugin *record = mgr ? mgr->findPlugin(plugin) : nullptr;
    PI_PluginSO *library = record ? record->getLibrary() : nullptr;
    // The text belongs to the library object, so the pointer must not be freed and is good only as
    // long as that object exists.
    return library ? library->getPath() : nullptr;
}

const char *
fpiGetLibraryPath(const char *plugin)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_Plugin *record = mgr ? mgr->findPlugin(plugin) : nullptr;
    PI_PluginSO *library = record ? record->getLibrary() : nullptr;
    return library ? library->getDirectory() : nullptr;
}

//---------------------------------------------------------------------------
// Texts.

int
fpiKernelToString(const float *values, int columns, int rows, char *buffer, int size)
{
    // Both dimensions must be odd, so that the kernel has a middle element.
    if (columns <= 0 || rows <= 0 || columns % 2 == 0 || rows % 2 == 0 || !values || !buffer ||
        size <= 0)
        return 0;
    size_t used = 0;
    size_t count = size_t(columns) * size_t(rows);
    for (size_t i = 0; i < count; ++i)
    {
        char text[64];
        // Six significant digits at most, followed by a blank: 0.25 becomes "0.25 ". The blank
        // after the last value stays in the result.
        int n = snprintf(text, sizeof(text), "%g ", double(values[i]));
        // The extra 1 reserves the terminator: the values 1, 0, 1 make six characters and need a
        // size of 7. On failure the buffer may hold an unterminated part, so it counts only when
        // the answer is 1.
        if (n < 0 || used + size_t(n) + 1 > size_t(size))
            return 0;
        memcpy(buffer + used, text, size_t(n));
        used += size_t(n);
    }
    buffer[used] = '\0';
    return 1;
}

int
fpiCheckSizeForFraction(const char *size, char **result)
{
    if (!size)
    {
        if (result)
            *result = nullptr;
        return 0;
    }
    size_t n = strlen(size);
    bool fraction = false;
    size_t keep = n;
    // A suffix counts only when no letter stands before it: "0.5f" answers 1 with "0.5", "1080p"
    // answers 0 with "1080", and "half" stays whole. The cast is needed because isalpha is
    // undefined for negative values.
    if (n >= 2 && !isalpha(static_cast<unsigned char>(size[n - 2])))
    {
        char last = size[n - 1];
        if (last == 'F' || last == 'f')
        {
            fraction = true;
            keep = n - 1;
        }
        else if (last == 'P' || last == 'p')
            keep = n - 1;
    }
    // A copy is made even when there was no suffix, so the caller has a text to release whenever
    // it asked for one and the allocation succeeded.
    if (result)
        *result = allocCopy(size, keep);
    return fraction ? 1 : 0;
}

//---------------------------------------------------------------------------
// Icons, projects, node names.

void
fpiDefineIcon(const char *name, const char *t1, const char *t2, const char *t3, const char *t4,
              const char *t5, const char *t6, int red, int green, int blue)
{
    // Without a hook the icon is dropped, not kept for later, so the hook has to be set before
    // plug-ins define icons.
    if (theDefineIconHook && name && *name)
        theDefineIconHook(name, t1, t2, t3, t4, t5, t6, iconColor(red, green, blue));
}

void
fpiRegisterIconData(const char *name, int width, int height, const void *data, int red,
                    int green, int blue)
{
    // The hook takes the colour before the data and the size after it, unlike this function.
    if (theIconDataHook && name && *name)
        theIconDataHook(name, iconColor(red, green, blue), data, width, height);
}

const char *
fpiGetProjectName()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return "";
    // The context of a running evaluation takes precedence over the manager's own project name.
    if (PI_EvalContext *context = mgr->getContext())
        return context->getProjectName();
    return mgr->getProjectName();
}

void
fpiRegisterNewProjectHandler(CPI_NewProjectFunc handler)
{
    if (PI_PluginMgr *mgr = PI_PluginMgr::get())
        mgr->addNewProjectHandler(handler);
}

char *
fpiGetUniqueNodeName()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return nullptr;
    UT_CharString name;
    mgr->makeUniqueNodeName(name);
    return allocCopy(name.buffer(), size_t(name.length()));
}

//---------------------------------------------------------------------------
// Images.

void
fpiApplyLut8(CPI_Image *image, const unsigned char *table, int channel)
{
    if (!image)
        return;
    // A wrong depth is reported because the samples would be read at the wrong width; a null table
    // or an unusable size or channel is passed over silently.
    if (image->bitsPerChannel != 8)
    {
        char text[64];
        snprintf(text, sizeof(text), "cpiApplyLut8 called with a %d-bit image",
                 image->bitsPerChannel);
        PIaddError(0, text);
        return;
    }
    // Samples index the table directly, so it must have 256 entries.
    if (table && lutApplies(image, channel))
        applyTable<unsigned char>(image, table, channel);
}

void
fpiApplyLut16(CPI_Image *image, const unsigned short *table, int channel)
{
    if (!image)
        return;
    if (image->bitsPerChannel != 16)
    {
        char text[64];
        snprintf(text, sizeof(text), "cpiApplyLut16 called with a %d-bit image",
                 image->bitsPerChannel);
        PIaddError(0, text);
        return;
    }
    // Here the index runs up to 65535, so the table must have 65536 entries.
    if (table && lutApplies(image, channel))
        applyTable<unsigned short>(image, table, channel);
}

void *
fpiGetLine(CPI_Image *image, int y)
{
    if (!image)
        return nullptr;
    ptrdiff_t row = ptrdiff_t(image->width) + image->rowPadding;
    // y is in the image's own coordinates, whose first row is image->y. With width 100, padding 4,
    // 3 channels of 16 bits, image->y 10 and y 12, the offset is 2 * 104 * 3 * 2 = 1248 bytes. The
    // caller must keep y within the image's rows.
    ptrdiff_t offset = (ptrdiff_t(y) - image->y) * row * image->channels * sampleBytes(image);
    return static_cast<char *>(image->data) + offset;
}

void *
fpiGetPixel(CPI_Image *image, int x, int y)
{
    if (!image)
        return nullptr;
    ptrdiff_t row = ptrdiff_t(image->width) + image->rowPadding;
    // Counts whole pixels first and scales to bytes afterwards. With the same image, image->x 0
    // and x 5, this gives 5 + 104 * 2 = 213 pixels, or 1278 bytes.
    ptrdiff_t pixel = (ptrdiff_t(x) - image->x) + row * (ptrdiff_t(y) - image->y);
    return static_cast<char *>(image->data) + pixel * image->channels * sampleBytes(image);
}

//---------------------------------------------------------------------------
// Numbers and the machine.

int
fpiRound(float value)
{
    // Halves go upwards: 2.5 gives 3 and -2.5 gives -2. Adding in double matters, since in float
    // the largest value below 0.5 would be rounded up to 1.
    double r = std::floor(double(value) + 0.5);
    // Beyond the range of an int (or not a number) the nearest end is the
    // answer rather than an undefined conversion.
    if (!(r >= double(INT_MIN)))
        return r != r ? 0 : INT_MIN;
    if (r > double(INT_MAX))
        return INT_MAX;
    return int(r);
}

float
fpiSwapFloat(float value)
{
    unsigned char bytes[sizeof(float)];
    // Copying the bytes avoids reading a float through an unrelated pointer type. The loop then
    // swaps from both ends: 3F 80 00 00 becomes 00 00 80 3F.
    memcpy(bytes, &value, sizeof(float));
    for (size_t i = 0; i < sizeof(float) / 2; ++i)
    {
        unsigned char t = bytes[i];
        bytes[i] = bytes[sizeof(float) - 1 - i];
        bytes[sizeof(float) - 1 - i] = t;
    }
    float swapped;
    memcpy(&swapped, bytes, sizeof(float));
    return swapped;
}

int
fpiIsLittleEndian()
{
    return OSisLittleEndian() ? 1 : 0;
}

int
fpiIsProcessingAborted()
{
    return !theAbortCheckHook || theAbortCheckHook() ? 1 : 0;
}

int
fpiRunParallel(int count, CPI_ParallelFunc func, void *data)
{
    // An empty job succeeds before func is looked at, so a null func fails only when there is work
    // to do.
    if (count <= 0)
        return 1;
    if (!func)
        return 0;
    if (theParallelHook)
        return theParallelHook(count, func, data) ? 1 : 0;
    // Without a hook the whole range is done in one call on the calling thread, and only the
    // answer 1 counts as success.
    return func(data, 0, count) == 1 ? 1 : 0;
}
