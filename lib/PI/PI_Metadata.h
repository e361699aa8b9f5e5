#ifndef PI_Metadata_h
#define PI_Metadata_h

#include <cstdint>
#include <cstring>
#include <map>

// The typed name/value record through which the host and the device,
// file-manager and image-format plug-ins describe a file and an image.
// Entries are ordered by the byte-wise order of their keys, one per key.
// Plug-ins reach it as an opaque handle through the metadata host functions.
//
// Refusals answer false and raise the numbered "PI" errors in the calling
// thread's error list: 2 for a null or empty key, 4 for a null place to
// store a result, 3 for an entry of an unknown type. A record has no lock.
class PI_Metadata
{
public:
    enum Type
    {
        STRING = 0,
        BOOL = 1,
        INT32 = 2,
        FLOAT32 = 3,
        INT64 = 4,
        FLOAT64 = 5
    };

    PI_Metadata();
    ~PI_Metadata();

    PI_Metadata(const PI_Metadata &) = delete;
    PI_Metadata &operator=(const PI_Metadata &) = delete;

    // Setting replaces the entry of the key, whatever its type was. A
    // string value is copied (a null text is stored as the empty text).
    bool setString(const char *key, const char *value);
    bool setBool(const char *key, int value);
    bool setInt32(const char *key, int value);
    bool setFloat32(const char *key, float value);
    bool setInt64(const char *key, int64_t value);
    bool setFloat64(const char *key, double value);

    // Getting converts the stored value to the requested type (texts are
    // parsed strictly; floats are truncated toward zero). An absent key or
    // a text that does not parse answers false without an error. The
    // string getter copies at most size - 1 characters and a NUL.
    bool getString(const char *key, char *buffer, int size) const;
    bool getBool(const char *key, int *value) const;
    bool getInt32(const char *key, int *value) const;
    bool getFloat32(const char *key, float *value) const;
    bool getInt64(const char *key, int64_t *value) const;
    bool getFloat64(const char *key, double *value) const;

    // False for an absent key.
    bool unset(const char *key);
    void clear();
    // Sets each entry of the source, in key order, into this record; stops
    // with false at an entry of an unknown type.
    bool merge(const PI_Metadata &source);
    // A new record holding this one's entries; null when the merge failed.
    PI_Metadata *clone() const;
    // Prints the entries with their values as text.
    void print() const;

    int entries() const { return int(myEntries.size()); }
    bool hasKey(const char *key) const { return key && myEntries.count(key) != 0; }
    // The type code of the key's entry, -1 when absent.
    int getType(const char *key) const;

    // Entries only the host sets or reads.
    bool setImageFormat(const char *format) { return setString("IMG_FORMAT", format); }
    bool getImageFormat(char *buffer, int size) const
    {
        return getString("IMG_FORMAT", buffer, size);
    }
    bool setParmEvalTime(float time) { return setFloat32("PARM_EVAL_TIME", time); }

private:
    struct Entry
    {
        const char *key;
        bool ownKey;
        int type;
        union
        {
            char *text;
            int i;
            float f;
            int64_t l;
            double d;
        } value;
    };
    struct Less
    {
        bool operator()(const char *a, const char *b) const { return strcmp(a, b) < 0; }
    };

    bool checkKey(const char *key) const;
    // The entry to write for a key, made when absent; null for a bad key.
    Entry *prepare(const char *key);
    const Entry *findForGet(const char *key, const void *out) const;
    static void releaseValue(Entry &entry);

    std::map<const char *, Entry, Less> myEntries;
};

#endif
