/*
 * Reads a cursor picture from a text file in one of two formats and leaves it in the X bitmap
 * layout, top row first and the leftmost pixel in the lowest bit. load reads the whole file and
 * passes it to parse, which cuts it into lines and picks the format by the first character: a
 * digit leads to parseNumeric, '#' to parseBitmap. Both check the header, collect exactly as many
 * values as the size asks for, and bring the hot spot into the picture. A failure gives false, in
 * most cases after a message with the line number.
 */
#include "RE_CursorFile.h"

#include "OS_Printf.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Lines longer than this are cut into pieces of this many characters.
const size_t theMaxLine = 1023;

// Commas count as blanks, so "0x01,0x02" is two tokens. The carriage return is included for files
// with CR LF line ends, since parse cuts only at the line feed.
bool
isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

// The tokens of one line: runs of characters between separators.
void
splitTokens(const char *line, size_t length, std::vector<std::string> &out)
{
    out.clear();
    size_t i = 0;
    while (i < length)
    {
        while (i < length && isSeparator(line[i]))
            ++i;
        size_t start = i;
        while (i < length && !isSeparator(line[i]))
            ++i;
        if (i > start)
            out.emplace_back(line + start, i - start);
    }
}

// Lines count from 1. The pieces of an overlong line count separately, so after a line of 1500
// characters the numbers run one ahead of an editor's.
void
formatError(const char *path, size_t line)
{
    OSprintf("%s (line %d): Format error.\n", path, int(line));
}

// Mirrors a byte, turning leftmost-pixel-highest into the leftmost-pixel-lowest order of X: 0x13
// becomes 0xC8.
unsigned char
reverseBits(unsigned char b)
{
    unsigned char r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r |= (unsigned char)(0x80u >> i);
    return r;
}

// A decimal number that fits an int, with its sign.
bool
readInt(const char *&p, const char *end, int &value)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // Scans with q and moves p only after success, so that the next call goes on right behind the
    // number.
    const char *q = p;
    bool negative = false;
    if (q < end && (*q == '-' || *q == '+'))
        negative = *q++ == '-';
    if (q >= end || !isdigit((unsigned char)*q))
        return false;
    long long v = 0;
    while (q < end && isdigit((unsigned char)*q))
    {
        v = v * 10 + (*q++ - '0');
        // Stopping here keeps v far from overflow however many digits follow, and keeps the result
        // within an int.
        if (v > 1000000000LL)
            return false;
    }
    value = int(negative ? -v : v);
    p = q;
    return true;
}
} // namespace

// A file that cannot be opened gives false without a message, since a theme need not have one for
// each cursor. The text is bounded while it is read, not afterwards.
bool
RE_CursorFile::load(const char *path)
{
    FILE *file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
    {
        text.append(buffer, n);
        // No cursor file comes anywhere near this.
        if (text.size() > (size_t(1) << 20))
        {
            std::fclose(file);
            formatError(path, 1);
            return false;
        }
    }
    std::fclose(file);
    // The line pointers made by parse point into text, which therefore has to live until parse
    // returns; the picture is copied out into myBits.
    return parse(text.data(), text.size(), path);
}

bool
RE_CursorFile::parse(const char *text, size_t length, const char *path)
{
    myBits.clear();
    myWidth = myHeight = myHotX = myHotY = 0;

    std::vector<const char *> lines;
    std::vector<size_t> lengths;
    size_t i = 0;
    while (i < length)
    {
        size_t start = i;
        // The count is tested along with the line feed, so a line of exactly 1023 characters still
        // takes its own line feed and leaves no empty line behind. Empty lines are kept, to keep
        // the line numbers right.
        while (i < length && text[i] != '\n' && i - start < theMaxLine)
            ++i;
        lines.push_back(text + start);
        lengths.push_back(i - start);
        if (i < length && text[i] == '\n')
            ++i;
    }
    if (lines.empty() || lengths[0] == 0)
    {
        formatError(path, 1);
        return false;
    }
    char first = lines[0][0];
    if (isdigit((unsigned char)first))
        return parseNumeric(lines, lengths, path);
    if (first == '#')
        return parseBitmap(lines, lengths, path);
    formatError(path, 1);
    return false;
}

