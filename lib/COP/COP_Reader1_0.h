#ifndef COP_Reader1_0_h
#define COP_Reader1_0_h

#include "COP_Reader1_2.h"

// Reads text of versions before 1.0: colour, roto and multicomp parameters
// that were renamed, and transparencies that became opacities.
class COP_Reader1_0 : public COP_Reader1_2
{
public:
    explicit COP_Reader1_0(OP_Node *network) : COP_Reader1_2(network) {}
    ~COP_Reader1_0() override;

    void beginParm(const char *component) override;
    void endParm() override;
    void setParmValue(const FRD_Value &value) override;

private:
    bool myInvertAlpha = false;
    bool myClearAlpha = false;
};

#endif
