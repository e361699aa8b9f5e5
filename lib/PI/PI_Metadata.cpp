#include "PI_Metadata.h"

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_Util.h"
#include "UT_String.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// The keys the system defines; an entry of one of them keeps the constant
// text as its key instead of a copy.
const char *const thePredefinedKeys[] = {
    "FILENAME",       "DEVICE",          "READ",
    "WRITE",          "TRUNCATE",        "USERID",
    "FILESIZE",       "LASTACCESS",      "LASTMOD",
    "IMG_OFFSETX",    "IMG_OFFSETY",     "IMG_SIZEX",
    "IMG_SIZEY",      "IMG_FULLSIZEX",   "IMG_FULLSIZEY",
    "IMG_CHANNELS",   "IMG_BITDEPTH",    "IMG_ISLOG",
    "IMG_ISVIDEO",    "IMG_VIDEOGAMMA",  "IMG_ISPREMULT",
    "IMG_PIXELRATIO", "IMG_SEQ_STARTFRAME", "IMG_SEQ_ENDFRAME",
    "IMG_SEQ_INCR",   "IMG_FORMAT",      "PARM_EVAL_TIME",
    "IMG_SUBSUPPORT",
};

const char *
findPredefinedKey(const char *key)
{
    for (const char *predefined : thePredefinedKeys)
        if (predefined == key)
            return predefined;
    for (const char *predefined : thePredefinedKeys)
        if (strcmp(predefined, key) == 0)
            return predefined;
    return nullptr;
}

char *
copyText(const char *text)
{
    if (!text)
        text = "";
    size_t n = strlen(text) + 1;
    char *copy = static_cast<char *>(malloc(n));
    memcpy(copy, text, n);
    return copy;
}

// Truncation toward zero that stays defined outside the target's range.
int
truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return int(value);
}

int64_t
truncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value < -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(value);
}

bool
copyOut(const char *text, char *buffer, int size)
{
    if (size <= 0)
        return false;
    size_t n = strlen(text);
    if (n > size_t(size - 1))
        n = size_t(size - 1);
    memcpy(buffer, text, n);
    buffer[n] = '\0';
    return true;
}
} // namespace

PI_Metadata::PI_Metadata() = default;

PI_Metadata::~PI_Metadata()
{
    clear();
}

void
PI_Metadata::releaseValue(Entry &entry)
{
    if (entry.type == STRING)
    {
        free(entry.value.text);
        entry.value.text = nullptr;
    }
}

void
PI_Metadata::clear()
{
    for (auto &item : myEntries)
    {
        Entry &entry = item.second;
        releaseValue(entry);
        if (entry.ownKey)
            free(const_cast<char *>(entry.key));
    }
    myEntries.clear();
}

bool
PI_Metadata::checkKey(const char *key) const
{
    if (!key || !*key)
    {
        PIaddError(2);
        return false;
    }
    return true;
}

PI_Metadata::Entry *
PI_Metadata::prepare(const char *key)
{
    if (!checkKey(key))
        return nullptr;
    auto it = myEntries.find(key);
    if (it != myEntries.end())
    {
        releaseValue(it->second);
        return &it->second;
    }
    Entry entry;
    entry.key = findPredefinedKey(key);
    entry.ownKey = entry.key == nullptr;
    if (entry.ownKey)
        entry.key = copyText(key);
    entry.type = INT32;
    entry.value.l = 0;
    return &myEntries.emplace(entry.key, entry).first->second;
}

bool
PI_Metadata::setString(const char *key, const char *value)
{
    // Copied first: the value may be the entry's own text.
    char *copy = copyText(value);
    Entry *entry = prepare(key);
    if (!entry)
    {
        free(copy);
        return false;
    }
    entry->type = STRING;
    entry->value.text = copy;
    return true;
}

bool
PI_Metadata::setBool(const char *key, int value)
{
    Entry *entry = prepare(key);
    if (!entry)
        return false;
    entry->type = BOOL;
    entry->value.i = value;
    return true;
}

bool
PI_Metadata::setInt32(const char *key, int value)
{
    Entry *entry = prepare(key);
    if (!entry)
        return false;
    entry->type = INT32;
    entry->value.i = value;
    return true;
}

bool
PI_Metadata::setFloat32(const char *key, float value)
{
    Entry *entry = prepare(key);
    if (!entry)
        return false;
    entry->type = FLOAT32;
    entry->value.f = value;
    return true;
}

bool
PI_Metadata::setInt64(const char *key, int64_t value)
{
    Entry *entry = prepare(key);
    if (!entry)
        return false;
    entry->type = INT64;
    entry->value.l = value;
    return true;
}

