#ifndef IM_CacheNote_h
#define IM_CacheNote_h

// A record that the users of a cache list keep with it (IM_CacheList::
// setNote): what they learnt from the owner's results of one generation,
// such as the operation a process list fused for the owner. The list holds
// it until it is replaced or the list is deleted; its readers check the
// generation it was made for themselves.
class IM_CacheNote
{
public:
    IM_CacheNote() = default;
    IM_CacheNote(const IM_CacheNote &) = delete;
    IM_CacheNote &operator=(const IM_CacheNote &) = delete;
    virtual ~IM_CacheNote();
};

#endif
