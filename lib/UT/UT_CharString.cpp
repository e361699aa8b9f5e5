/*
 * Implements the string on raw malloc blocks described by three pointers: the start, the end just
 * past the terminator, and the end of the capacity. Appended text is first tried in place and
 * otherwise goes through addRun to insertBytes, which makes room through reserveMore and shifts
 * the tail. The terminator counts as a stored byte, so a shift carries it along. Source text may
 * lie in the string's own block, so the methods that add text copy it out or use memmove before it
 * can be overwritten.
 */
#include "UT_CharString.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

UT_CharString::UT_CharString(const char *text)
{
    append(text);
}

UT_CharString::UT_CharString(const char *text, int n)
{
    if (!text || n == 0)
        return;
    if (n < 0)
        append(text);
    else
        append(text, n);
}

UT_CharString::UT_CharString(const UT_CharString &other)
{
    // An other that has a block but no terminator stores 0 bytes, so the copy gets no block at
    // all. A copy that does get one is sized exactly, with no spare room.
    size_t n = other.stored();
    if (n == 0)
        return;
    myBegin = static_cast<char *>(std::malloc(n));
    std::memcpy(myBegin, other.myBegin, n);
    myEnd = myCapEnd = myBegin + n;
}

UT_CharString &
UT_CharString::operator=(const UT_CharString &other)
{
    if (&other == this)
        return *this;
    size_t n = other.stored();
    if (n > capacity())
    {
        char *block = static_cast<char *>(std::malloc(n));
        std::free(myBegin);
        myBegin = block;
        myCapEnd = block + n;
    }
    if (n)
        std::memcpy(myBegin, other.myBegin, n);
    myEnd = myBegin + n;
    return *this;
}

UT_CharString &
UT_CharString::operator=(const char *text)
{
    // The text may lie inside this string's own block.
    if (text && myBegin && text >= myBegin && text < myCapEnd)
    {
        UT_CharString copy(text);
        return *this = copy;
    }
    // Clearing keeps the block for reuse. A null text then leaves the string unterminated, while
    // an empty text gets a terminator from append.
    clear();
    append(text);
    return *this;
}

void
UT_CharString::assign(const char *text, int n)
{
    if (!text || n == 0)
    {
        clear();
        return;
    }
    const size_t len = n < 0 ? std::strlen(text) : size_t(n);
    const size_t s = len + 1;
    if (s > capacity())
    {
        // A new block first: the text may lie inside the old one.
        char *block = static_cast<char *>(std::malloc(s));
        std::memcpy(block, text, len);
        std::free(myBegin);
        myBegin = block;
        myCapEnd = block + s;
    }
    else
        std::memmove(myBegin, text, len);
    myBegin[len] = 0;
    myEnd = myBegin + s;
}

//---------------------------------------------------------------------------
// Raw byte machinery.

void
UT_CharString::reserveMore(size_t n)
{
    size_t s = stored();
    if (s + n <= capacity())
        return;
    // Growth at least doubles what is stored: 6 bytes in a full block plus 2 more gives 6 + max(6,
    // 2) = 12, while 20 more gives 26.
    size_t cap = s + std::max(s, n);
    char *block = static_cast<char *>(std::malloc(cap));
    if (s)
        std::memcpy(block, myBegin, s);
    std::free(myBegin);
    myBegin = block;
    myEnd = block + s;
    myCapEnd = block + cap;
}

void
UT_CharString::reserveRunAndNul(size_t n)
{
    const size_t s = stored();
    size_t cap = capacity();
    // The two tests replay the growth for the run and then for the terminator. From no block with
    // n = 5, the first gives 5 and the second 5 + max(5, 1) = 10.
    if (s + n > cap)
        cap = s + std::max(s, n);
    if (s + n + 1 > cap)
        cap = (s + n) + std::max(s + n, size_t(1));
    if (cap <= capacity())
        return;
    char *block = static_cast<char *>(std::malloc(cap));
    if (s)
        std::memcpy(block, myBegin, s);
    std::free(myBegin);
    myBegin = block;
    myEnd = block + s;
    myCapEnd = block + cap;
}

// pos may be at most stored(), since the tail length s - pos is unsigned. Inserting at stored() -
// 1 moves the terminator up behind the new bytes; inserting at stored() puts them after
// everything, and the caller must add a terminator if the string had none.
void
UT_CharString::insertBytes(size_t pos, const char *src, size_t n)
{
    if (n == 0)
        return;
    std::vector<char> tmp;
    if (myBegin && src >= myBegin && src < myCapEnd)
    {
        // The bytes come from this very block: take them out first, as
        // growing or moving the tail would overwrite them.
        tmp.assign(src, src + n);
        src = tmp.data();
    }
    reserveMore(n);
    size_t s = stored();
    std::memmove(myBegin + pos + n, myBegin + pos, s - pos);
    std::memcpy(myBegin + pos, src, n);
    myEnd += n;
}