bool
PI_Metadata::setFloat64(const char *key, double value)
{
    Entry *entry = prepare(key);
    if (!entry)
        return false;
    entry->type = FLOAT64;
    entry->value.d = value;
    return true;
}

const PI_Metadata::Entry *
PI_Metadata::findForGet(const char *key, const void *out) const
{
    if (!checkKey(key))
        return nullptr;
    if (!out)
    {
        PIaddError(4, key);
        return nullptr;
    }
    auto it = myEntries.find(key);
    if (it == myEntries.end())
        return nullptr;
    const Entry &entry = it->second;
    if (entry.type < STRING || entry.type > FLOAT64)
    {
        PIaddError(3, entry.type, key);
        return nullptr;
    }
    return &entry;
}

bool
PI_Metadata::getString(const char *key, char *buffer, int size) const
{
    const Entry *entry = findForGet(key, buffer);
    if (!entry)
        return false;
    char text[64];
    switch (entry->type)
    {
    case STRING:
        return copyOut(entry->value.text, buffer, size);
    case BOOL:
        return copyOut(entry->value.i ? "true" : "false", buffer, size);
    case INT32:
        snprintf(text, sizeof(text), "%d", entry->value.i);
        break;
    case FLOAT32:
        snprintf(text, sizeof(text), "%g", double(entry->value.f));
        break;
    case INT64:
        snprintf(text, sizeof(text), "%lld", (long long)entry->value.l);
        break;
    default:
        snprintf(text, sizeof(text), "%g", entry->value.d);
        break;
    }
    return copyOut(text, buffer, size);
}

bool
PI_Metadata::getBool(const char *key, int *value) const
{
    const Entry *entry = findForGet(key, value);
    if (!entry)
        return false;
    switch (entry->type)
    {
    case STRING:
    {
        bool parsed;
        if (!UTparseBool(entry->value.text, &parsed))
            return false;
        *value = parsed ? 1 : 0;
        return true;
    }
    case BOOL:
        *value = entry->value.i;
        return true;
    case INT32:
        *value = entry->value.i != 0;
        return true;
    case FLOAT32:
        *value = entry->value.f != 0.0f;
        return true;
    case INT64:
        *value = entry->value.l != 0;
        return true;
    default:
        *value = entry->value.d != 0.0;
        return true;
    }
}

bool
PI_Metadata::getInt32(const char *key, int *value) const
{
    const Entry *entry = findForGet(key, value);
    if (!entry)
        return false;
    switch (entry->type)
    {
    case STRING:
        return UTparseInt(entry->value.text, value);
    case BOOL:
    case INT32:
        *value = entry->value.i;
        return true;
    case FLOAT32:
        *value = truncateToInt(entry->value.f);
        return true;
    case INT64:
        // The low 32 bits.
        *value = int(int32_t(uint32_t(uint64_t(entry->value.l))));
        return true;
    default:
        *value = truncateToInt(entry->value.d);
        return true;
    }
}

bool
PI_Metadata::getFloat32(const char *key, float *value) const
{
    const Entry *entry = findForGet(key, value);
    if (!entry)
        return false;
    switch (entry->type)
    {
    case STRING:
        return UTparseFloat(entry->value.text, value);
    case BOOL:
        *value = entry->value.i ? 1.0f : 0.0f;
        return true;
    case INT32:
        *value = float(entry->value.i);
        return true;
    case FLOAT32:
        *value = entry->value.f;
        return true;
    case INT64:
        *value = float(entry->value.l);
        return true;
    default:
        *value = float(entry->value.d);
        return true;
    }
}

bool
PI_Metadata::getInt64(const char *key, int64_t *value) const
{
    const Entry *entry = findForGet(key, value);
    if (!entry)
        return false;
    switch (entry->type)
    {
    case STRING:
        return UTparseInt64(entry->value.text, value);
    case BOOL:
    case INT32:
        *value = entry->value.i;
        return true;
    case FLOAT32:
        *value = truncateToInt64(entry->value.f);
        return true;
    case INT64:
        *value = entry->value.l;
        return true;
    default:
        *value = truncateToInt64(entry->value.d);
        return true;
    }
}

bool
PI_Metadata::getFloat64(const char *key, double *value) const
{
    const Entry *entry = findForGet(key, value);
    if (!entry)
        return false;
    switch (entry->type)
    {
    case STRING:
        return UTparseDouble(entry->value.text, value);
    case BOOL:
        *value = entry->value.i ? 1.0 : 0.0;
        return true;
    case INT32:
        *value = entry->value.i;
        return true;
    case FLOAT32:
        *value = entry->value.f;
        return true;
    case INT64:
        *value = double(entry->value.l);
        return true;
    default:
        *value = entry->value.d;
        return true;
    }
}

