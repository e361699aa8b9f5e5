#ifndef FRD_Reader_h
#define FRD_Reader_h

class FRD_Scanner;

// The common base of the objects that receive the statements of a sectioned
// text file (node, window and preference readers). While a read runs, the
// reader knows the scanner, so that it can report a problem at the current
// position of the text.
class FRD_Reader
{
public:
    FRD_Reader() = default;
    virtual ~FRD_Reader();

    // Set by the reading entries for the duration of a read; null outside.
    void setScanner(FRD_Scanner *scanner) { myScanner = scanner; }
    FRD_Scanner *getScanner() const { return myScanner; }

    // Reports "Error on line N (col C): message" for the current token of
    // the read in progress.
    void error(const char *message);

private:
    FRD_Scanner *myScanner = nullptr;
};

#endif
