#include "DOCK_Reader1_2.h"

#include <cstring>

DOCK_Reader1_2::~DOCK_Reader1_2() = default;

void
DOCK_Reader1_2::openToolBar(const char *name, const char *type, const char *side, int layer)
{
    // An undated 1.2 counts as older (no date reads as 0.0); a dated 1.2
    // does not.
    if (type && std::strcmp(type, "node") == 0 && getVersion() < FRD_Version(1, 2, 0, 0, 0))
        type = "main";
    DOCK_BaseReader::openToolBar(name, type, side, layer);
}
