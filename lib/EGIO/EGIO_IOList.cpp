/*
 * Defines the list's constructor and destructor, both defaulted.
 */
#include "EGIO_IOList.h"

EGIO_IOList::EGIO_IOList() = default;

EGIO_IOList::~EGIO_IOList() = default;
