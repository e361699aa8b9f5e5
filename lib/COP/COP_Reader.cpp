/*
 * Anchors the reader class by defining its virtual destructor out of line.
 */
#include "COP_Reader.h"

COP_Reader::~COP_Reader() = default;
