#ifndef FC_Base_h
#define FC_Base_h

#include "FC_BaseStatic.h"
#include "FC_Interp.h"
#include "OS_Stream.h"
#include "UT_CharString.h"
#include "UT_Frame.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

// A keyed curve: keys (a time and a value, in non-decreasing time order)
// with one segment between each pair of neighbours. Its value before the
// first and after the last key follows the extrapolation modes; without
// keys it is the default value. Times are compared with the frame
// tolerance of 0.00001, and every search is a linear scan: curves have few
// keys.
//
// Key must give getTime(), setTime(), getValue(), setValue(), a constructor
// from the value type, a static makeZero(type), save(), load() and write()
// of its own text forms, and a static writeValue() of a value alone.
template <class Key, class Value>
class FC_Base : public FC_BaseStatic
{
public:
    explicit FC_Base(int valueType)
        : FC_BaseStatic(valueType), myDefaultValue(Key::makeZero(valueType)) {}
    FC_Base(const FC_Base &other) = default;
    FC_Base &operator=(const FC_Base &other)
    {
        if (this != &other)
        {
            clear();
            FC_BaseStatic::operator=(other);
            myKeys = other.myKeys;
            myDefaultValue = other.myDefaultValue;
        }
        return *this;
    }
    ~FC_Base() override = default;

    // Appends the braced text form.
    virtual void save(UT_CharString &out) const;
    // Rebuilds the curve from the words of a braced-form text; false on a
    // text it cannot read, which leaves the curve as it was.
    virtual bool load(const std::vector<char *> &words);
    // Writes the stream text form; true when the stream reports no error.
    virtual bool write(OS_Stream &stream) const;

    // A new segment for a new key.
    virtual FC_Interp *createSegment() const = 0;
    // Evaluates the segment between keys i and j.
    virtual bool evaluateSegment(Value &out, const UT_Frame &time, const FC_Interp &segment,
                                 unsigned i, unsigned j) const = 0;
    // The segment that follows a key inserted at time inside the segment
    // between keys i and j.
    virtual void splitSegment(const FC_Interp &segment, FC_Interp *&out,
                              const UT_Frame &time, unsigned i, unsigned j) const = 0;

    // The value at a time; false (out untouched) where the curve is
    // undefined.
    bool evaluate(Value &out, const UT_Frame &time) const;

    // The number of keys at or before time: the index of the first key
    // after it.
    unsigned getKeyIndexAfter(const UT_Frame &time) const;
    // The key closest to time (ties go to the later key); -1 without keys.
    int getNearestKeyIndex(const UT_Frame &time) const;
    // The index of a key at time, made when there is none. With a key
    // already at the time: SPLIT_REPLACE returns it, SPLIT_BEFORE puts a
    // copy in front of the run of keys at that time, SPLIT_AFTER one after
    // the last of them, joined by a new segment.
    unsigned insertKey(const UT_Frame &time, int mode);
    bool setKey(const Value &value, const UT_Frame &time, int mode);
    // Without keys the default value changes; otherwise the key at time.
    bool setValueAt(const Value &value, const UT_Frame &time);
    // Moves a key, never past its neighbours.
    void moveKey(unsigned index, const UT_Frame &time);
    // Removing the only key makes its value the default value.
    bool removeKey(unsigned index);
    // Removes every key and segment; the default value and modes stay.
    void clear();

    unsigned getNumKeys() const { return unsigned(myKeys.size()); }
    // No range check: i must be below getNumKeys().
    const Key &getKey(unsigned i) const { return myKeys[i]; }
    Key &getKey(unsigned i) { return myKeys[i]; }
    const Value &getDefaultValue() const { return myDefaultValue; }

    // The last key time before (the next after) time by more than the
    // tolerance; time itself when there is none.
    UT_Frame getPrevKeyTime(const UT_Frame &time) const;
    UT_Frame getNextKeyTime(const UT_Frame &time) const;
    // The frames whose values change when the key at time changes.
    void getAffectedRange(const UT_Frame &time, UT_FrameRange &range) const;
    void collectKeyTimes(std::set<UT_Frame, UT_FrameLess> &times) const;

