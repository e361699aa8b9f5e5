#ifndef DOCK_Reader1_2_h
#define DOCK_Reader1_2_h

#include "DOCK_BaseReader.h"

// The layout reader that also reads texts older than version 1.2, where
// the main tool bar was still called "node".
class DOCK_Reader1_2 : public DOCK_BaseReader
{
public:
    DOCK_Reader1_2() = default;
    explicit DOCK_Reader1_2(const MSG_Address &window) : DOCK_BaseReader(window) {}
    ~DOCK_Reader1_2() override;

    void openToolBar(const char *name, const char *type, const char *side, int layer) override;
};

#endif
