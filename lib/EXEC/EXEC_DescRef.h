#ifndef EXEC_DescRef_h
#define EXEC_DescRef_h

#include "IM_ImgDesc.h"

#include <cstdint>

// A reference-counted image descriptor that stands for an image while a
// list is planned: the memory simulation counts the bytes of a record once,
// however many uses share it, and frees them when the last one lets go.
class EXEC_DescRef
{
public:
    // A record holding a copy of the descriptor, with count 1.
    static EXEC_DescRef *create(const IM_ImgDesc &desc);
    static void addRef(EXEC_DescRef *record);
    // Lowers the count (null allowed); when it reaches 0 deletes the record
    // and answers its data size, the bytes the simulation frees; else 0.
    static uint64_t release(EXEC_DescRef *record);

    const IM_ImgDesc &getDesc() const { return myDesc; }
    int getCount() const { return myCount; }

private:
    explicit EXEC_DescRef(const IM_ImgDesc &desc) : myDesc(desc), myCount(1) {}

    IM_ImgDesc myDesc;
    int myCount;
};

#endif
