/*
 * Stores typed values under text keys and converts them on reading. The setters go through
 * prepare(), which finds or makes the entry and releases its old value, and then write the type
 * and value together. The getters go through findForGet(), which checks the arguments, and then
 * convert from the stored type to the requested one. The object owns the string values and the
 * keys that are not predefined, both allocated with malloc, so clear() and unset() must free them
 * by hand.
 */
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

// Compares pointers first, then texts. The first pass settles the case where the key already is
// one of these constants, as when merge() passes on the key of a predefined entry. Null means that
// the caller must keep its own copy.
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

// Null is stored as an empty text, so the getters can use a string value without checking it. The
// result must be released with free().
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
    // The limits are the first whole numbers outside the range: 2147483647.9 still truncates to
    // 2147483647 and -2147483648.5 to -2147483648, while converting anything beyond them would be
    // undefined.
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
    // The upper limit is 2^63 because a double cannot hold 2^63 - 1. The lower limit, -2^63, is
    // itself a valid result, hence the strict comparison below.
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value < -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(value);
}

// A text that is too long is cut and still counts as success: "1234567" into a buffer of 4 gives
// "123" and true. Only a buffer without room for the terminator fails.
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

// Only strings own memory. The entry's type decides this, so call it before the type is
// overwritten.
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
        // The map's keys point to these same texts, so nothing may be looked up between this loop
        // and the clear() that follows.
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

// Returns the entry for a key with its old value released, or null after reporting a null or empty
// key. The caller must set type and value at once: an entry that held a string still has type
// STRING here, with a null text.
PI_Metadata::Entry *
PI_Metadata::prepare(const char *key)
{
    if (!checkKey(key))
        return nullptr;
    auto it = myEntries.find(key);
    if (it != myEntries.end())
    {
        // The key and its ownership stay as they are, since the map goes on using that key text.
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
    // The map key and the entry's key are the same pointer, so the text is freed once, through the
    // entry.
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
    // Kept as given, not reduced to 0 or 1: after storing 5, getBool() and getInt32() give 5, but
    // getFloat32() gives 1.0.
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

// A null or empty key, a null output pointer and an unknown type are reported as errors; a key
// that is simply absent gives null silently. The output pointer is only tested here, not written.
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
    // After this check the getters can let their default case stand for FLOAT64.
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
        // Text that does not parse fails the call and leaves the caller's value untouched.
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

// Values too large are treated differently by type. 4294967301 stored as INT64 wraps to 5, its low
// 32 bits, but stored as FLOAT64 it is limited to 2147483647. Fractions are cut toward zero, so
// -2.7 gives -2.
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

// Large integers are rounded to the nearest float: an INT32 of 16777217 reads as 16777216.0.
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
    // A bool yields its stored integer here, as in getInt32(), and not 1 for any non-zero value as
    // in the floating-point getters.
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

// Integers of 32 bits and floats convert exactly; an INT64 beyond 2^53 may be rounded.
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

// Returns -1 for an absent key and also for a null one, without reporting an error as the getters
// do.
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
    // The copy keeps the pointers after the map node is gone. The key text is freed only after the
    // erase, because the map's own key points to it.
    Entry entry = it->second;
    myEntries.erase(it);
    releaseValue(entry);
    if (entry.ownKey)
        free(const_cast<char *>(entry.key));
    return true;
}

// Entries with the same key take the source's value and type; the others stay. An entry of unknown
// type stops the merge with false, and what was copied before it remains.
bool
PI_Metadata::merge(const PI_Metadata &source)
{
    // Merging an object into itself would release strings in the very entries being read.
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

// A deep copy that the caller must delete: strings and keys outside the predefined list are
// duplicated by the setters. Null if merge() meets an unknown type.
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
