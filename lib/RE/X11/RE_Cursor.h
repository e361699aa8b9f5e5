#ifndef RE_Cursor_h
#define RE_Cursor_h

#include "RE_XTypes.h"
#include "UT_Color.h"

#include <vector>

// One of the 34 pointer cursors of the user interface on one X screen. The
// picture comes from "Cursors/<name>.cursor" and ".mask" in the theme search
// path when they exist, else from the bitmaps built into the program; the X
// cursor is made the first time it is asked for and lives as long as the
// object. The table of names, colours, hot spots and built-in bitmaps is made
// when the X connection opens (createTable) and freed when it closes.
class RE_Cursor
{
public:
    static constexpr int theNumCursors = 34;
    static constexpr int theBuiltInSize = 16;

    struct Entry
    {
        const char *name;
        UT_Color foreground;
        UT_Color background;
        int width;
        int height;
        int hotX;
        int hotY;
        unsigned char bits[32];
        unsigned char mask[32];
    };

    static bool createTable();
    static void destroyTable();
    // The table entry of a number, null outside 0-33 or without a table.
    static const Entry *getEntry(int number);
    // The number of the cursor of that name; -1 when there is none.
    static int findNumber(const char *name);

    // A cursor number and X screen (-1 the default screen); nothing loaded.
    RE_Cursor(int number, int screen);
    virtual ~RE_Cursor();

    RE_Cursor(const RE_Cursor &) = delete;
    RE_Cursor &operator=(const RE_Cursor &) = delete;

    // The X cursor, made on the first call; 0 when it cannot be made.
    RE_XID getCursor();
    int getNumber() const { return myNumber; }

    // Takes the bitmap and mask from the files (a null path or a file that
    // fails gives the built-in picture), and drops a mask of another size
    // than the bitmap with a message. getCursor calls it with the files
    // found in the theme search path.
    void loadPictures(const char *bitsPath, const char *maskPath);

    const unsigned char *getBits() const { return myBits; }
    const unsigned char *getMask() const { return myMask; }
    int getWidth() const { return myWidth; }
    int getHeight() const { return myHeight; }
    int getHotX() const { return myHotX; }
    int getHotY() const { return myHotY; }
    bool ownsBits() const { return myOwnsBits; }
    bool ownsMask() const { return myOwnsMask; }

private:
    int myNumber;
    const unsigned char *myBits = nullptr;
    const unsigned char *myMask = nullptr;
    RE_XID myBitsPixmap = 0;
    RE_XID myMaskPixmap = 0;
    bool myOwnsBits = false;
    bool myOwnsMask = false;
    int myScreen;
    RE_XID myCursor = 0;
    bool myTried = false;

    int myWidth = 0;
    int myHeight = 0;
    int myHotX = 0;
    int myHotY = 0;
    std::vector<unsigned char> myFileBits;
    std::vector<unsigned char> myFileMask;
};

#endif