// The first line holds size, hot column and hot row; then follow 16-bit hexadecimal words, in any
// number per line. Rows and the hot row count from the bottom in the file and are turned over
// here.
bool
RE_CursorFile::parseNumeric(const std::vector<const char *> &lines,
                            const std::vector<size_t> &lengths, const char *path)
{
    const char *p = lines[0];
    const char *end = p + lengths[0];
    int size, hotx, hoty;
    if (!readInt(p, end, size) || !readInt(p, end, hotx) || !readInt(p, end, hoty))
    {
        formatError(path, 1);
        return false;
    }
    if (size <= 0)
    {
        OSprintf("%s (line %d): Invalid size\n", path, 1);
        return false;
    }
    // Only the two sizes the pictures come in; any other would size the
    // buffer from the file.
    if (size != 16 && size != 32)
    {
        formatError(path, 1);
        return false;
    }
    // Brought into the picture before the hot row is turned over: with size 16 a hot row of 40
    // becomes 15, and then 0 from the top.
    hotx = hotx < 0 ? 0 : (hotx > size - 1 ? size - 1 : hotx);
    hoty = hoty < 0 ? 0 : (hoty > size - 1 ? size - 1 : hoty);

    // One bit per pixel: 16 words for size 16, 64 words for size 32.
    size_t wordsWanted = (size_t(size) * size + 15) / 16;
    std::vector<unsigned> words;
    words.reserve(wordsWanted);
    std::vector<std::string> tokens;
    for (size_t l = 1; l < lines.size(); ++l)
    {
        splitTokens(lines[l], lengths[l], tokens);
        if (tokens.empty())
            continue;
        if (words.size() == wordsWanted)
        {
            formatError(path, l + 1);  // a word after the last one
            return false;
        }
        for (const std::string &token : tokens)
        {
            const char *t = token.c_str();
            if (t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
                t += 2;
            char *stop = nullptr;
            unsigned long v = std::strtoul(t, &stop, 16);
            // The test of the first character refuses signs, which strtoul would accept. A number
            // too long for strtoul comes back as its largest value and fails the range test.
            if (*t == '\0' || !isxdigit((unsigned char)*t) || *stop != '\0' || v > 0xFFFF ||
                words.size() == wordsWanted)
            {
                formatError(path, l + 1);
                return false;
            }
            words.push_back(unsigned(v));
        }
    }
    if (words.size() != wordsWanted)
    {
        formatError(path, lines.size());
        return false;
    }

    int rowBytes = size / 8;
    int wordsPerRow = size / 16;
    // Filled only after all words have been checked, so a refused file leaves no picture.
    myBits.assign(size_t(rowBytes) * size, 0);
    for (int fileRow = 0; fileRow < size; ++fileRow)
    {
        int row = size - 1 - fileRow;   // the file lists rows from the bottom
        for (int w = 0; w < wordsPerRow; ++w)
        {
            unsigned word = words[size_t(fileRow) * wordsPerRow + w];
            unsigned char *dst = &myBits[size_t(row) * rowBytes + 2 * w];
            // The low byte holds the left eight pixels, highest bit leftmost. Word 0x0180 gives
            // the bytes 0x01 and 0x80, which are the pixels in columns 0 and 15.
            dst[0] = reverseBits((unsigned char)(word & 0xFF));
            dst[1] = reverseBits((unsigned char)(word >> 8));
        }
    }
    myWidth = myHeight = size;
    myHotX = hotx;
    myHotY = size - 1 - hoty;
    return true;
}

// Reads the C source form of an X bitmap. Its rows and bits already have the wanted order, so
// nothing is turned over as in parseNumeric.
bool
RE_CursorFile::parseBitmap(const std::vector<const char *> &lines,
                           const std::vector<size_t> &lengths, const char *path)
{
    int width = 0, height = 0, hotx = 0, hoty = 0;
    size_t l = 0;
    for (; l < lines.size() && lengths[l] > 0 && lines[l][0] == '#'; ++l)
    {
        // The copy supplies the terminating zero that sscanf needs. A line has at most theMaxLine
        // characters, so name can hold whatever %1023s finds.
        std::string line(lines[l], lengths[l]);
        char name[1024];
        int value;
        if (std::sscanf(line.c_str(), "#define %1023s %d", name, &value) != 2)
        {
            formatError(path, l + 1);
            return false;
        }
        size_t n = std::strlen(name);
        // Only the ending counts, so the picture may have any name: "Hand_width" and "x_width"
        // both set the width. The defines may come in any order, and a missing hot spot stays at
        // 0.
        auto endsWith = [&](const char *suffix) {
            size_t s = std::strlen(suffix);
            return n >= s && std::strcmp(name + n - s, suffix) == 0;
        };
        if (endsWith("_width"))
            width = value;
        else if (endsWith("_height"))
            height = value;
        else if (endsWith("_x_hot"))
            hotx = value;
        else if (endsWith("_y_hot"))
            hoty = value;
        else
        {
            formatError(path, l + 1);
            return false;
        }
    }
    if (width == 0 || height == 0)
        return false;
    // Sizes from the file are checked before they size the picture.
    if (width < 0 || height < 0 || width > theMaxBitmapSize || height > theMaxBitmapSize)
    {
        formatError(path, l);
        return false;
    }

    // Skips the declaration up to the line with the opening brace. Values are read from the line
    // after it.
    while (l < lines.size() && !std::memchr(lines[l], '{', lengths[l]))
        ++l;
    if (l >= lines.size())
    {
        formatError(path, lines.size());
        return false;
    }
    ++l;

    // Rows take whole bytes: a picture 10 wide and 5 high needs 5 * 2 = 10 bytes.
    size_t wanted = size_t(height) * size_t((width + 7) / 8);
    myBits.clear();
    myBits.reserve(wanted);
    std::vector<std::string> tokens;
    for (; l < lines.size(); ++l)
    {
        splitTokens(lines[l], lengths[l], tokens);
        if (tokens.empty())
            continue;
        for (const std::string &token : tokens)
        {
            if (myBits.size() == wanted)
            {
                formatError(path, l + 1);
                return false;
            }
            // strtoul accepts the 0x prefix and stops at the first character that is not a digit,
            // so a last value written as "0x1f};" still gives 31.
            unsigned long v = std::strtoul(token.c_str(), nullptr, 16);
            myBits.push_back((unsigned char)(v & 0xFF));
        }
    }
    if (myBits.size() != wanted)
    {
        formatError(path, lines.size());
        myBits.clear();
        return false;
    }
    myWidth = width;
    myHeight = height;
    // The hot spot must lie in the picture for X to take the cursor.
    myHotX = hotx < 0 ? 0 : (hotx >= width ? width - 1 : hotx);
    myHotY = hoty < 0 ? 0 : (hoty >= height ? height - 1 : hoty);
    return true;
}