int
PI_Metadata::getType(const char *key) const
{
    if (!key)
        return -1;
    auto it = myEntries.find(key);
    return it == myEntries.end() ? -1 : it->second.type;
}

bool
PI_Metadata::unset(const char *key)
{
    if (!checkKey(key))
        return false;
    auto it = myEntries.find(key);
    if (it == myEntries.end())
        return false;
    Entry entry = it->second;
    myEntries.erase(it);
    releaseValue(entry);
    if (entry.ownKey)
        free(const_cast<char *>(entry.key));
    return true;
}

bool
PI_Metadata::merge(const PI_Metadata &source)
{
    if (&source == this)
        return true;
    for (const auto &item : source.myEntries)
    {
        const Entry &entry = item.second;
        switch (entry.type)
        {
        case STRING:
            setString(entry.key, entry.value.text);
            break;
        case BOOL:
            setBool(entry.key, entry.value.i);
            break;
        case INT32:
            setInt32(entry.key, entry.value.i);
            break;
        case FLOAT32:
            setFloat32(entry.key, entry.value.f);
            break;
        case INT64:
            setInt64(entry.key, entry.value.l);
            break;
        case FLOAT64:
            setFloat64(entry.key, entry.value.d);
            break;
        default:
            return false;
        }
    }
    return true;
}

