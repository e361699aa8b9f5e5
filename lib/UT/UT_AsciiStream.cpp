/*
 * Packs bytes into printable text and unpacks them again, three bytes to four characters. write
 * collects bytes in myGroup and, at each third one, rewrites the header and appends the group;
 * flush does the same for a partial group. setData takes in a text and decodes its header, after
 * which read hands out bytes up to the announced count. Both directions share myGroup and
 * myGroupState, the number of bytes of the current group still to be filled or handed out.
 */
#include "UT_AsciiStream.h"

#include <climits>
#include <cstring>

namespace {

const char theAlphabet[] =
    "*-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const int theHeaderChars = 12;
const unsigned char theMagic = 42;
// The text is one string counted in int: this many raw bytes fill it.
const int64_t theMaxRaw = 3 * ((int64_t(INT_MAX) - 1 - theHeaderChars) / 4);

struct Inverse
{
    unsigned char value[256];
    bool valid[256];
    Inverse()
    {
        std::memset(value, 0, sizeof value);
        std::memset(valid, 0, sizeof valid);
        // Counting to 64 leaves out the terminating zero of theAlphabet, so '\0' stays invalid. A
        // character outside the alphabet keeps value 0 and decodes like '*'; only the valid array
        // tells the two apart.
        for (int k = 0; k < 64; ++k)
        {
            value[(unsigned char)theAlphabet[k]] = (unsigned char)k;
            valid[(unsigned char)theAlphabet[k]] = true;
        }
    }
};

const Inverse &
inverse()
{
    static const Inverse table;
    return table;
}

// Cuts 24 bits into four 6-bit indexes, high bits first. The bytes 1, 2, 3 give the indexes 0, 16,
// 8, 3 and so the text "*E61".
void
encode3(const unsigned char in[3], char out[4])
{
    out[0] = theAlphabet[in[0] >> 2];
    out[1] = theAlphabet[((in[0] & 3) << 4) | (in[1] >> 4)];
    out[2] = theAlphabet[((in[1] & 15) << 2) | (in[2] >> 6)];
    out[3] = theAlphabet[in[2] & 63];
}

// Undoes encode3: "*E61" looks up as 0, 16, 8, 3 and gives the bytes 1, 2, 3. Characters are not
// checked here.
void
decode4(const char in[4], unsigned char out[3])
{
    const Inverse &inv = inverse();
    unsigned a = inv.value[(unsigned char)in[0]];
    unsigned b = inv.value[(unsigned char)in[1]];
    unsigned c = inv.value[(unsigned char)in[2]];
    unsigned d = inv.value[(unsigned char)in[3]];
    out[0] = (unsigned char)((a << 2) | (b >> 4));
    out[1] = (unsigned char)(((b & 15) << 4) | (c >> 2));
    out[2] = (unsigned char)(((c & 3) << 6) | d);
}

} // namespace

UT_AsciiStream::UT_AsciiStream() = default;

UT_AsciiStream::~UT_AsciiStream()
{
    if (!myReading && myGroupState != 0)
        flush();
}

bool
UT_AsciiStream::isValidChar(char c)
{
    return inverse().valid[(unsigned char)c];
}

const char *
UT_AsciiStream::getError() const
{
    return myError.isEmpty() ? nullptr : myError.buffer();
}

void
UT_AsciiStream::writeHeader()
{
    // The first call lays down 12 placeholder characters; later calls overwrite them in place, so
    // the groups behind the header do not move.
    if (myText.length() < theHeaderChars)
    {
        myText.clear();
        myText.append(theHeaderChars, '*');
    }
    unsigned char raw[9];
    uint64_t n = uint64_t(myLength);
    for (int i = 0; i < 8; ++i)
        raw[i] = (unsigned char)(n >> (8 * i));
    raw[8] = theMagic;
    char *out = myText.buffer();
    for (int g = 0; g < 3; ++g)
        encode3(raw + 3 * g, out + 4 * g);
}

void
UT_AsciiStream::appendGroup()
{
    char out[4];
    encode3(myGroup, out);
    myText.append(out, 4);
    myGroup[0] = myGroup[1] = myGroup[2] = 0;
    myGroupState = 0;
}