void
UT_CharString::insertFill(size_t pos, size_t n, char c)
{
    if (n == 0)
        return;
    reserveMore(n);
    size_t s = stored();
    std::memmove(myBegin + pos + n, myBegin + pos, s - pos);
    std::memset(myBegin + pos, c, n);
    myEnd += n;
}

void
UT_CharString::removeBytes(size_t pos, size_t n)
{
    size_t s = stored();
    if (pos >= s)
        return;
    n = std::min(n, s - pos);
    std::memmove(myBegin + pos, myBegin + pos + n, s - pos - n);
    myEnd -= n;
}

void
UT_CharString::pushNul()
{
    char nul = 0;
    insertBytes(stored(), &nul, 1);
}

void
UT_CharString::terminate()
{
    if (!isTerminated())
        pushNul();
}

void
UT_CharString::addRun(int offset, const char *src, size_t n, bool atEnd)
{
    if (atEnd)
    {
        if (isTerminated())
            insertBytes(stored() - 1, src, n);
        else
        {
            // Bytes from this very block are left to insertBytes, which
            // copies them out before the block moves.
            if (!myBegin || src < myBegin || src >= myCapEnd)
                reserveRunAndNul(n);
            insertBytes(stored(), src, n);
            pushNul();
        }
        return;
    }
    // An unterminated string first becomes an empty one, which makes offset 0 a valid place with a
    // terminator behind it.
    terminate();
    insertBytes(size_t(offset), src, n);
}

//---------------------------------------------------------------------------
// Adding characters.

void
UT_CharString::append(const char *text)
{
    if (!text)
        return;
    size_t n = std::strlen(text);
    // Appending an empty text still turns an unterminated string into an empty one, whose buffer()
    // is not null.
    if (n == 0)
        terminate();
    else if (!appendInPlace(text, n))
        addRun(0, text, n, true);
}

void
UT_CharString::append(const char *text, int n)
{
    if (!text || n <= 0)
        return;
    if (!appendInPlace(text, size_t(n)))
        addRun(0, text, size_t(n), true);
}

bool
UT_CharString::appendInPlace(const char *src, size_t n)
{
    // A terminated string with room for the bytes takes them over its
    // terminator. memmove, since they may come from this very block, which
    // does not move here.
    if (myEnd <= myBegin || size_t(myCapEnd - myEnd) < n)
        return false;
    // The first byte lands on the old terminator, so the stored bytes grow by n and not n + 1:
    // "ab" plus "cd" goes from 3 to 5.
    std::memmove(myEnd - 1, src, n);
    myEnd += n;
    myEnd[-1] = 0;
    return true;
}

void
UT_CharString::append(const UT_CharString &other)
{
    // An unterminated other adds nothing, not even a terminator, unlike an empty one.
    if (!other.isTerminated())
        return;
    if (other.length() == 0)
        terminate();
    else
        addRun(0, other.myBegin, size_t(other.length()), true);
}

void
UT_CharString::append(const UT_CharString &other, int offset, int n)
{
    if (!other.isTerminated())
        return;
    append(other.myBegin + offset, n);
}

void
UT_CharString::appendSlow(char c)
{
    if (isTerminated())
    {
        myEnd[-1] = c;
        pushNul();
    }
    else
    {
        reserveRunAndNul(1);
        insertBytes(stored(), &c, 1);
        pushNul();
    }
}

void
UT_CharString::append(int count, char c)
{
    if (count <= 0)
        return;
    if (isTerminated())
        insertFill(stored() - 1, size_t(count), c);
    else
    {
        reserveRunAndNul(size_t(count));
        insertFill(stored(), size_t(count), c);
        pushNul();
    }
}

void
UT_CharString::insert(int offset, char c)
{
    terminate();
    // An offset past the end is taken as the end here; the other insert forms need an offset
    // within 0 to length().
    if (offset >= length())
        append(c);
    else
        insertBytes(size_t(offset), &c, 1);
}

void
UT_CharString::insert(int offset, const char *text)
{
    if (!text || !*text)
        return;
    addRun(offset, text, std::strlen(text), false);
}

void
UT_CharString::insert(int offset, const char *text, int n)
{
    if (!text || !*text || n <= 0)
        return;
    addRun(offset, text, size_t(n), false);
}

void
UT_CharString::insert(int offset, int count, char c)
{
    if (count <= 0)
        return;
    terminate();
    insertFill(size_t(offset), size_t(count), c);
}

//---------------------------------------------------------------------------
// Replacing.

void
UT_CharString::replace(int pos, int len, const char *text)
{
    replace(pos, len, text, text ? int(std::strlen(text)) : 0);
}

