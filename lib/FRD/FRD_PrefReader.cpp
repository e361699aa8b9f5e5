#include "FRD_PrefReader.h"

FRD_PrefReader::~FRD_PrefReader() = default;