PI_Metadata *
PI_Metadata::clone() const
{
    PI_Metadata *copy = new PI_Metadata;
    if (!copy->merge(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

void
PI_Metadata::print() const
{
    OSprintf("Current Metadata Contents : \n");
    OSprintf("===================================================================\n");
    char text[512];
    for (const auto &item : myEntries)
        if (getString(item.first, text, int(sizeof(text))))
            OSprintf("Name : %s\t\t\tValue : %s\n", item.first, text);
    OSprintf("===================================================================\n\n");
}

//---------------------------------------------------------------------------
// Host functions. A null handle raises PI error 1 and answers 0.

namespace
{
bool
checkHandle(const PI_Metadata *metadata)
{
    if (!metadata)
        PIaddError(1);
    return metadata != nullptr;
}
} // namespace

PI_Metadata *
fpiCreateMetadata()
{
    return new PI_Metadata;
}

void
fpiDeleteMetadata(PI_Metadata *metadata)
{
    delete metadata;
}

void
fpiClearMetadata(PI_Metadata *metadata)
{
    if (metadata)
        metadata->clear();
}

PI_Metadata *
fpiCloneMetadata(PI_Metadata *metadata)
{
    return metadata ? metadata->clone() : nullptr;
}

int
fpiMergeMetadata(PI_Metadata *destination, PI_Metadata *source)
{
    if (!destination || !source)
        return 0;
    return destination->merge(*source);
}

int
fpiUnsetMetadata(PI_Metadata *metadata, const char *key)
{
    return checkHandle(metadata) && metadata->unset(key);
}

void
fpiPrintMetadata(PI_Metadata *metadata)
{
    if (metadata)
        metadata->print();
}

int
fpiSetMetaString(PI_Metadata *metadata, const char *key, const char *value)
{
    return checkHandle(metadata) && metadata->setString(key, value);
}

int
fpiSetMetaBool(PI_Metadata *metadata, const char *key, int value)
{
    return checkHandle(metadata) && metadata->setBool(key, value);
}

int
fpiSetMetaInt32(PI_Metadata *metadata, const char *key, int value)
{
    return checkHandle(metadata) && metadata->setInt32(key, value);
}

int
fpiSetMetaFloat32(PI_Metadata *metadata, const char *key, float value)
{
    return checkHandle(metadata) && metadata->setFloat32(key, value);
}

int
fpiSetMetaInt64(PI_Metadata *metadata, const char *key, int64_t value)
{
    return checkHandle(metadata) && metadata->setInt64(key, value);
}

int
fpiSetMetaFloat64(PI_Metadata *metadata, const char *key, double value)
{
    return checkHandle(metadata) && metadata->setFloat64(key, value);
}

int
fpiGetMetaString(PI_Metadata *metadata, const char *key, char *buffer, int size)
{
    return checkHandle(metadata) && metadata->getString(key, buffer, size);
}

int
fpiGetMetaBool(PI_Metadata *metadata, const char *key, int *value)
{
    return checkHandle(metadata) && metadata->getBool(key, value);
}

int
fpiGetMetaInt32(PI_Metadata *metadata, const char *key, int *value)
{
    return checkHandle(metadata) && metadata->getInt32(key, value);
}

int
fpiGetMetaFloat32(PI_Metadata *metadata, const char *key, float *value)
{
    return checkHandle(metadata) && metadata->getFloat32(key, value);
}

int
fpiGetMetaInt64(PI_Metadata *metadata, const char *key, int64_t *value)
{
    return checkHandle(metadata) && metadata->getInt64(key, value);
}

int
fpiGetMetaFloat64(PI_Metadata *metadata, const char *key, double *value)
{
    return checkHandle(metadata) && metadata->getFloat64(key, value);
}

// Named accessors.

int
fpiSetFilename(PI_Metadata *metadata, const char *file)
{
    return fpiSetMetaString(metadata, "FILENAME", file);
}

int
fpiGetFilename(PI_Metadata *metadata, char *buffer, int size)
{
    return fpiGetMetaString(metadata, "FILENAME", buffer, size);
}

int
fpiSetDeviceName(PI_Metadata *metadata, const char *device)
{
    return fpiSetMetaString(metadata, "DEVICE", device);
}

int
fpiGetDeviceName(PI_Metadata *metadata, char *buffer, int size)
{
    return fpiGetMetaString(metadata, "DEVICE", buffer, size);
}

int
fpiSetRead(PI_Metadata *metadata, int read)
{
    return fpiSetMetaInt32(metadata, "READ", read);
}

int
fpiGetRead(PI_Metadata *metadata, int *read)
{
    return fpiGetMetaInt32(metadata, "READ", read);
}

int
fpiSetWrite(PI_Metadata *metadata, int write)
{
    return fpiSetMetaInt32(metadata, "WRITE", write);
}

int
fpiGetWrite(PI_Metadata *metadata, int *write)
{
    return fpiGetMetaInt32(metadata, "WRITE", write);
}

int
fpiSetTrunc(PI_Metadata *metadata, int truncate)
{
    return fpiSetMetaInt32(metadata, "TRUNCATE", truncate);
}

int
fpiGetTrunc(PI_Metadata *metadata, int *truncate)
{
    return fpiGetMetaInt32(metadata, "TRUNCATE", truncate);
}

int
fpiSetFileSize(PI_Metadata *metadata, int64_t size)
{
    return fpiSetMetaInt64(metadata, "FILESIZE", size);
}

int
fpiGetFileSize(PI_Metadata *metadata, int64_t *size)
{
    return fpiGetMetaInt64(metadata, "FILESIZE", size);
}

int
fpiSetFileLastMod(PI_Metadata *metadata, const char *date)
{
    return fpiSetMetaString(metadata, "LASTMOD", date);
}

int
fpiGetFileLastMod(PI_Metadata *metadata, char *buffer, int size)
{
    return fpiGetMetaString(metadata, "LASTMOD", buffer, size);
}

int
fpiSetImageSize(PI_Metadata *metadata, int fullWidth, int fullHeight, int width, int height,
                int x, int y)
{
    return fpiSetMetaInt32(metadata, "IMG_FULLSIZEX", fullWidth) &&
           fpiSetMetaInt32(metadata, "IMG_FULLSIZEY", fullHeight) &&
           fpiSetMetaInt32(metadata, "IMG_SIZEX", width) &&
           fpiSetMetaInt32(metadata, "IMG_SIZEY", height) &&
           fpiSetMetaInt32(metadata, "IMG_OFFSETX", x) &&
           fpiSetMetaInt32(metadata, "IMG_OFFSETY", y);
}

int
fpiGetImageSize(PI_Metadata *metadata, int *fullWidth, int *fullHeight, int *width, int *height,
                int *x, int *y)
{
    return fpiGetMetaInt32(metadata, "IMG_FULLSIZEX", fullWidth) &&
           fpiGetMetaInt32(metadata, "IMG_FULLSIZEY", fullHeight) &&
           fpiGetMetaInt32(metadata, "IMG_SIZEX", width) &&
           fpiGetMetaInt32(metadata, "IMG_SIZEY", height) &&
           fpiGetMetaInt32(metadata, "IMG_OFFSETX", x) &&
           fpiGetMetaInt32(metadata, "IMG_OFFSETY", y);
}

int
fpiSetImageChannels(PI_Metadata *metadata, int channels)
{
    return fpiSetMetaInt32(metadata, "IMG_CHANNELS", channels);
}

int
fpiGetImageChannels(PI_Metadata *metadata, int *channels)
{
    return fpiGetMetaInt32(metadata, "IMG_CHANNELS", channels);
}

int
fpiSetImageBitDepth(PI_Metadata *metadata, int depth)
{
    return fpiSetMetaInt32(metadata, "IMG_BITDEPTH", depth);
}

int
fpiGetImageBitDepth(PI_Metadata *metadata, int *depth)
{
    return fpiGetMetaInt32(metadata, "IMG_BITDEPTH", depth);
}

namespace
{
int
getFlag(PI_Metadata *metadata, const char *key)
{
    int value = 0;
    return fpiGetMetaInt32(metadata, key, &value) && value != 0;
}
} // namespace

int
fpiSetImageIsLog(PI_Metadata *metadata, int isLog)
{
    return fpiSetMetaInt32(metadata, "IMG_ISLOG", isLog != 0);
}

int
fpiGetImageIsLog(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_ISLOG");
}

int
fpiSetImageIsVideo(PI_Metadata *metadata, int isVideo)
{
    return fpiSetMetaInt32(metadata, "IMG_ISVIDEO", isVideo != 0);
}

int
fpiGetImageIsVideo(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_ISVIDEO");
}

int
fpiSetImageIsPremultiplied(PI_Metadata *metadata, int isPremultiplied)
{
    return fpiSetMetaInt32(metadata, "IMG_ISPREMULT", isPremultiplied != 0);
}

int
fpiGetImageIsPremultiplied(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_ISPREMULT");
}

int
fpiSetImageSubSupport(PI_Metadata *metadata, int subSupport)
{
    return fpiSetMetaInt32(metadata, "IMG_SUBSUPPORT", subSupport != 0);
}

int
fpiGetImageSubSupport(PI_Metadata *metadata)
{
    return getFlag(metadata, "IMG_SUBSUPPORT");
}

int
fpiSetImageVideoGamma(PI_Metadata *metadata, float gamma)
{
    return fpiSetMetaFloat32(metadata, "IMG_VIDEOGAMMA", gamma);
}

int
fpiGetImageVideoGamma(PI_Metadata *metadata, float *gamma)
{
    return fpiGetMetaFloat32(metadata, "IMG_VIDEOGAMMA", gamma);
}

int
fpiSetImagePixelRatio(PI_Metadata *metadata, float ratio)
{
    return fpiSetMetaFloat32(metadata, "IMG_PIXELRATIO", ratio);
}

int
fpiGetImagePixelRatio(PI_Metadata *metadata, float *ratio)
{
    return fpiGetMetaFloat32(metadata, "IMG_PIXELRATIO", ratio);
}

int
fpiSetImageRangeStart(PI_Metadata *metadata, int frame)
{
    return fpiSetMetaInt32(metadata, "IMG_SEQ_STARTFRAME", frame);
}

int
fpiGetImageRangeStart(PI_Metadata *metadata, int *frame)
{
    return fpiGetMetaInt32(metadata, "IMG_SEQ_STARTFRAME", frame);
}

int
fpiSetImageRangeEnd(PI_Metadata *metadata, int frame)
{
    return fpiSetMetaInt32(metadata, "IMG_SEQ_ENDFRAME", frame);
}

int
fpiGetImageRangeEnd(PI_Metadata *metadata, int *frame)
{
    return fpiGetMetaInt32(metadata, "IMG_SEQ_ENDFRAME", frame);
}

int
fpiSetImageRangeIncr(PI_Metadata *metadata, int increment)
{
    return fpiSetMetaInt32(metadata, "IMG_SEQ_INCR", increment);
}

int
fpiGetImageRangeIncr(PI_Metadata *metadata, int *increment)
{
    return fpiGetMetaInt32(metadata, "IMG_SEQ_INCR", increment);
}

int
fpiGetParmEvalTime(PI_Metadata *metadata, float *time)
{
    return fpiGetMetaFloat32(metadata, "PARM_EVAL_TIME", time);
}

int
fpiSetIsDir(PI_Metadata *metadata, int isDir)
{
    return fpiSetMetaInt32(metadata, "IS_DIRECTORY", isDir);
}

int
fpiGetIsDir(PI_Metadata *metadata, int *isDir)
{
    return fpiGetMetaInt32(metadata, "IS_DIRECTORY", isDir);
}

int
fpiSetIsFile(PI_Metadata *metadata, int isFile)
{
    return fpiSetMetaInt32(metadata, "IS_REGULAR_FILE", isFile);
}

int
fpiGetIsFile(PI_Metadata *metadata, int *isFile)
{
    return fpiGetMetaInt32(metadata, "IS_REGULAR_FILE", isFile);
}