int64_t
UT_AsciiStream::write(const void *data, int64_t count)
{
    // A decoder's group holds decoded bytes; writing would mix the two.
    if (myReading || count <= 0 || !data)
        return 0;
    const unsigned char *src = static_cast<const unsigned char *>(data);
    for (int64_t i = 0; i < count; ++i)
    {
        // With a 32-bit int the limit is 1610612724 bytes, which make 2147483644 characters. At
        // the limit the return value is the number of bytes taken, less than count.
        if (myLength >= theMaxRaw)
            return i;
        switch (myGroupState)
        {
        case 0: myGroup[0] = src[i]; myGroupState = 2; break;
        case 2: myGroup[1] = src[i]; myGroupState = 1; break;
        default: myGroup[2] = src[i]; myGroupState = 0; break;
        }
        ++myLength;
        if (myGroupState == 0)
        {
            // The header goes first: on an empty text writeHeader clears and lays out the start,
            // which would wipe a group appended before it.
            writeHeader();
            appendGroup();
        }
    }
    return count;
}

void
UT_AsciiStream::flush()
{
    if (myReading || myGroupState == 0)
        return;
    // State 2 means one byte is held, state 1 two, so the last byte is zeroed either way. myLength
    // does not count the filling: after 4 bytes the text has 20 characters, yet the header says 4
    // and read stops there.
    if (myGroupState == 2)
        myGroup[1] = 0;
    myGroup[2] = 0;
    writeHeader();
    appendGroup();
}

bool
UT_AsciiStream::setText(const char *text)
{
    return setData(text, text ? int64_t(std::strlen(text)) : 0);
}

bool
UT_AsciiStream::setData(const char *data, int64_t count)
{
    myText.clear();
    if (data && count > 0)
    {
        // The text is one string; a longer one is kept up to what it holds.
        int64_t n = count < INT_MAX - 1 ? count : INT_MAX - 1;
        myText.append(data, int(n));
    }
    myDelivered = 0;
    myTextPos = 0;
    myLength = 0;
    myGroup[0] = myGroup[1] = myGroup[2] = 0;
    myGroupState = 0;
    myReading = true;
    return decodeHeader();
}

bool
UT_AsciiStream::decodeHeader()
{
    if (myText.length() < theHeaderChars)
    {
        myError = "Not enough data";
        return false;
    }
    unsigned char raw[9];
    const char *in = myText.buffer();
    for (int g = 0; g < 3; ++g)
        decode4(in + 4 * g, raw + 3 * g);
    // The least significant byte comes first, so the loop starts at the top one: raw[0] = 44 and
    // raw[1] = 1 give 1 * 256 + 44 = 300.
    uint64_t n = 0;
    for (int i = 7; i >= 0; --i)
        n = (n << 8) | raw[i];
    myLength = int64_t(n);
    myTextPos = theHeaderChars;
    if (raw[8] != theMagic)
    {
        myError = "Magic Number does not match";
        return false;
    }
    return true;
}

int64_t
UT_AsciiStream::read(void *buffer, int64_t count)
{
    if (!myReading || !buffer || count <= 0)
        return 0;
    int64_t left = myLength - myDelivered;
    if (count > left)
        count = left;
    if (count <= 0)
        return 0;
    unsigned char *dst = static_cast<unsigned char *>(buffer);
    const int64_t textLen = myText.length();
    int64_t done = 0;
    while (done < count)
    {
        if (myGroupState == 2)
        {
            dst[done++] = myGroup[1];
            myGroupState = 1;
        }
        else if (myGroupState == 1)
        {
            dst[done++] = myGroup[2];
            myGroupState = 0;
        }
        else
        {
            // A text shorter than its header announces ends the read here:
            // nothing past the end of the text is looked at.
            if (textLen - myTextPos < 4)
                break;
            decode4(myText.buffer() + myTextPos, myGroup);
            myTextPos += 4;
            dst[done++] = myGroup[0];
            myGroupState = 2;
        }
    }
    myDelivered += done;
    return done;
}

void
UT_AsciiStream::reset()
{
    myText.clear();
    myLength = 0;
    myDelivered = 0;
    myTextPos = 0;
    myGroup[0] = myGroup[1] = myGroup[2] = 0;
    myGroupState = 0;
}
