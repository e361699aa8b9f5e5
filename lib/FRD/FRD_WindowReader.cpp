#include "FRD_WindowReader.h"

FRD_WindowReader::~FRD_WindowReader() = default;