    // Same value type, modes, segments (by kind and parameters) and keys
    // (times within the tolerance, equal values); without keys the
    // default values.
    bool operator==(const FC_Base &other) const;
    bool operator!=(const FC_Base &other) const { return !(*this == other); }

protected:
    // Splits a word into words in place; the copy holds the text.
    static void splitWord(const char *word, UT_CharString &copy, std::vector<char *> &words);

    std::vector<Key> myKeys;
    Value myDefaultValue;
};

template <class Key, class Value>
unsigned
FC_Base<Key, Value>::getKeyIndexAfter(const UT_Frame &time) const
{
    const float t = time;
    const size_t n = myKeys.size();
    unsigned k = 0;
    while (k < n && compareTimes(myKeys[k].getTime(), t) <= 0)
        ++k;
    return k;
}

template <class Key, class Value>
bool
FC_Base<Key, Value>::evaluate(Value &out, const UT_Frame &time) const
{
    unsigned n = getNumKeys();
    if (n == 0)
    {
        out = myDefaultValue;
        return true;
    }
    if (n == 1)
    {
        out = myKeys[0].getValue();
        return true;
    }
    unsigned k = getKeyIndexAfter(time);
    if (k == n)
    {
        if (myAfterMode != MODE_CONSTANT)
            return false;
        out = myKeys[n - 1].getValue();
        return true;
    }
    if (k == 0)
    {
        if (myBeforeMode != MODE_CONSTANT)
            return false;
        out = myKeys[0].getValue();
        return true;
    }
    if (k - 1 >= mySegments.size() || !mySegments[k - 1])
        return false;
    return evaluateSegment(out, time, *mySegments[k - 1], k - 1, k);
}

template <class Key, class Value>
int
FC_Base<Key, Value>::getNearestKeyIndex(const UT_Frame &time) const
{
    unsigned n = getNumKeys();
    unsigned k = getKeyIndexAfter(time);
    if (k == 0)
        return n > 0 ? 0 : -1;
    if (k == n)
        return int(n - 1);
    UT_Frame d1(float(time) - float(myKeys[k - 1].getTime()));
    UT_Frame d2(float(myKeys[k].getTime()) - float(time));
    return d1.compare(d2) < 0 ? int(k - 1) : int(k);
}

template <class Key, class Value>
unsigned
FC_Base<Key, Value>::insertKey(const UT_Frame &time, int mode)
{
    unsigned n = getNumKeys();
    if (n == 0)
    {
        Key key(myValueType);
        key.setTime(time);
        key.setValue(myDefaultValue);
        myKeys.push_back(key);
        return 0;
    }

    unsigned k = getKeyIndexAfter(time);
    if (k > 0 && myKeys[k - 1].getTime().compare(time) == 0)
    {
        unsigned j = k - 1;
        if (mode == SPLIT_REPLACE)
            return j;
        FC_Interp *segment = createSegment();
        if (mode == SPLIT_BEFORE)
        {
            unsigned r = j;
            while (r > 0 && myKeys[r - 1].getTime().compare(time) == 0)
                --r;
            Key copy(myKeys[r]);
            myKeys.insert(myKeys.begin() + r, copy);
            mySegments.insert(mySegments.begin() + std::min<size_t>(r, mySegments.size()),
                              segment);
            return r;
        }
        Key copy(myKeys[j]);
        myKeys.insert(myKeys.begin() + j + 1, copy);
        mySegments.insert(mySegments.begin() + std::min<size_t>(j, mySegments.size()),
                          segment);
        return j + 1;
    }

    Key key(myValueType);
    key.setTime(time);
    Value value(myDefaultValue);
    if (!evaluate(value, time))
        value = k < n ? myKeys[k].getValue() : myKeys[n - 1].getValue();
    key.setValue(value);

    FC_Interp *segment = nullptr;
    if (k > 0 && k < n && k - 1 < mySegments.size() && mySegments[k - 1])
        splitSegment(*mySegments[k - 1], segment, time, k - 1, k);
    if (!segment)
        segment = createSegment();

    myKeys.insert(myKeys.begin() + k, key);
    if (mySegments.size() < size_t(k) + 1)
        mySegments.push_back(segment);
    else
        mySegments.insert(mySegments.begin() + k, segment);
    return k;
}

