#ifndef PI_CurveIDList_h
#define PI_CurveIDList_h

#include "UT_CharString.h"

#include <vector>

// The names of the curves in a curve file, as a curve plug-in fills them
// when it opens a file for import, or as the host hands them over for an
// export. It owns its ids.
class PI_CurveIDList
{
public:
    PI_CurveIDList() = default;

    PI_CurveIDList(const PI_CurveIDList &) = delete;
    PI_CurveIDList &operator=(const PI_CurveIDList &) = delete;

    int size() const { return int(myIds.size()); }
    // Null outside the list.
    const char *get(int index) const
    {
        return index >= 0 && index < size() ? myIds[size_t(index)].buffer() : nullptr;
    }
    // Null and empty ids are not added.
    void add(const char *id)
    {
        if (id && *id)
            myIds.emplace_back(id);
    }
    void clear() { myIds.clear(); }

private:
    std::vector<UT_CharString> myIds;
};

#endif
