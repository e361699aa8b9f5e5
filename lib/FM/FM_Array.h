#ifndef FM_Array_h
#define FM_Array_h

// The arrays of the motion analysis: typed blocks of memory aligned to 64
// bytes, sized in size_t. Per-node arrays hold nnd = nh * nv + 1 entries and
// are indexed from 1 (entry 0 holds nothing); pixel arrays hold one entry per
// pixel, the top row first.

#include "FM_PageCache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace FM
{
const size_t theAlignment = 64;
// From this size an array is a mapping of its own (FM_PageCache): fresh
// pages read as zero, so it is not cleared, and each page is faulted in by
// the thread that first writes it (the stage's share that owns it) instead
// of all of them by the thread that makes the array. Smaller arrays, which
// are made and dropped often, come from the heap and are cleared. Where the
// page cache keeps the mappings let go (its bound is set), arrays are
// mapped from theCachedMappedBytes on: the arrays made after them reuse
// those pages, cleared.
// Under the address checker every array comes from the heap, where the
// checker watches its bounds.
// Arrays that an analysis makes once and keeps for all its pairs are mapped
// from theKeptMappedBytes on: clearing them in the heap would touch every
// page of memory the heap has just mapped for them once more, before their
// writers touch it again.
#if defined(__SANITIZE_ADDRESS__)
const size_t theMappedBytes = std::numeric_limits<size_t>::max();
const size_t theCachedMappedBytes = std::numeric_limits<size_t>::max();
const size_t theKeptMappedBytes = std::numeric_limits<size_t>::max();
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const size_t theMappedBytes = std::numeric_limits<size_t>::max();
const size_t theCachedMappedBytes = std::numeric_limits<size_t>::max();
const size_t theKeptMappedBytes = std::numeric_limits<size_t>::max();
#else
const size_t theMappedBytes = size_t(4) << 20;
const size_t theCachedMappedBytes = size_t(256) << 10;
const size_t theKeptMappedBytes = size_t(256) << 10;
#endif
#else
const size_t theMappedBytes = size_t(4) << 20;
const size_t theCachedMappedBytes = size_t(256) << 10;
const size_t theKeptMappedBytes = size_t(256) << 10;
#endif

// The size from which an array is mapped now.
inline size_t
mappedBytes()
{
    return FM_PageCache::bound() > 0 ? theCachedMappedBytes : theMappedBytes;
}

// Bytes rounded up to a whole number of cache lines; 0 when that overflows.
inline size_t
alignedBytes(size_t count, size_t size)
{
    if (size && count > (std::numeric_limits<size_t>::max() - theAlignment) / size)
        return 0;
    return (count * size + theAlignment - 1) / theAlignment * theAlignment;
}
} // namespace FM

// One owned array of T, all zero when made. Moves, never copies.
template <typename T>
class FM_Array
{
public:
    FM_Array() = default;
    ~FM_Array() { release(); }
    FM_Array(const FM_Array &) = delete;
    FM_Array &operator=(const FM_Array &) = delete;
    FM_Array(FM_Array &&other) noexcept
        : myData(other.myData), mySize(other.mySize), myMapped(other.myMapped)
    {
        other.myData = nullptr;
        other.mySize = 0;
        other.myMapped = 0;
    }
    FM_Array &operator=(FM_Array &&other) noexcept
    {
        if (this != &other)
        {
            release();
            myData = other.myData;
            mySize = other.mySize;
            myMapped = other.myMapped;
            other.myData = nullptr;
            other.mySize = 0;
            other.myMapped = 0;
        }
        return *this;
    }

    // Replaces the contents by count zeroed entries; false (and empty) when
    // the memory cannot be had. A count of 0 empties the array. Arrays of
    // mappedFrom bytes and more are mapped on their own.
    bool allocate(size_t count, size_t mappedFrom = FM::mappedBytes())
    {
        release();
        if (count == 0)
            return true;
        size_t bytes = FM::alignedBytes(count, sizeof(T));
        if (bytes == 0)
            return false;
        void *p;
        if (bytes >= mappedFrom)
        {
            p = FM_PageCache::take(bytes);
            if (!p)
                return false;
            myMapped = bytes;
        }
        else
        {
            p = std::aligned_alloc(FM::theAlignment, bytes);
            if (!p)
                return false;
            memset(p, 0, bytes);
        }
        myData = static_cast<T *>(p);
        mySize = count;
        return true;
    }
    void release()
    {
        if (myMapped)
            FM_PageCache::give(myData, myMapped);
        else
            std::free(myData);
        myData = nullptr;
        mySize = 0;
        myMapped = 0;
    }

    T *data() { return myData; }
    const T *data() const { return myData; }
    size_t size() const { return mySize; }
    bool empty() const { return myData == nullptr; }
    size_t bytes() const { return mySize * sizeof(T); }
    T &operator[](size_t i) { return myData[i]; }
    const T &operator[](size_t i) const { return myData[i]; }

private:
    T *myData = nullptr;
    size_t mySize = 0;
    size_t myMapped = 0; // the mapping's length; 0 when from the heap
};

// A fixed number of arrays of equal length in one allocation, each starting
// on a cache line: the per-node arrays that a stage uses side by side.
template <typename T>
class FM_Block
{
public:
    bool allocate(size_t arrays, size_t length, size_t mappedFrom = FM::mappedBytes())
    {
        myArrays = myLength = myStride = 0;
        size_t stride = FM::alignedBytes(length, sizeof(T)) / sizeof(T);
        if ((length && stride == 0) || (stride && arrays > std::numeric_limits<size_t>::max() / stride))
        {
            myStore.release();
            return false;
        }
        if (!myStore.allocate(arrays * stride, mappedFrom))
            return false;
        myArrays = arrays;
        myLength = length;
        myStride = stride;
        return true;
    }
    void release()
    {
        myStore.release();
        myArrays = myLength = myStride = 0;
    }
    T *array(size_t i) { return myStore.data() + i * myStride; }
    const T *array(size_t i) const { return myStore.data() + i * myStride; }
    size_t count() const { return myArrays; }
    size_t length() const { return myLength; }
    bool empty() const { return myStore.empty(); }
    size_t bytes() const { return myStore.bytes(); }

private:
    FM_Array<T> myStore;
    size_t myArrays = 0;
    size_t myLength = 0;
    size_t myStride = 0;
};

#endif