template <class Key, class Value>
bool
FC_Base<Key, Value>::setKey(const Value &value, const UT_Frame &time, int mode)
{
    unsigned index = insertKey(time, mode);
    myKeys[index].setValue(value);
    return true;
}

template <class Key, class Value>
bool
FC_Base<Key, Value>::setValueAt(const Value &value, const UT_Frame &time)
{
    if (myKeys.empty())
    {
        myDefaultValue = value;
        return true;
    }
    return setKey(value, time, SPLIT_REPLACE);
}

template <class Key, class Value>
void
FC_Base<Key, Value>::moveKey(unsigned index, const UT_Frame &time)
{
    unsigned n = getNumKeys();
    if (index >= n)
        return;
    UT_Frame lower = index > 0 ? myKeys[index - 1].getTime() : UT_Frame(UT_Frame::MIN_FRAME);
    UT_Frame upper = index + 1 < n ? myKeys[index + 1].getTime()
                                   : UT_Frame(UT_Frame::MAX_FRAME);
    UT_Frame target = time;
    if (target.compare(lower) < 0)
        target = lower;
    else if (target.compare(upper) > 0)
        target = upper;
    myKeys[index].setTime(target);
}

template <class Key, class Value>
bool
FC_Base<Key, Value>::removeKey(unsigned index)
{
    unsigned n = getNumKeys();
    if (index < n && n >= 2)
    {
        unsigned s = index + 1 == n ? unsigned(mySegments.size()) - 1 : index;
        if (s < mySegments.size())
        {
            delete mySegments[s];
            mySegments.erase(mySegments.begin() + s);
        }
        myKeys.erase(myKeys.begin() + index);
        return true;
    }
    if (index == 0 && n == 1)
    {
        myDefaultValue = myKeys[0].getValue();
        myKeys.clear();
        return true;
    }
    return false;
}

template <class Key, class Value>
void
FC_Base<Key, Value>::clear()
{
    myKeys.clear();
    clearSegments();
}

template <class Key, class Value>
UT_Frame
FC_Base<Key, Value>::getPrevKeyTime(const UT_Frame &time) const
{
    UT_Frame found = time;
    for (const Key &key : myKeys)
    {
        if (key.getTime().compare(time) >= 0)
            break;
        found = key.getTime();
    }
    return found;
}

template <class Key, class Value>
UT_Frame
FC_Base<Key, Value>::getNextKeyTime(const UT_Frame &time) const
{
    for (const Key &key : myKeys)
        if (key.getTime().compare(time) > 0)
            return key.getTime();
    return time;
}

template <class Key, class Value>
void
FC_Base<Key, Value>::getAffectedRange(const UT_Frame &time, UT_FrameRange &range) const
{
    unsigned n = getNumKeys();
    if (n == 0)
    {
        range = UTfullFrameRange;
        return;
    }
    unsigned k = getKeyIndexAfter(time);
    UT_Frame lower(UT_Frame::MIN_FRAME);
    if (k >= 1 && myKeys[k - 1].getTime().compare(time) != 0)
        lower = myKeys[k - 1].getTime();
    else if (k >= 2)
        lower = myKeys[k - 2].getTime();
    UT_Frame upper = k < n ? myKeys[k].getTime() : UT_Frame(UT_Frame::MAX_FRAME);
    range.setStartEnd(lower, upper);
}

template <class Key, class Value>
void
FC_Base<Key, Value>::collectKeyTimes(std::set<UT_Frame, UT_FrameLess> &times) const
{
    for (const Key &key : myKeys)
        times.insert(key.getTime());
}

template <class Key, class Value>
bool
FC_Base<Key, Value>::operator==(const FC_Base &other) const
{
    if (myValueType != other.myValueType || myBeforeMode != other.myBeforeMode
        || myAfterMode != other.myAfterMode || mySegments.size() != other.mySegments.size()
        || myKeys.size() != other.myKeys.size())
        return false;
    if (myKeys.empty())
        return myDefaultValue == other.myDefaultValue;
    for (size_t i = 0; i < mySegments.size(); ++i)
        if (*mySegments[i] != *other.mySegments[i])
            return false;
    for (size_t i = 0; i < myKeys.size(); ++i)
        if (myKeys[i].getTime().compare(other.myKeys[i].getTime()) != 0
            || !(myKeys[i].getValue() == other.myKeys[i].getValue()))
            return false;
    return true;
}

