#ifndef UT_CharString_h
#define UT_CharString_h

#include <cstddef>
#include <cstdlib>

// The one string type of the system: a growable byte array that keeps its
// terminating NUL inside the stored range, so buffer() can go straight to C
// functions. A string is in one of three states:
//   1. no block (all pointers null),
//   2. a block but no terminator (begin == end),
//   3. terminated (the byte before end is NUL).
// States 1 and 2 are "unterminated": length 0, isEmpty, buffer() null.
// The block grows to stored + max(stored, n) when n bytes do not fit and
// never shrinks until destruction.
class UT_CharString
{
public:
    UT_CharString() = default;
    UT_CharString(const char *text);
    UT_CharString(const char *text, int n);
    UT_CharString(const UT_CharString &other);
    UT_CharString(UT_CharString &&other) noexcept
        : myBegin(other.myBegin), myEnd(other.myEnd), myCapEnd(other.myCapEnd)
    {
        other.myBegin = other.myEnd = other.myCapEnd = nullptr;
    }
    ~UT_CharString()
    {
        if (myBegin)
            std::free(myBegin);
    }

    UT_CharString &operator=(const UT_CharString &other);
    UT_CharString &operator=(UT_CharString &&other) noexcept
    {
        if (&other != this)
        {
            std::free(myBegin);
            myBegin = other.myBegin;
            myEnd = other.myEnd;
            myCapEnd = other.myCapEnd;
            other.myBegin = other.myEnd = other.myCapEnd = nullptr;
        }
        return *this;
    }
    UT_CharString &operator=(const char *text);
    // Replaces the contents by exactly n bytes of text (n < 0: the whole C
    // text) and the terminator, in one step: the block is reused when it
    // holds them, otherwise it is replaced by one of exactly the stored
    // size, as assigning another string does. A null text or n = 0 leaves
    // the string unterminated, its block kept.
    void assign(const char *text, int n);

    // Adding characters; each keeps the terminator last.
    void append(const char *text);
    void append(const char *text, int n);
    void append(const UT_CharString &other);
    void append(const UT_CharString &other, int offset, int n);
    void append(char c)
    {
        // With room for the character and a new terminator, no call.
        if (myEnd > myBegin && myEnd < myCapEnd)
        {
            myEnd[-1] = c;
            *myEnd++ = 0;
        }
        else
            appendSlow(c);
    }
    void append(int count, char c);
    void insert(int offset, char c);
    void insert(int offset, const char *text);
    void insert(int offset, const char *text, int n);
    void insert(int offset, int count, char c);

    // Replacing the len characters at pos by a new text of m bytes.
    void replace(int pos, int len, const char *text);
    void replace(int pos, int len, const char *text, int m);
    void replace(int pos, int len, const UT_CharString &other);
    void replace(int pos, int len, const UT_CharString &other, int offset, int m);
    void replace(int pos, int len, int count, char c);

    // Removing.
    void erase(int offset, int n);
    void erase(char *from, char *to);
    void erase(char *at);
    void chop();
    void clear() { myEnd = myBegin; }

    // Queries.
    int length() const { return myEnd > myBegin ? int(myEnd - myBegin - 1) : 0; }
    int size() const { return length(); }
    bool isEmpty() const { return length() == 0; }
    bool isTerminated() const { return myEnd > myBegin; }
    const char *buffer(int offset = 0) const
    { return myEnd > myBegin ? myBegin + offset : nullptr; }
    char *buffer(int offset = 0)
    { return myEnd > myBegin ? myBegin + offset : nullptr; }
    const char *begin() const { return myBegin; }
    char *begin() { return myBegin; }
    const char *end() const { return myEnd > myBegin ? myEnd - 1 : myBegin; }
    char *end() { return myEnd > myBegin ? myEnd - 1 : myBegin; }
    // The last character; callers test isEmpty() first.
    const char *last() const { return myBegin ? end() - 1 : nullptr; }
    char *last() { return myBegin ? end() - 1 : nullptr; }
    char operator[](int i) const { return myBegin[i]; }
    char &operator[](int i) { return myBegin[i]; }

    // Bytes held by the block (for tests and memory accounting).
    size_t capacity() const { return size_t(myCapEnd - myBegin); }

    UT_CharString substring(int offset, int n = -1) const;
    int copyTo(char *dest, int n, int offset = 0) const;

    // Comparisons as strcmp gives them; an unterminated string counts as a
    // null text, which is less than any text, the empty text included.
    int compare(const char *text) const;
    int compare(const UT_CharString &other) const;
    int compareN(int offset, int n, const char *text) const;

    // Searches give an offset from begin, or -1.
    int find(const char *pattern, int from = 0) const;
    int find(const UT_CharString &pattern, int from = 0) const;
    int findChar(char c, int from = 0) const;
    int findLastChar(char c, int from = 0) const;

private:
    size_t stored() const { return size_t(myEnd - myBegin); }
    // Makes room for n more bytes by the growth rule.
    void reserveMore(size_t n);
    // Grows the block at once to the size that adding n bytes and then a
    // terminator grows it to step by step (one block instead of two).
    void reserveRunAndNul(size_t n);
    // Inserts n raw bytes at byte position pos (no terminator handling).
    void insertBytes(size_t pos, const char *src, size_t n);
    void insertFill(size_t pos, size_t n, char c);
    void removeBytes(size_t pos, size_t n);
    // Gives an unterminated string its terminator.
    void terminate();
    void pushNul();
    // append(char) when the block is full or the string unterminated.
    void appendSlow(char c);
    // Appends n bytes when the string is terminated and they fit; false
    // (nothing done) otherwise.
    bool appendInPlace(const char *src, size_t n);
    // The shared implementation of every run-adding operation.
    void addRun(int offset, const char *src, size_t n, bool atEnd);

    char *myBegin = nullptr;
    char *myEnd = nullptr;
    char *myCapEnd = nullptr;
};

#endif
