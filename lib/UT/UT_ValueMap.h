#ifndef UT_ValueMap_h
#define UT_ValueMap_h

#include "UT_CharString.h"
#include "UT_Value.h"

#include <map>

// Typed values kept by name, walked in name order. A getter succeeds only
// when the stored value has the asked type.
class UT_ValueMap
{
    struct NameLess
    {
        bool operator()(const UT_CharString &a, const UT_CharString &b) const
        { return a.compare(b) < 0; }
    };
    typedef std::map<UT_CharString, UT_Value, NameLess> Map;

public:
    typedef Map::iterator iterator;
    typedef Map::const_iterator const_iterator;

    UT_ValueMap() = default;
    UT_ValueMap(const UT_ValueMap &other) = default;
    UT_ValueMap &operator=(const UT_ValueMap &other) = default;
    ~UT_ValueMap() = default;

    // Stores a copy of value under name, taking the value's type; with
    // replace false an existing entry is left alone.
    void set(const char *name, const UT_Value &value, bool replace);
    void remove(const char *name);
    iterator erase(iterator position) { return myEntries.erase(position); }
    void clear() { myEntries.clear(); }

    // True and the value when the entry exists and has the type; otherwise
    // the output is left unchanged.
    bool getFloat(const char *name, float &value) const;
    bool getInt(const char *name, int &value) const;
    bool getString(const char *name, UT_CharString &value) const;
    bool getBool(const char *name, bool &value) const;

    iterator begin() { return myEntries.begin(); }
    iterator end() { return myEntries.end(); }
    const_iterator begin() const { return myEntries.begin(); }
    const_iterator end() const { return myEntries.end(); }
    iterator find(const char *name) { return myEntries.find(UT_CharString(name)); }
    const_iterator find(const char *name) const
    { return myEntries.find(UT_CharString(name)); }

private:
    const UT_Value *lookup(const char *name, UT_Value::Type type) const;

    Map myEntries;
};

#endif
