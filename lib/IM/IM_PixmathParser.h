#ifndef IM_PixmathParser_h
#define IM_PixmathParser_h

#include <cstddef>
#include <vector>

class IM_PixmathNode;

// The grammar of per-pixel expressions: an LALR(1) parser that reads the
// tokens of IM_PixmathScanner and appends one tree per non-empty statement.
// Its state (the nodes made by the running parse, the error text) is
// process-wide like the scanner's: one parse at a time.
class IM_PixmathParser
{
public:
    // Parses the scanner's input into statements (passed in empty). Null on
    // success, when the trees belong to the caller; otherwise the error text
    // (valid until the next parse), with every node of this parse deleted
    // and statements emptied.
    static const char *parse(std::vector<IM_PixmathNode *> &statements);

    // Sets the error text from the message, the scanner's line counter and
    // the current token text.
    static void reportError(const char *message);
    // Where in the input the token the failed parse could not take starts.
    static size_t getErrorOffset();

    // The deepest tree a parse accepts, and the most states on its stack.
    static const int theMaxDepth = 10000;
};

#endif
