#ifndef PRM_Binary_h
#define PRM_Binary_h

#include "PRM_Base.h"

#include <cstdint>

// An opaque block of bytes that a plug-in keeps with its node. It is never
// animated and never reverted; it is saved as one quoted line of 6-bit
// text holding the little-endian flag (1 byte), the size (4 bytes in the
// writer's byte order) and the data.
class PRM_Binary : public PRM_Base
{
public:
    PRM_Binary(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Decl *decl);
    PRM_Binary(PRM_OwnerList *owners, PRM_Base *parent, const PRM_Binary &source);
    ~PRM_Binary() override;

    // The held block (still owned by the parameter), its size and flag;
    // false, outs untouched, when there is no block.
    virtual bool getBinary(const void *&data, uint32_t &size, unsigned char &flag) const;
    // Stores a copy of size bytes of data (a caller that passes the held
    // block itself changes nothing), then announces the change and marks
    // the parameter as set by the user.
    virtual bool setBinary(const void *data, uint32_t size, unsigned char flag);

    bool isAtDefault() const override;
    bool isAnimated() const override;
    bool hasExpression() const override;
    void revertToDefault() override;
    bool save(int indent, OS_Stream &stream, const PRM_Base *root, bool force,
              const char *prefix) override;
    PRM_Base *clone(PRM_OwnerList *owners, PRM_Base *parent) const override;
    bool load(const FRD_Value &item, PRM_LoadFixups *fixups) override;

private:
    void freeData();

    unsigned char myLittleEndian;
    uint32_t mySize;
    unsigned char *myData;
};

#endif
