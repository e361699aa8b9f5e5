#ifndef RE_CursorFile_h
#define RE_CursorFile_h

#include <cstddef>
#include <vector>

// A cursor picture read from a file, in the X bitmap layout (rows top to
// bottom, (width + 7) / 8 bytes a row, least significant bit leftmost), with
// its hot spot from the top-left pixel. Two file forms are read; the first
// character decides:
//   a digit  the numeric form: "size hotx hoty" on the first line (size 16
//            or 32, hot y counted from the bottom), then (size * size + 15)
//            / 16 hexadecimal 16-bit words, rows from the bottom up, low byte
//            first, most significant bit leftmost;
//   "#"      the X bitmap form: "#define name_width|_height|_x_hot|_y_hot n"
//            lines, then the bytes after the line holding "{" (at most 64 x
//            64 pixels).
// Every problem is printed on standard output with the path and the line
// number and fails the load.
class RE_CursorFile
{
public:
    // The largest X bitmap accepted, in either direction.
    static constexpr int theMaxBitmapSize = 64;

    // Reads a file; false (with a message) when it cannot be read or fails.
    bool load(const char *path);
    // Reads the text of a file; path names it in the messages.
    bool parse(const char *text, size_t length, const char *path);

    std::vector<unsigned char> myBits;
    int myWidth = 0;
    int myHeight = 0;
    int myHotX = 0;
    int myHotY = 0;

private:
    bool parseNumeric(const std::vector<const char *> &lines, const std::vector<size_t> &lengths,
                      const char *path);
    bool parseBitmap(const std::vector<const char *> &lines, const std::vector<size_t> &lengths,
                     const char *path);
};

#endif