template <class Key, class Value>
void
FC_Base<Key, Value>::splitWord(const char *word, UT_CharString &copy,
                               std::vector<char *> &words)
{
    copy = word ? word : "";
    UTsplitWords(copy.buffer(), words);
}

template <class Key, class Value>
void
FC_Base<Key, Value>::save(UT_CharString &out) const
{
    out.append('"');
    out.append(UT_Value::getTypeName(myValueType));
    out.append("\" ");
    if (myKeys.empty())
    {
        // Two words: the type and the value as one braced key.
        Key key(myValueType);
        key.setValue(myDefaultValue);
        out.append('{');
        key.save(out);
        out.append('}');
        return;
    }
    if (const char *mode = getModeName(myBeforeMode))
    {
        out.append('"');
        out.append(mode);
        out.append('"');
    }
    for (size_t i = 0; i + 1 < myKeys.size(); ++i)
    {
        out.append(" {");
        myKeys[i].save(out);
        out.append("} {");
        if (i < mySegments.size() && mySegments[i])
            mySegments[i]->save(out);
        out.append('}');
    }
    out.append(" {");
    myKeys.back().save(out);
    out.append("} ");
    if (const char *mode = getModeName(myAfterMode))
    {
        out.append('"');
        out.append(mode);
        out.append('"');
    }
}

template <class Key, class Value>
bool
FC_Base<Key, Value>::load(const std::vector<char *> &words)
{
    size_t n = words.size();
    // Everything is read apart first, so that a text that fails anywhere
    // leaves the curve as it was.
    if (n == 2)
    {
        // A curve without keys: the type and its value as one braced key.
        int valueType = UT_Value::getTypeFromName(words[0]);
        UT_CharString copy;
        std::vector<char *> keyWords;
        splitWord(words[1], copy, keyWords);
        Key key(valueType);
        if (!key.load(keyWords, valueType))
            return false;
        clear();
        myValueType = valueType;
        myBeforeMode = MODE_CONSTANT;
        myAfterMode = MODE_CONSTANT;
        myDefaultValue = key.getValue();
        return true;
    }
    if (n < 4)
        return false;
    int valueType = UT_Value::getTypeFromName(words[0]);
    int beforeMode = MODE_CONSTANT;
    int afterMode = MODE_CONSTANT;
    if (!getModeFromName(words[1], beforeMode))
        return false;

    std::vector<Key> keys;
    std::vector<std::unique_ptr<FC_Interp>> segments;
    for (size_t i = 2; i < n; i += 2)
    {
        UT_CharString copy;
        std::vector<char *> keyWords;
        splitWord(words[i], copy, keyWords);
        Key key(valueType);
        if (!key.load(keyWords, valueType))
            return false;
        keys.push_back(key);
        if (i >= n - 2)
        {
            // The last key; the after mode follows it.
            if (i + 1 >= n || !getModeFromName(words[i + 1], afterMode))
                return false;
            clear();
            myValueType = valueType;
            myBeforeMode = beforeMode;
            myAfterMode = afterMode;
            myKeys.swap(keys);
            mySegments.reserve(segments.size());
            for (std::unique_ptr<FC_Interp> &segment : segments)
                mySegments.push_back(segment.release());
            return true;
        }
        FC_Interp *segment = FC_Interp::createByName(words[i + 1], true);
        if (!segment)
            return false;
        segments.emplace_back(segment);
    }
    return false;
}

template <class Key, class Value>
bool
FC_Base<Key, Value>::write(OS_Stream &stream) const
{
    if (myKeys.empty())
    {
        // The value alone, without a time.
        return Key::writeValue(stream, myDefaultValue) && stream.getError() == nullptr;
    }
    stream << getModeName(myBeforeMode);
    for (size_t i = 0; i + 1 < myKeys.size(); ++i)
    {
        stream << " ";
        if (!myKeys[i].write(stream))
            return false;
        stream << " ";
        if (i < mySegments.size() && mySegments[i] && !mySegments[i]->write(stream))
            return false;
    }
    stream << " ";
    if (!myKeys.back().write(stream))
        return false;
    stream << " " << getModeName(myAfterMode);
    return stream.getError() == nullptr;
}

#endif
