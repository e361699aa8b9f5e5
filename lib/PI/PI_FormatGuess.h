#ifndef PI_FormatGuess_h
#define PI_FormatGuess_h

#include "UT_CharString.h"

class PI_Metadata;

// What a file that no image reader opened is, as far as its first bytes
// and its name tell: the well-known image formats by their signatures,
// else by their extensions, else just the file's extension. It answers
// whether a reader of the running program takes files of that kind, so
// that a caller can tell a damaged file (a reader for it is there and
// refused it) from one that nothing installed reads.
class PI_FormatGuess
{
public:
    // file: the record to open the file with (its first bytes are read
    // through the file layer); name: its name, for the extension;
    // fileManager: the file manager that splits the name.
    PI_FormatGuess(PI_Metadata *file, const char *name, const char *fileManager);

    // The format's name ("TIFF"), empty when neither the bytes nor the
    // extension name a known one.
    const char *getFormat() const { return myFormat.buffer() ? myFormat.buffer() : ""; }
    // The file's extension without its dot, empty when it has none.
    const char *getExtension() const { return myExtension.buffer() ? myExtension.buffer() : ""; }
    // True when an installed image reader lists an extension of the format
    // (or, for a format not known here, the file's own extension).
    bool hasReader() const { return myHasReader; }
    // With no reader, the words for what is missing: "no installed plug-in
    // reads TIFF images" or "no installed plug-in reads '.xyz' files";
    // empty when nothing names the kind.
    const char *getMissingReader() const { return myMissing.buffer() ? myMissing.buffer() : ""; }

private:
    UT_CharString myFormat;
    UT_CharString myExtension;
    UT_CharString myMissing;
    bool myHasReader = false;
};

#endif
