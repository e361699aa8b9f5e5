#ifndef IM_CacheEntry_h
#define IM_CacheEntry_h

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "UT_CharString.h"

#include <cstdint>

class IM_Img;

// One cached image: the image computed in one context, its cost and the
// moment it entered its list. Its pixels are in memory, in a file of the
// per-process temporary directory, or both. The image cache owns the entry
// from IM_Cache::add on.
class IM_CacheEntry
{
public:
    IM_CacheEntry();
    // Removes the disk file and deletes the image.
    ~IM_CacheEntry();

    IM_CacheEntry(const IM_CacheEntry &) = delete;
    IM_CacheEntry &operator=(const IM_CacheEntry &) = delete;

    void setContext(const IM_Context &context) { myContext = context; }
    const IM_Context &getContext() const { return myContext; }

    // Keeps a new image sharing the given one's pixels ("cache copy") and
    // takes its descriptor. False when no image could be made; a null
    // image only drops the one held.
    bool setImage(const IM_Img *image);
    // A new image sharing the entry's pixels ("cache get image"), owned by
    // the caller; null when the pixels are not in memory.
    IM_Img *getImage() const;
    // A new image sharing the entry's pixels under the given name.
    IM_Img *getImage(const char *name) const;
    const IM_ImgDesc &getDesc() const { return myDesc; }

    // Seconds it took to compute the image.
    void setCost(float seconds) { myCost = seconds; }
    float getCost() const { return myCost; }
    uint64_t getStamp() const { return myStamp; }
    void setStamp(uint64_t stamp) { myStamp = stamp; }

    // Bytes of the pixels: width x height x bytes per channel x channels.
    uint64_t getDataSize() const { return myDesc.getDataSize(); }

    // Writes the pixels to a new private file of the temporary directory
    // ("cache??????.img"). True when they are on disk already. Fails when
    // the image is not in memory, has row padding, or not every byte could
    // be written; a failed write leaves no file behind.
    bool writeToDisk();
    // Brings the pixels back from the disk file into a new image. True when
    // they are in memory already. A file that cannot be opened or holds
    // fewer bytes than the image needs fails the read; the file is then
    // removed.
    bool readFromDisk();
    // Deletes the in-memory image; true when that freed its pixel memory
    // (no other image still shares it) or there was none.
    bool dropFromMemory();
    // Deletes the disk file and forgets its path.
    void removeDiskFile();

    bool isInMemory() const { return myImage != nullptr; }
    bool isOnDisk() const { return !myDiskPath.isEmpty(); }
    const char *getDiskPath() const { return myDiskPath.buffer(); }

private:
    uint64_t myStamp;
    float myCost;
    UT_CharString myDiskPath;
    IM_ImgDesc myDesc;
    IM_Img *myImage;
    IM_Context myContext;
};

#endif
