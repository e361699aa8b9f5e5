#ifndef IM_PixmathScanner_h
#define IM_PixmathScanner_h

#include <cstddef>

// Cuts the text of a per-pixel expression into tokens (IM_PixmathToken
// codes, 0 at the end). There is one scanner in the process: its state is
// process-wide and unlocked, so one text is scanned at a time (the compiler
// holds its lock around a whole compile).
//
// At every position the longest match wins, and of two matches of the same
// length the one listed first in nextToken(). Nothing is a lexical error: a
// text that is no token becomes a STRAY token, which the grammar refuses.
class IM_PixmathScanner
{
public:
    // Makes the NUL-terminated text the input (not copied: it must live until
    // the parse ends); the line counter restarts at 1 and nothing of an
    // earlier input is left.
    static void setInput(const char *text);

    // The code of the next token, 0 at the end of the input (and from then on
    // until new input is set). INTEGER and FLOAT tokens leave their text in
    // getText() (valid until the next token); a STRING token leaves a heap
    // copy of its text, quotes included, in getValue(), which the receiver
    // releases with delete[].
    static int nextToken();

    // The text of the current token (empty at the end of the input).
    static const char *getText();
    static char *getValue() { return theValue; }
    static int getLine() { return theLine; }
    // Where the current token starts in the input (its length at the end).
    static size_t getTokenStart() { return theTokenStart; }

    // True when the scanner could not get memory for a token since the last
    // setInput(); it then ended the input.
    static bool hasFailed() { return theFailed; }

    // Releases the token buffer (at program stop).
    static void cleanup();

    // The most memory the token buffer may take; a larger need fails the
    // scan. Lets tests reach the out-of-memory path.
    static void setMemoryLimit(size_t bytes) { theMemoryLimit = bytes; }

private:
    static bool setText(size_t start, size_t length);
    static void skipComment();
    static void skipSeparators();

    static const char *theInput;
    static size_t theLength;
    static size_t thePos;
    static size_t theTokenStart;
    static int theLine;
    static char *theBuffer;
    static size_t theCapacity;
    static char *theValue;
    static bool theFailed;
    static bool theEnded;
    static size_t theMemoryLimit;
};

#endif
