#include "FRD_Reader.h"

#include "FRD_Scanner.h"
#include "UT_ErrorMgr.h"

FRD_Reader::~FRD_Reader() = default;

void
FRD_Reader::error(const char *message)
{
    if (myScanner)
        myScanner->error(message);
    else
    {
        // Outside a read there is no position to give; the message still
        // reaches the caller's error list.
        UT_ErrorMgr::get()->addCommonAbort(5, message ? message : "");
    }
}
