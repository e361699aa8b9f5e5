#ifndef FRD_Reader_h
#define FRD_Reader_h

#include "UT_ErrorMgr.h"

class FRD_ImporterContext;
class FRD_NodeReader;
class FRD_PrefReader;
class FRD_Scanner;
class FRD_WindowReader;
class OS_Stream;

// The common base of the objects that receive the statements of a sectioned
// text file (node, window and preference readers). While a read runs, the
// reader knows the scanner, so that it can report a problem at the current
// position of the text.
//
// The two static entries are how every text of the format is read: a text
// through the grammar, or a foreign file through a file-importer plug-in.
class FRD_Reader
{
public:
    // What the plug-in layer does for an import: find a file-importer
    // plug-in for the file behind the stream (which must be a plug-in file
    // stream), make the context the current importer context while the
    // importer runs, and give the importer's result. The path is the name
    // the caller gave, to be expanded through the named file manager.
    typedef bool (*ImportHook)(const char *path, const char *fileManager,
                               OS_Stream &stream, FRD_ImporterContext &context);

    FRD_Reader() = default;
    virtual ~FRD_Reader();

    // Set by the reading entries for the duration of a read; null outside.
    void setScanner(FRD_Scanner *scanner) { myScanner = scanner; }
    FRD_Scanner *getScanner() const { return myScanner; }

    // Reports "Error on line N (col C): message" for the current token of
    // the read in progress, as the abort of the type's code given (whose
    // format must be "%s"), by default the common text.
    void error(const char *message, const char *type = "Common", int code = UT_COMMON_TEXT);

    // Parses the whole stream and hands its statements to the readers
    // given (any may be null). The text starts in the section of the first
    // reader given: node, then preference, then window; with none it starts
    // outside every section. True when the parse succeeded. Reports go to
    // the calling thread's current error list.
    static bool readSection(OS_Stream &stream, FRD_NodeReader *nodeReader,
                            FRD_PrefReader *prefReader,
                            FRD_WindowReader *windowReader);

    // Reads a foreign file through a file-importer plug-in into the readers
    // given, by way of an importer context over them. False when no import
    // hook is installed, when the stream is no plug-in file stream, when no
    // importer accepts the file or when the importer fails.
    static bool importFile(const char *path, const char *fileManager,
                           OS_Stream &stream, FRD_NodeReader *nodeReader,
                           FRD_PrefReader *prefReader,
                           FRD_WindowReader *windowReader);

    // The plug-in layer installs its import when it starts and removes it
    // (null) when it stops; this is the only way the reader reaches it.
    static void setImportHook(ImportHook hook);
    static ImportHook getImportHook();

private:
    FRD_Scanner *myScanner = nullptr;
};

#endif
