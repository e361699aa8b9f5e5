#include "CE_BuiltIns.h"

#include "PI_HostFunctions.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginMgr.h"

#include <cstring>

namespace {

const char theHeader[] = "// Vonk Curve Exporter\n\n";
static_assert(sizeof(theHeader) - 1 == CE_BuiltIns::HEADER_SIZE, "the header is 24 bytes");

const char *const theWriteError = "Couldn't write to the vonk curve file!";

// One curve of an imported file: its name and its text, both pointing into
// the handle's buffer, each ended by a zero byte.
struct Pair
{
    const char *name;
    const char *text;
};

// One open file. An import keeps the bytes read and the pairs found in
// them; an export remembers that a write failed, so that one failure is
// reported once and nothing more is written.
struct Handle
{
    PI_OpenFile *file;
    char *buffer;
    Pair *pairs;
    int64_t count;
    int failed;
};

void *
allocate(size_t size)
{
    return fpiInternalAlloc(size, __FILE__, __LINE__);
}

Handle *
newHandle()
{
    Handle *h = static_cast<Handle *>(allocate(sizeof(Handle)));
    if (h)
    {
        h->file = nullptr;
        h->buffer = nullptr;
        h->pairs = nullptr;
        h->count = 0;
        h->failed = 0;
    }
    return h;
}

void
freeHandle(Handle *h)
{
    if (!h)
        return;
    if (h->pairs)
        fpiFree(h->pairs);
    if (h->buffer)
        fpiFree(h->buffer);
    if (h->file)
        fpiClose(h->file);
    fpiFree(h);
}

// Reads up to count bytes, through short reads, until the end of the file;
// the number read.
int64_t
readAll(PI_OpenFile *file, char *buffer, int64_t count)
{
    int64_t done = 0;
    while (done < count)
    {
        const int64_t n = fpiRead(file, buffer + done, count - done);
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

// Splits the bytes read into lines; only lines ended by a line feed count.
// A line without a colon, or an empty one, is skipped.
bool
parseLines(Handle *h, int64_t size, PI_CurveIDList *ids)
{
    int64_t lines = 0;
    for (int64_t i = 0; i < size; ++i)
        if (h->buffer[i] == '\n')
            ++lines;
    if (lines == 0)
        return true;
    h->pairs = static_cast<Pair *>(allocate(size_t(lines) * sizeof(Pair)));
    if (!h->pairs)
        return false;
    int64_t start = 0;
    for (int64_t i = 0; i < size; ++i)
    {
        if (h->buffer[i] != '\n')
            continue;
        char *line = h->buffer + start;
        const int64_t length = i - start;
        start = i + 1;
        h->buffer[i] = '\0';
        char *colon = length > 0 ? static_cast<char *>(std::memchr(line, ':', size_t(length)))
                                 : nullptr;
        if (!colon)
            continue;
        *colon = '\0';
        h->pairs[h->count].name = line;
        h->pairs[h->count].text = colon + 1;
        ++h->count;
        fpiAddCurveIDToList(ids, line);
    }
    return true;
}

int
initialize()
{
    return 1;
}

int
cleanup()
{
    return 1;
}

void *
openImport(PI_Metadata *metadata, PI_CurveIDList *ids)
{
    Handle *h = newHandle();
    if (!h)
        return nullptr;
    h->file = fpiOpen(metadata);
    if (!h->file)
    {
        fpiError("Couldn't open file for import!");
        freeHandle(h);
        return nullptr;
    }
    char header[CE_BuiltIns::HEADER_SIZE];
    if (readAll(h->file, header, CE_BuiltIns::HEADER_SIZE) < CE_BuiltIns::HEADER_SIZE)
    {
        fpiError("Couldn't read Vonk Curve header info!");
        freeHandle(h);
        return nullptr;
    }
    if (std::memcmp(header, theHeader, CE_BuiltIns::HEADER_SIZE) != 0)
    {
        fpiError("This is not a valid vonk curve file!");
        freeHandle(h);
        return nullptr;
    }
    // The length only sizes the buffer once it is known to be sane; what
    // is parsed is what was actually read.
    int64_t length = 0;
    if (!fpiFileLength(h->file, &length))
    {
        fpiError("Couldn't find the length of the vonk curve file!");
        freeHandle(h);
        return nullptr;
    }
    if (length > CE_BuiltIns::MAX_FILE_SIZE)
    {
        fpiError("This vonk curve file is larger than 16 MiB!");
        freeHandle(h);
        return nullptr;
    }
    const int64_t rest = length - CE_BuiltIns::HEADER_SIZE;
    if (rest > 0)
    {
        h->buffer = static_cast<char *>(allocate(size_t(rest)));
        if (!h->buffer)
        {
            fpiError("Out of memory");
            freeHandle(h);
            return nullptr;
        }
        const int64_t got = readAll(h->file, h->buffer, rest);
        if (!parseLines(h, got, ids))
        {
            fpiError("Out of memory");
            freeHandle(h);
            return nullptr;
        }
    }
    return h;
}

char *
importCurve(void *handle, const char *id)
{
    Handle *h = static_cast<Handle *>(handle);
    if (h && id)
        for (int64_t i = 0; i < h->count; ++i)
            if (std::strcmp(h->pairs[i].name, id) == 0)
            {
                const size_t n = std::strlen(h->pairs[i].text) + 1;
                char *copy = static_cast<char *>(allocate(n));
                if (copy)
                    std::memcpy(copy, h->pairs[i].text, n);
                return copy;
            }
    fpiError("Couldn't find a valid vonk curve string!");
    return nullptr;
}

// Writes the bytes; on the first short write reports the failure once.
bool
put(Handle *h, const char *bytes, int64_t count)
{
    if (h->failed)
        return false;
    if (count > 0 && fpiWrite(h->file, bytes, count) != count)
    {
        h->failed = 1;
        fpiError(theWriteError);
        return false;
    }
    return true;
}

void *
openExport(PI_Metadata *metadata, PI_CurveIDList *)
{
    Handle *h = newHandle();
    if (!h)
        return nullptr;
    h->file = fpiOpen(metadata);
    if (!h->file)
    {
        fpiError("Couldn't open file for export!");
        freeHandle(h);
        return nullptr;
    }
    if (!put(h, theHeader, CE_BuiltIns::HEADER_SIZE))
    {
        freeHandle(h);
        return nullptr;
    }
    return h;
}

int
exportCurve(void *handle, const char *id, const char *curve)
{
    Handle *h = static_cast<Handle *>(handle);
    if (!h)
        return 0;
    const char *name = id ? id : "";
    const char *text = curve ? curve : "";
    const bool ok = put(h, name, int64_t(std::strlen(name))) && put(h, ": ", 2) &&
                    put(h, text, int64_t(std::strlen(text))) && put(h, ";\n", 2);
    return ok ? 1 : 0;
}

int
closeFile(void *handle)
{
    freeHandle(static_cast<Handle *>(handle));
    return 1;
}

CPI_CurveIOInfo
makeInfo()
{
    CPI_CurveIOInfo info{};
    info.name = "vonkcurve";
    info.label = "Vonk Curve";
    info.vendor = "Tarnwick";
    info.version = "1.0";
    info.helpFile = nullptr;
    info.extra = nullptr;
    info.initialize = &initialize;
    info.cleanup = &cleanup;
    info.openImport = &openImport;
    info.importCurve = &importCurve;
    info.openExport = &openExport;
    info.exportCurve = &exportCurve;
    info.close = &closeFile;
    info.extensions = "vkc;vonkcurve";
    return info;
}

} // namespace

bool
CE_BuiltIns::start()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return false;
    PI_PluginCurveIO *record = new PI_PluginCurveIO(makeInfo());
    return mgr->addCurveIO(record);
}

void
CE_BuiltIns::stop()
{
    if (PI_PluginMgr *mgr = PI_PluginMgr::get())
        if (mgr->findCurveIO("vonkcurve"))
            mgr->removeCurveIO("vonkcurve");
}

const char *
CE_BuiltIns::getHeader()
{
    return theHeader;
}
