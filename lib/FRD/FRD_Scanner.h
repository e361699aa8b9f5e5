#ifndef FRD_Scanner_h
#define FRD_Scanner_h

#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_Scanner.h"

#include <vector>

class FRD_NodeReader;
class FRD_PrefReader;
class FRD_Value;
class FRD_WindowReader;

// Token codes of the sectioned text format. Punctuation tokens are the
// character's own code: ! ( ) , . : ; < = > @ [ ] { } and the grave accent.
enum FRD_TokenCode
{
    FRD_TOKEN_END = 0,
    FRD_TOKEN_NAME = 257,     // identifier or quoted string
    FRD_TOKEN_INT = 258,
    FRD_TOKEN_FLOAT = 259,
    FRD_TOKEN_BADCHAR = 260,  // a character or text that is no token
    FRD_TOKEN_PREFS = 261,    // "%% Preferences"
    FRD_TOKEN_NODES = 262,    // "%% Nodes"
    FRD_TOKEN_WINDOWS = 263,  // "%% Windows"
    FRD_TOKEN_DISPLAY = 264   // "%% Node GUI" or "%% Node Display"
};

// The scanner of one read of a sectioned text: the readers the statements
// go to, the pool that owns every value made during the read, and the error
// report that carries the position of the current token.
class FRD_Scanner : public UT_Scanner
{
public:
    FRD_Scanner() = default;
    // Deletes every value still in the pool.
    ~FRD_Scanner() override;

    void setNodeReader(FRD_NodeReader *reader) { myNodeReader = reader; }
    void setWindowReader(FRD_WindowReader *reader) { myWindowReader = reader; }
    void setPrefReader(FRD_PrefReader *reader) { myPrefReader = reader; }
    FRD_NodeReader *getNodeReader() const { return myNodeReader; }
    FRD_WindowReader *getWindowReader() const { return myWindowReader; }
    FRD_PrefReader *getPrefReader() const { return myPrefReader; }

    // New pooled values: the current token unquoted, the current token as
    // written, and an empty value.
    FRD_Value *makeValue();
    FRD_Value *makeRawValue();
    FRD_Value *makeEmptyValue();
    // Takes each given value out of the pool and deletes it; null values
    // and values that are not in the pool are left alone.
    void releaseValues(FRD_Value *a, FRD_Value *b = nullptr,
                       FRD_Value *c = nullptr, FRD_Value *d = nullptr,
                       FRD_Value *e = nullptr);
    // Deletes every pooled value except keep (when given and pooled).
    void freeValues(const FRD_Value *keep = nullptr);
    int getNumPooledValues() const { return int(myValues.size()); }

    // Adds "Error on line N (col C): message" to the calling thread's
    // current error list, as the abort of the type's code given (whose
    // format must be "%s"), by default the common text.
    void error(const char *message, const char *type = "Common", int code = UT_COMMON_TEXT);

    // The node display entries of the read. An entry is open from its head
    // (the node reader's beginNodeDisplay) to its end (endNodeDisplay); an
    // open entry whose brace block has begun is inside its block. An error
    // can take away the rest of an entry's statement, and with it the end:
    // the grammar then ends the open entries that are not inside a block.
    void openDisplay() { ++myOpenDisplays; }
    void closeDisplay()
    {
        if (myOpenDisplays > 0)
            --myOpenDisplays;
    }
    void enterDisplayBlock() { ++myDisplayBlocks; }
    void leaveDisplayBlock()
    {
        if (myDisplayBlocks > 0)
            --myDisplayBlocks;
    }
    // How many open entries are not inside a block; they count as ended.
    int takeUnfinishedDisplays();
    // How many entries are open at all; they all count as ended.
    int takeAllDisplays();

private:
    // A new empty value in the pool, recycled from mySpare when possible.
    FRD_Value *newValue();
    // Takes back a value that has left the pool.
    void recycle(FRD_Value *value);
    // Keeps the text blocks of a value's children (and theirs) in
    // mySpareTexts.
    void keepTexts(FRD_Value &value, int depth);

    FRD_NodeReader *myNodeReader = nullptr;
    FRD_WindowReader *myWindowReader = nullptr;
    FRD_PrefReader *myPrefReader = nullptr;
    int myOpenDisplays = 0;
    int myDisplayBlocks = 0;
    // Live values, newest last. A production releases values it has just
    // made or read, so the search for one starts from the end.
    std::vector<FRD_Value *> myValues;
    // Released values kept for reuse, emptied but with their blocks: most
    // tokens are read and released at once, so reading them then needs no
    // allocation. At most a few dozen are kept.
    std::vector<FRD_Value *> mySpare;
    // Text blocks of the elements of released lists. A token that goes
    // into a list takes its block with it; the next token made in that
    // value takes one of these, so that reading a statement allocates
    // nothing once a few statements have been read.
    std::vector<UT_CharString> mySpareTexts;
};

// Recognises the token at the scanner's cursor and returns its code. For
// names, integers and floating-point numbers it stores a new pooled value
// in value; for other tokens value is left as it was.
int FRDscanToken(FRD_Value *&value, FRD_Scanner &scanner);

#endif
