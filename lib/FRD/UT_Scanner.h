#ifndef UT_Scanner_h
#define UT_Scanner_h

#include <cstddef>

class UT_CharString;

// A character buffer for token scanners: the input is appended in chunks
// through read(), and a cursor, a token start, a backtracking marker and the
// start of the current line point into it. Everything read stays in the
// buffer until the scanner goes away. Each fill appends exactly one chunk:
// what read() gives, then zero bytes up to the chunk size. A zero byte is
// the end-of-input mark for the token functions.
class UT_Scanner
{
public:
    UT_Scanner() = default;
    virtual ~UT_Scanner();

    UT_Scanner(const UT_Scanner &) = delete;
    UT_Scanner &operator=(const UT_Scanner &) = delete;

    // Appends one chunk. When the buffer moves, every position moves with it.
    void fill();

    void startToken() { myTokenStart = myCursor; }
    // Counts a line whose line feed the cursor has just passed.
    void newLine()
    {
        ++myLine;
        myLineStart = myCursor;
    }

    int getLine() const { return myLine; }
    // Sets the number of the current line; text handed out ahead of the
    // input proper starts below 1 so that the input's first line is 1.
    void setLine(int line) { myLine = line; }
    // The token's offset from the start of its line, from 0.
    int getColumn() const;
    const char *getTokenStart() const { return myTokenStart; }
    int getTokenLength() const;
    // Appends the current token's characters.
    void getToken(UT_CharString &out) const;
    // Offsets into everything read so far (they survive the buffer's
    // moves): where the current token starts and where it ends.
    size_t getTokenOffset() const { return size_t(myTokenStart - myBuffer); }
    size_t getCursorOffset() const { return size_t(myCursor - myBuffer); }
    // Appends the text read between two offsets, as it was read.
    void getText(size_t begin, size_t end, UT_CharString &out) const;

    // Positions for the token function.
    char *&getCursorRef() { return myCursor; }
    char *&getMarkerRef() { return myMarker; }
    char *getLimit() const { return myLimit; }

    int getChunkSize() const { return myChunkSize; }

    // Supplies up to max bytes of input at destination; returns the count
    // given, 0 at the end of the input.
    virtual int read(int max, char *destination) = 0;

private:
    char *myBuffer = nullptr;
    char *myBufferEnd = nullptr;
    char *myCursor = nullptr;
    char *myLimit = nullptr;
    char *myTokenStart = nullptr;
    char *myMarker = nullptr;
    char *myLineStart = nullptr;
    int myLine = 1;
    int myChunkSize = 8192;
};

#endif
