#include "FRD_Reader.h"

#include "FRD_Grammar.h"
#include "FRD_ImporterContext.h"
#include "FRD_NodeReader.h"
#include "FRD_PrefReader.h"
#include "FRD_VonkScanner.h"
#include "FRD_WindowReader.h"
#include "UT_ErrorMgr.h"

namespace
{

FRD_Reader::ImportHook theImportHook = nullptr;

// Gives each reader given the scanner (or null) as its back pointer.
void
setReaderScanners(FRD_Scanner *scanner, FRD_NodeReader *node,
                  FRD_PrefReader *pref, FRD_WindowReader *window)
{
    if (node)
        node->setScanner(scanner);
    if (pref)
        pref->setScanner(scanner);
    if (window)
        window->setScanner(scanner);
}

void
attachReaders(FRD_VonkScanner &scanner, FRD_NodeReader *node,
              FRD_PrefReader *pref, FRD_WindowReader *window)
{
    setReaderScanners(&scanner, node, pref, window);
    scanner.setNodeReader(node);
    scanner.setWindowReader(window);
    scanner.setPrefReader(pref);
}

} // namespace

FRD_Reader::~FRD_Reader() = default;

void
FRD_Reader::error(const char *message, const char *type, int code)
{
    if (myScanner)
        myScanner->error(message, type, code);
    else
    {
        // Outside a read there is no position to give; the message still
        // reaches the caller's error list.
        UT_ErrorMgr::get()->addAbort(type, code, message ? message : "");
    }
}

bool
FRD_Reader::readSection(OS_Stream &stream, FRD_NodeReader *nodeReader,
                        FRD_PrefReader *prefReader,
                        FRD_WindowReader *windowReader)
{
    bool ok;
    {
        FRD_VonkScanner scanner;
        scanner.setStream(&stream);

        // The first reader given decides the section the text starts in:
        // the scanner delivers its marker line before the stream's bytes.
        const char *marker = nullptr;
        if (nodeReader)
            marker = "%% Nodes\n";
        else if (prefReader)
            marker = "%% Preferences\n";
        else if (windowReader)
            marker = "%% Windows\n";
        scanner.setSectionMarker(marker);

        attachReaders(scanner, nodeReader, prefReader, windowReader);
        ok = FRDparse(scanner) == 0;
        setReaderScanners(nullptr, nodeReader, prefReader, windowReader);
    }
    return ok;
}

bool
FRD_Reader::importFile(const char *path, const char *fileManager,
                       OS_Stream &stream, FRD_NodeReader *nodeReader,
                       FRD_PrefReader *prefReader,
                       FRD_WindowReader *windowReader)
{
    bool ok = false;
    {
        // The scanner parses nothing here; it gives the readers a position
        // to report their problems at.
        FRD_VonkScanner scanner;
        attachReaders(scanner, nodeReader, prefReader, windowReader);
        if (theImportHook)
        {
            FRD_ImporterContext context(nodeReader, prefReader, windowReader);
            ok = theImportHook(path, fileManager, stream, context);
        }
        setReaderScanners(nullptr, nodeReader, prefReader, windowReader);
    }
    return ok;
}

void
FRD_Reader::setImportHook(ImportHook hook)
{
    theImportHook = hook;
}

FRD_Reader::ImportHook
FRD_Reader::getImportHook()
{
    return theImportHook;
}