void
UT_CharString::replace(int pos, int len, const char *text, int m)
{
    if (!text || m < 0)
        m = 0;
    std::vector<char> tmp;
    if (m && myBegin && text >= myBegin && text < myCapEnd)
    {
        tmp.assign(text, text + m);
        text = tmp.data();
    }
    // The first k characters are overwritten in place and just the difference is removed or
    // inserted. Replacing 3 characters at 1 of "abcde" by "XY" gives k = 2, writes "aXYde" and
    // removes the byte at 3, leaving "aXYe".
    int k = std::min(len, m);
    if (k > 0)
        std::memcpy(myBegin + pos, text, size_t(k));
    if (m < len)
        removeBytes(size_t(pos + k), size_t(len - m));
    else if (m > len)
    {
        int at = pos + k;
        // At the end of the string append is used, since it also gives an unterminated string its
        // terminator, which insertBytes does not.
        if (at < length())
            insertBytes(size_t(at), text + k, size_t(m - len));
        else
            append(text + k, m - len);
    }
}

void
UT_CharString::replace(int pos, int len, const UT_CharString &other)
{
    replace(pos, len, other.buffer(), other.length());
}

void
UT_CharString::replace(int pos, int len, const UT_CharString &other,
                       int offset, int m)
{
    if (!other.isTerminated())
        replace(pos, len, nullptr, 0);
    else
        replace(pos, len, other.myBegin + offset, m);
}

void
UT_CharString::replace(int pos, int len, int count, char c)
{
    std::vector<char> run(size_t(std::max(count, 0)), c);
    replace(pos, len, run.data(), int(run.size()));
}

//---------------------------------------------------------------------------
// Removing.

void
UT_CharString::erase(int offset, int n)
{
    if (!isTerminated() || n <= 0)
        return;
    // Never remove the terminator.
    int len = length();
    if (offset >= len)
        return;
    removeBytes(size_t(offset), size_t(std::min(n, len - offset)));
}

void
UT_CharString::erase(char *from, char *to)
{
    if (!isTerminated() || to <= from)
        return;
    erase(int(from - myBegin), int(to - from));
}

void
UT_CharString::erase(char *at)
{
    if (!isTerminated() || at < myBegin || at >= myEnd - 1)
        return;
    removeBytes(size_t(at - myBegin), 1);
}

void
UT_CharString::chop()
{
    if (!isTerminated())
        return;
    // Chopping "a" leaves a terminated empty string; chopping once more drops the terminator, and
    // buffer() becomes null.
    if (length() == 0)
    {
        myEnd = myBegin;
        return;
    }
    --myEnd;
    myEnd[-1] = 0;
}

//---------------------------------------------------------------------------
// Queries.

UT_CharString
UT_CharString::substring(int offset, int n) const
{
    if (!isTerminated())
        return UT_CharString();
    return UT_CharString(myBegin + offset, n);
}

int
UT_CharString::copyTo(char *dest, int n, int offset) const
{
    if (!isTerminated())
    {
        dest[0] = 0;
        return 0;
    }
    // strncpy adds no NUL when the text has n characters or more, so one is written at dest[n] and
    // dest needs room for n + 1 bytes. Shorter text is padded with NULs, and strlen gives the real
    // count.
    std::strncpy(dest, myBegin + offset, size_t(n));
    dest[n] = 0;
    return int(std::strlen(dest));
}

int
UT_CharString::compare(const char *text) const
{
    if (!isTerminated())
        return text ? -1 : 0;
    if (!text)
        return 1;
    return std::strcmp(myBegin, text);
}

int
UT_CharString::compare(const UT_CharString &other) const
{
    if (&other == this)
        return 0;
    // buffer() is null for an unterminated other, so two unterminated strings compare equal and
    // one sorts before an empty text.
    return compare(other.buffer());
}

int
UT_CharString::compareN(int offset, int n, const char *text) const
{
    if (!isTerminated())
        return text ? -1 : 0;
    if (!text)
        return 1;
    return std::strncmp(myBegin + offset, text, size_t(n));
}

int
UT_CharString::find(const char *pattern, int from) const
{
    if (!isTerminated())
        return -1;
    // from must lie within 0 to length(). The result counts from the start of the string: "b" from
    // 2 in "abab" gives 3. A null or empty pattern matches at from.
    const char *p = std::strstr(myBegin + from, pattern ? pattern : "");
    return p ? int(p - myBegin) : -1;
}

int
UT_CharString::find(const UT_CharString &pattern, int from) const
{
    return find(pattern.buffer(), from);
}

int
UT_CharString::findChar(char c, int from) const
{
    if (!isTerminated())
        return -1;
    // Searching for c = 0 succeeds at the first NUL, which is at length() when the text has none
    // inside.
    const char *p = std::strchr(myBegin + from, c);
    return p ? int(p - myBegin) : -1;
}

int
UT_CharString::findLastChar(char c, int from) const
{
    if (!isTerminated())
        return -1;
    // from is the lower bound: the last match between it and the end is returned, not one before
    // it.
    const char *p = std::strrchr(myBegin + from, c);
    return p ? int(p - myBegin) : -1;
}
