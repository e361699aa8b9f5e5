#ifndef DOCK_Reader_h
#define DOCK_Reader_h

#include "DOCK_Reader1_2.h"

// The reader of window layouts that every user makes: files, the window
// section of projects and the dock kinds' built-in texts.
class DOCK_Reader : public DOCK_Reader1_2
{
public:
    DOCK_Reader() = default;
    explicit DOCK_Reader(const MSG_Address &window) : DOCK_Reader1_2(window) {}
    ~DOCK_Reader() override;
};

#endif
