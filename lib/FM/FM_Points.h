#ifndef FM_Points_h
#define FM_Points_h

// A fixed number of values for each of length points in one allocation,
// the values of a point side by side: a stage that reads several of them
// at scattered points touches one or two cache lines per point instead of
// one per value. Zero-filled when made.

#include "FM_Array.h"

#include <cstddef>
#include <limits>

template <typename T>
class FM_Points
{
public:
    // False (and empty) when the memory cannot be had.
    bool allocate(size_t values, size_t length, size_t mappedFrom = FM::mappedBytes())
    {
        myValues = myLength = 0;
        if (values && length > std::numeric_limits<size_t>::max() / values)
        {
            myStore.release();
            return false;
        }
        if (!myStore.allocate(values * length, mappedFrom))
            return false;
        myValues = values;
        myLength = length;
        return true;
    }
    void release()
    {
        myStore.release();
        myValues = myLength = 0;
    }

    // The values of point k.
    T *point(size_t k) { return myStore.data() + k * myValues; }
    const T *point(size_t k) const { return myStore.data() + k * myValues; }
    // Value a of point k.
    T &at(size_t a, size_t k) { return myStore.data()[k * myValues + a]; }
    const T &at(size_t a, size_t k) const { return myStore.data()[k * myValues + a]; }
    size_t count() const { return myValues; }
    size_t length() const { return myLength; }
    bool empty() const { return myStore.empty(); }
    size_t bytes() const { return myStore.bytes(); }

private:
    FM_Array<T> myStore;
    size_t myValues = 0;
    size_t myLength = 0;
};

#endif
