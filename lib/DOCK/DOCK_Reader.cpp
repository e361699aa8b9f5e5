/*
 * Defines the destructor of the concrete layout reader; its reading is inherited.
 */
#include "DOCK_Reader.h"

DOCK_Reader::~DOCK_Reader() = default;
