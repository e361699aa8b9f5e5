/*
 * Keeps times in a doubly linked list that owns its nodes, with a cursor for reading them in
 * order. Appending and filling leave the cursor alone, so a reader calls tlistRewind before the
 * first tlistNext. Sorting moves the values between the nodes and then removes those too close
 * together.
 */
#include "FM_Interp.h"

#include <algorithm>
#include <vector>

FM_TimeList::~FM_TimeList()
{
    tlistClear(*this);
}

void
tlistClear(FM_TimeList &list)
{
    FM_TimeNode *node = list.head;
    while (node)
    {
        FM_TimeNode *next = node->next;
        delete node;
        node = next;
    }
    list.head = list.tail = list.cursor = nullptr;
    list.count = 0;
}

void
tlistAppend(FM_TimeList &list, float time)
{
    FM_TimeNode *node = new FM_TimeNode;
    node->time = time;
    node->prev = list.tail;
    if (list.tail)
        list.tail->next = node;
    else
        list.head = node;
    list.tail = node;
    ++list.count;
}

float
tlistRemove(FM_TimeList &list, FM_TimeNode *node)
{
    if (!node || !list.head)
        return FM_TIME_END;
    // Moves a reader standing on this node to the one after it, so that tlistNext never follows a
    // deleted node.
    if (list.cursor == node)
        list.cursor = node->next;
    if (node->prev)
        node->prev->next = node->next;
    else
        list.head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        list.tail = node->prev;
    const float time = node->time;
    delete node;
    --list.count;
    return time;
}

void
tlistRewind(FM_TimeList &list)
{
    list.cursor = list.head;
}

float
tlistNext(FM_TimeList &list)
{
    if (!list.cursor)
        return FM_TIME_END;
    const float time = list.cursor->time;
    list.cursor = list.cursor->next;
    return time;
}

void
tlistSetFromArray(FM_TimeList &list, const float *times, int count)
{
    tlistClear(list);
    for (int i = 0; i < count; ++i)
        tlistAppend(list, times[i]);
}

void
tlistSortMerge(FM_TimeList &list, float tolerance)
{
    // compareTimes treats values within 0.00001 as equal one way only, which
    // is no order a sort may rely on; the plain order sorts, and the merge
    // below drops the near-equal times.
    std::vector<float> times;
    times.reserve(size_t(list.count));
    for (FM_TimeNode *n = list.head; n; n = n->next)
        times.push_back(n->time);
    std::sort(times.begin(), times.end());
    size_t i = 0;
    for (FM_TimeNode *n = list.head; n; n = n->next)
        n->time = times[i++];
    // Each time is measured against the last one kept, not the last one dropped: with tolerance
    // 0.1, the times 1.0, 1.05 and 1.12 leave 1.0 and 1.12. The bounds are strict, so a tolerance
    // of 0 removes nothing, not even duplicates.
    FM_TimeNode *kept = list.head;
    while (kept && kept->next)
    {
        FM_TimeNode *next = kept->next;
        const float d = next->time - kept->time;
        if (d < tolerance && d > -tolerance)
            tlistRemove(list, next);
        else
            kept = next;
    }
}

bool
tlistContains(const FM_TimeList &list, float x, float tolerance)
{
    for (const FM_TimeNode *n = list.head; n; n = n->next)
    {
        const float d = n->time - x;
        if (-tolerance < d && d < tolerance)
            return true;
    }
    return false;
}

// Not symmetric: with a slightly above b the answer is 0, but swapping the two gives -1, since the
// plain comparison comes first.
int
compareTimes(float a, float b)
{
    if (a < b)
        return -1;
    if (double(a) - double(b) < FM_TIME_TOLERANCE)
        return 0;
    return 1;
}
