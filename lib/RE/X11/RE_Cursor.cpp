/*
 * Turns a cursor number into an X cursor. Static descriptions drawn as rows of text are converted
 * once by createTable into X bitmaps, in a table that all RE_Cursor objects share; it must exist
 * before a cursor is asked for. getCursor looks up the entry, searches the theme path for
 * replacement files, lets loadPictures choose between files and table, and uploads the result as
 * depth-1 pixmaps that XCreatePixmapCursor combines with the entry's colours. Name and colours
 * come from the table even when the picture comes from a file. The object keeps the cursor and its
 * pixmaps until it is destroyed.
 */
#include "RE_Cursor.h"

#include "OS_Printf.h"
#include "PI_PathCache.h"
#include "RE_CursorFile.h"
#include "RE_Server.h"
#include "RE_XLib.h"
#include "UT_CharString.h"

#include <cstring>
#include <new>

namespace {
// The built-in pictures, 16 rows of 16 pixels, '#' set. Masks are the
// picture grown by one pixel in every direction, so that the cursor keeps
// an outline in the background colour over any ground.
const char *const theArrowAll[16] = {
    ".......#........", "......###.......", ".....#####......", ".......#........",
    ".......#........", "..#....#....#...", ".##....#....##..", "###############.",
    ".##....#....##..", "..#....#....#...", ".......#........", ".......#........",
    ".....#####......", "......###.......", ".......#........", "................"};
// Columns count from the left and rows from the top, both starting at 0. The shaft stands in
// column 7, which is where the hot spot (7, 7) of this cursor lies.
const char *const theArrowUpDown[16] = {
    ".......#........", "......###.......", ".....#####......", "....#######.....",
    ".......#........", ".......#........", ".......#........", ".......#........",
    ".......#........", ".......#........", ".......#........", "....#######.....",
    ".....#####......", "......###.......", ".......#........", "................"};
const char *const theArrowLeftRight[16] = {
    "................", "................", "................", "................",
    "...#.......#....", "..##.......##...", ".###.......###..", "###############.",
    ".###.......###..", "..##.......##...", "...#.......#....", "................",
    "................", "................", "................", "................"};
const char *const theCross[16] = {
    "................", ".......#........", ".......#........", ".......#........",
    ".......#........", ".......#........", ".......#........", ".#############..",
    ".......#........", ".......#........", ".......#........", ".......#........",
    ".......#........", ".......#........", "................", "................"};
const char *const theCrop[16] = {
    "....#...........", "....#...........", "....#...........", "############....",
    "....#......#....", "....#......#....", "....#......#....", "....#......#....",
    "....#......#....", "....#......#....", "....#......#....", "....############",
    "...........#....", "...........#....", "...........#....", "................"};
const char *const theHand[16] = {
    ".......##.......", "....##.#.#......", "...#.#.#.#.##...", "...#.#.#.#.#.#..",
    "...#.#.#.#.#.#..", "...#.#.#.#.#.#..", ".##.#.......#...", "#..##.......#...",
    "#...#.......#...", ".#..........#...", "..#.........#...", "..#........#....",
    "...#.......#....", "....#.....#.....", "....#######.....", "................"};
const char *const theHandClosed[16] = {
    "................", "................", "................", "....##.##.##....",
    "...#..#..#..##..", "...#........#.#.", "..##..........#.", ".#.#..........#.",
    ".#............#.", "..#...........#.", "..#..........#..", "...#.........#..",
    "....#.......#...", "....#########...", "................", "................"};
// The tip is the lowest pixel on the left, (0, 15), and both droppers have their hot spot there.
// Moving the tip in the picture means moving the hot spot in theDescriptions too.
const char *const theDropperEmpty[16] = {
    "............###.", "...........#####", "..........######", ".........#######",
    "........#######.", ".......#.####...", "......#...#.....", ".....#...#......",
    "....#...#.......", "...#...#........", "..#...#.........", ".#...#..........",
    ".#..#...........", "#..#............", "#.#.............", "#..............."};
const char *const theDropperFull[16] = {
    "............###.", "...........#####", "..........######", ".........#######",
    "........#######.", ".......######...", "......#####.....", ".....#####......",
    "....#####.......", "...#####........", "..#####.........", ".#####..........",
    ".####...........", "####............", "###.............", "#..............."};
// Shared by the five cursors that refuse a drop, so a change here shows in all of them.
const char *const theNoDrop[16] = {
    "................", ".##.........##..", ".###.......###..", "..###.....###...",
    "...###...###....", "....###.###.....", ".....#####......", "......###.......",
    ".....#####......", "....###.###.....", "...###...###....", "..###.....###...",
    ".###.......###..", ".##.........##..", "................", "................"};
// Serves EdgeBottom as well, flipped vertically: the bar in row 3 then appears in row 15 - 3 = 12.
const char *const theEdgeTop[16] = {
    "................", "................", "................", "###############.",
    ".......#........", "......###.......", ".....#####......", "....#######.....",
    ".......#........", ".......#........", ".......#........", ".......#........",
    ".......#........", ".......#........", "................", "................"};
// One drawing for all four corners; theDescriptions flips it horizontally, vertically or both ways
// for the other three.
const char *const theEdgeTopLeft[16] = {
    "................", "................", "..###########...", "..#.............",
    "..#.######......", "..#.#####.......", "..#.####........", "..#.#####.......",
    "..#.######......", "..#.#...###.....", "..#.......###...", "..#........###..",
    "..#.........###.", "..............#.", "................", "................"};
// Serves EdgeRight as well, flipped horizontally: the bar in column 3 then appears in column 12.
const char *const theEdgeLeft[16] = {
    "...#............", "...#............", "...#............", "...#............",
    "...#............", "...#....#.......", "...#...##.......", "...#..###.......",
    "...#.##########.", "...#..###.......", "...#...##.......", "...#....#.......",
    "...#............", "...#............", "...#............", "................"};
const char *const theMagnifierPlus[16] = {
    "....#####.......", "...#.....#......", "..#.......#.....", ".#....#....#....",
    ".#....#....#....", ".#..#####..#....", ".#....#....#....", ".#....#....#....",
    "..#.......#.....", "...#.....##.....", "....#####.##....", "...........##...",
    "............##..", ".............##.", "..............#.", "................"};
const char *const theMagnifierMinus[16] = {
    "....#####.......", "...#.....#......", "..#.......#.....", ".#.........#....",
    ".#.........#....", ".#..#####..#....", ".#.........#....", ".#.........#....",
    "..#.......#.....", "...#.....##.....", "....#####.##....", "...........##...",
    "............##..", ".............##.", "..............#.", "................"};
const char *const theIBar[16] = {
    "................", "....###.###.....", ".......#........", ".......#........",
    ".......#........", ".......#........", ".......#........", ".......#........",
    ".......#........", ".......#........", ".......#........", ".......#........",
    ".......#........", ".......#........", "....###.###.....", "................"};
const char *const theDelete[16] = {
    "................", "................", "..###.....###...", "..####...####...",
    "...####.####....", "....#######.....", ".....#####......", ".....#####......",
    "....#######.....", "...####.####....", "..####...####...", "..###.....###...",
    "................", "................", "................", "................"};
const char *const theDropPage[16] = {
    "................", "..#.#.#.#.#.....", "................", "..#.........#...",
    "................", "..#.........#...", "................", "..#.........#...",
    "................", "..#.........#...", "................", "..#.........#...",
    "................", "..#.#.#.#.#.#...", "................", "................"};
// The hot spot (13, 1) is the pixel just behind the end of the upper diagonal, not the middle of
// the picture.
const char *const theScissors[16] = {
    "..............#.", ".............#..", "............#...", "..###......#....",
    ".#...#....#.....", ".#...#...#......", "..###.#.#.......", "......##........",
    "......##........", "..###.#.#.......", ".#...#...#......", ".#...#....#.....",
    "..###......#....", "............#...", ".............#..", "..............#."};
const char *const theNodeDrag[16] = {
    "................", "................", "................", "................",
    "................", ".##############.", ".#............#.", ".#............#.",
    ".#............#.", ".##############.", "................", "................",
    "................", "................", "................", "................"};
const char *const theDockDrop[16] = {
    "................", "................", ".##############.", ".##############.",
    ".#............#.", ".#............#.", ".#............#.", ".#............#.",
    ".#............#.", ".#............#.", ".#............#.", ".##############.",
    "................", "................", "................", "................"};
const char *const theRotate[16] = {
    "................", "....#####.......", "...#.....#..#...", "..#.......#.#...",
    ".#.........##...", ".#........###...", ".#..............", ".#.....#........",
    ".#..............", ".#.........#....", "..#.......#.....", "...#.....#......",
    "....#####.......", "................", "................", "................"};
const char *const theScale[16] = {
    "................", ".....#####......", "...##.....##....", "..#..#####..#...",
    "..#.#.....#.#...", ".#.#...#...#.#..", ".#.#...#...#.#..", ".#.#.#####.#.#..",
    ".#.#...#...#.#..", ".#.#...#...#.#..", "..#.#.....#.#...", "..#..#####..#...",
    "...##.....##....", ".....#####......", "................", "................"};
const char *const thePivot[16] = {
    "................", "......###.......", "......#.#.......", "......#.#.......",
    "......#.#.......", "......#.#.......", "#######.#######.", "#.............#.",
    "#######.#######.", "......#.#.......", "......#.#.......", "......#.#.......",
    "......#.#.......", "......###.......", "................", "................"};
const char *const theWait[16] = {
    "................", "...##########...", "...#........#...", "....#......#....",
    ".....#.##.#.....", "......####......", ".......##.......", ".......##.......",
    "......#..#......", ".....#....#.....", "....#..##..#....", "...#.######.#...",
    "...##########...", "................", "................", "................"};

// The source form of one table entry. createTable turns the picture and the two flips into the
// bits and mask of an Entry and copies the rest unchanged. The hot spot is therefore given in the
// picture as finally shown, after flipping: EdgeTop has its hot row at 4, and EdgeBottom, the same
// drawing upside down, at 15 - 4 = 11.
struct Description
{
    // Used both as the key of findNumber and as the stem of the theme file names, so a renamed
    // cursor also looks for differently named files.
    const char *name;
    UT_Color foreground;
    UT_Color background;
    int hotX, hotY;
    const char *const *picture;
    bool flipH, flipV;
};

// These colours must stay above theDescriptions: objects in one source file are initialised in the
// order of their definitions, and the descriptions copy the colours while they are being built.
const UT_Color theBlack(UT_Color::RGB, 0.0f, 0.0f, 0.0f);
const UT_Color theWhite(UT_Color::RGB, 1.0f, 1.0f, 1.0f);
const UT_Color theRed(UT_Color::RGB, 1.0f, 0.0f, 0.0f);
const UT_Color theYellow(UT_Color::RGB, 1.0f, 1.0f, 0.0f);
const UT_Color theLightGrey(UT_Color::RGB, 0.9f, 0.9f, 0.9f);
const UT_Color theWarmDark(UT_Color::RGB, 0.196f, 0.118f, 0.098f);
const UT_Color theWarmLight(UT_Color::RGB, 1.0f, 0.627f, 0.549f);

// The position of a row is the cursor's number, so inserting or moving a row renumbers the cursors
// after it and can put theCrossNumber out of step. Each row needs a picture, because createTable
// reads through the pointer without testing it.
const Description theDescriptions[RE_Cursor::theNumCursors] = {
    {"arrowAll", theWarmDark, theWarmLight, 7, 7, theArrowAll, false, false},
    {"arrowUpDown", theRed, theWhite, 7, 7, theArrowUpDown, false, false},
    {"arrowLeftRight", theRed, theWhite, 7, 7, theArrowLeftRight, false, false},
    {"Cross", theWarmLight, theWarmDark, 7, 7, theCross, false, false},
    {"Crop", theRed, theWhite, 8, 7, theCrop, false, false},
    {"Hand", theBlack, theWhite, 8, 7, theHand, false, false},
    {"HandClosed", theBlack, theWhite, 8, 7, theHandClosed, false, false},
    {"EyeDropperEmpty", theBlack, theWhite, 0, 15, theDropperEmpty, false, false},
    {"EyeDropperFull", theBlack, theWhite, 0, 15, theDropperFull, false, false},
    {"EyeDropperEmptyND", theBlack, theRed, 7, 7, theNoDrop, false, false},
    {"EyeDropperFullND", theBlack, theRed, 7, 7, theNoDrop, false, false},
    {"EdgeTop", theRed, theWhite, 7, 4, theEdgeTop, false, false},
    {"EdgeTopLeft", theRed, theWhite, 6, 6, theEdgeTopLeft, false, false},
    {"EdgeLeft", theRed, theWhite, 4, 8, theEdgeLeft, false, false},
    {"EdgeBottomLeft", theRed, theWhite, 6, 9, theEdgeTopLeft, false, true},
    {"EdgeBottom", theRed, theWhite, 8, 11, theEdgeTop, false, true},
    {"EdgeBottomRight", theRed, theWhite, 9, 9, theEdgeTopLeft, true, true},
    {"EdgeRight", theRed, theWhite, 11, 7, theEdgeLeft, true, false},
    {"EdgeTopRight", theRed, theWhite, 9, 6, theEdgeTopLeft, true, false},
    {"MagnifierPlus", theRed, theWhite, 6, 6, theMagnifierPlus, false, false},
    {"MagnifierMinus", theRed, theWhite, 6, 6, theMagnifierMinus, false, false},
    {"IBar", theRed, theWhite, 7, 8, theIBar, false, false},
    {"Delete", theBlack, theYellow, 8, 8, theDelete, false, false},
    {"DNDDrop", theBlack, theRed, 8, 7, theDropPage, false, false},
    {"DNDNoDrop", theBlack, theRed, 7, 7, theNoDrop, false, false},
    {"Scissors", theBlack, theLightGrey, 13, 1, theScissors, false, false},
    {"NodeDrag", theBlack, theWhite, 7, 6, theNodeDrag, false, false},
    {"NodeDragNoDrop", theBlack, theRed, 7, 7, theNoDrop, false, false},
    {"DockDNDDrop", theBlack, theWhite, 7, 8, theDockDrop, false, false},
    {"DockDNDNoDrop", theBlack, theRed, 7, 7, theNoDrop, false, false},
    {"Rotate", theBlack, theWhite, 7, 7, theRotate, false, false},
    {"Scale", theBlack, theWhite, 7, 7, theScale, false, false},
    {"Pivot", theBlack, theWhite, 7, 7, thePivot, false, false},
    {"Wait", theBlack, theWhite, 8, 7, theWait, false, false},
};

// The index of "Cross" in theDescriptions. This cursor gets a mask equal to its picture, with no
// outline, so its lines stay one pixel wide and its background colour does not show while the
// built-in bitmaps are used.
const int theCrossNumber = 3;

// Owned here, made by createTable and freed by destroyTable. Pointers from getEntry, and the bits
// and mask of an RE_Cursor that uses a built-in picture, point into this array and are valid only
// until destroyTable.
RE_Cursor::Entry *theTable = nullptr;

// Reads one pixel of the picture as it will be shown, with the flips applied. Positions outside
// the 16 by 16 square count as clear, which lets createTable look at the neighbours of border
// pixels without tests of its own.
bool
isSet(const Description &d, int x, int y)
{
    if (x < 0 || y < 0 || x >= 16 || y >= 16)
        return false;
    // Shown coordinates are mapped back to the drawing: with flipH, shown column 12 reads drawn
    // column 3.
    int sx = d.flipH ? 15 - x : x;
    int sy = d.flipV ? 15 - y : y;
    // The rows are plain string pointers whose length the compiler does not check, so each must
    // have 16 characters for sx up to 15 to stay inside the string.
    return d.picture[sy][sx] == '#';
}

// Sets a pixel in the X bitmap layout: two bytes per row, the leftmost pixel in the lowest bit.
// Pixel (10, 3) goes to byte 3 * 2 + 1 = 7, bit 2, value 0x04. The bits are only ever added, so
// the buffer must be zeroed first.
void
setBit(unsigned char *bits, int x, int y)
{
    bits[y * 2 + x / 8] |= (unsigned char)(1u << (x % 8));
}

void
toXColor(const UT_Color &colour, XColor &out)
{
    // Works on a copy, because toRGB converts the colour in place and the table entry must keep
    // its own.
    UT_Color rgb(colour);
    rgb.toRGB();
    out.red = (unsigned short)(unsigned(rgb[0] * 65535.0f) & 0xFFFF);
    out.green = (unsigned short)(unsigned(rgb[1] * 65535.0f) & 0xFFFF);
    out.blue = (unsigned short)(unsigned(rgb[2] * 65535.0f) & 0xFFFF);
    out.flags = DoRed | DoGreen | DoBlue;
    // XCreatePixmapCursor goes by the red, green and blue values, so no colormap cell has to be
    // allocated for a pixel value.
    out.pixel = 0;
}
} // namespace

// Builds the whole table from theDescriptions. A second call finds the table and answers true
// without rebuilding it, so entry pointers already handed out stay valid. False means that memory
// ran out, and then there is no table at all.
bool
RE_Cursor::createTable()
{
    if (theTable)
        return true;
    theTable = new (std::nothrow) Entry[theNumCursors];
    if (!theTable)
        return false;
    for (int n = 0; n < theNumCursors; ++n)
    {
        const Description &d = theDescriptions[n];
        Entry &e = theTable[n];
        e.name = d.name;
        e.foreground = d.foreground;
        e.background = d.background;
        e.width = e.height = theBuiltInSize;
        e.hotX = d.hotX;
        e.hotY = d.hotY;
        // The new array leaves the byte arrays uninitialised, and setBit only adds bits.
        std::memset(e.bits, 0, sizeof(e.bits));
        std::memset(e.mask, 0, sizeof(e.mask));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                if (isSet(d, x, y))
                    setBit(e.bits, x, y);
                // The mask takes a pixel when it or one of its eight neighbours is set. A lone
                // pixel thus gets a 3 by 3 mask, the outer eight pixels showing the background
                // colour. At the border the outline is cut off: pixel (0, 15) has only three
                // neighbours inside the square.
                bool grown = false;
                for (int dy = -1; dy <= 1 && !grown; ++dy)
                    for (int dx = -1; dx <= 1 && !grown; ++dx)
                        grown = isSet(d, x + dx, y + dy);
                // The mask must contain at least the picture itself, since X shows nothing where
                // the mask is clear. Both choices hold to that, because the neighbourhood includes
                // the pixel at dx = dy = 0.
                if (n == theCrossNumber ? isSet(d, x, y) : grown)
                    setBit(e.mask, x, y);
            }
    }
    return true;
}

// Setting the pointer to null makes getEntry answer null from here on, lets createTable build a
// new table, and makes a second call harmless.
void
RE_Cursor::destroyTable()
{
    delete[] theTable;
    theTable = nullptr;
}

// A missing table and a bad number look the same to the caller. The -1 that stands for no cursor
// needs no test before the call.
const RE_Cursor::Entry *
RE_Cursor::getEntry(int number)
{
    if (!theTable || number < 0 || number >= theNumCursors)
        return nullptr;
    return &theTable[number];
}

// Compares with case: "Cross" gives 3, "cross" gives -1. A null name ends the loop before its
// first pass, and without a table each entry is null, so both also give -1.
int
RE_Cursor::findNumber(const char *name)
{
    for (int i = 0; name && i < theNumCursors; i++)
    {
        const Entry *entry = getEntry(i);
        if (entry && entry->name && std::strcmp(entry->name, name) == 0)
            return i;
    }
    return -1;
}

// Only stores the two numbers, unchecked; getCursor tests them against the table and the display
// when the cursor is first needed.
RE_Cursor::RE_Cursor(int number, int screen)
    : myNumber(number), myScreen(screen)
{
}

// Frees the X resources only while the server object still has a display, since the ids mean
// nothing without the connection. The file pictures go with their vectors, and built-in ones
// belong to the table.
RE_Cursor::~RE_Cursor()
{
    RE_Server *server = RE_Server::get();
    Display *display = server ? server->getDisplay() : nullptr;
    if (display)
    {
        // This gives up the id only. The X server keeps the cursor itself for as long as a window
        // still has it defined.
        if (myCursor)
            XFreeCursor(display, myCursor);
        if (myBitsPixmap)
            XFreePixmap(display, myBitsPixmap);
        if (myMaskPixmap)
            XFreePixmap(display, myMaskPixmap);
    }
}

// Chooses bitmap and mask independently, so a theme may replace just one of them. Size and hot
// spot are those of the bitmap; a hot spot in the mask file is ignored. With a bad number there is
// no entry to fall back on, and what no file supplies stays null.
void
RE_Cursor::loadPictures(const char *bitsPath, const char *maskPath)
{
    const Entry *entry = getEntry(myNumber);
    // The pointers are reset before the vectors are cleared, because they may point into them from
    // an earlier call.
    myBits = myMask = nullptr;
    myOwnsBits = myOwnsMask = false;
    myFileBits.clear();
    myFileMask.clear();
    int maskWidth = 0, maskHeight = 0;

    RE_CursorFile file;
    if (bitsPath && file.load(bitsPath))
    {
        // The swap takes over the bytes without copying. myBits then points into myFileBits, so
        // that vector must not change while the pointer is in use. The reader can be used again
        // for the mask, as parse clears its picture first.
        myFileBits.swap(file.myBits);
        myBits = myFileBits.data();
        myOwnsBits = true;
        myWidth = file.myWidth;
        myHeight = file.myHeight;
        myHotX = file.myHotX;
        myHotY = file.myHotY;
    }
    else if (entry)
    {
        myBits = entry->bits;
        myWidth = entry->width;
        myHeight = entry->height;
        myHotX = entry->hotX;
        myHotY = entry->hotY;
    }
    if (maskPath && file.load(maskPath))
    {
        myFileMask.swap(file.myBits);
        myMask = myFileMask.data();
        myOwnsMask = true;
        maskWidth = file.myWidth;
        maskHeight = file.myHeight;
    }
    else if (entry)
    {
        myMask = entry->mask;
        maskWidth = entry->width;
        maskHeight = entry->height;
    }
    // A 32 by 32 theme bitmap without a mask file meets the built-in 16 by 16 mask here. Uploading
    // that mask at the bitmap's size would read 128 bytes from an array of 32, so the mask is
    // dropped and getCursor uses the bitmap in its place.
    if (myBits && myMask && (maskWidth != myWidth || maskHeight != myHeight))
    {
        myMask = nullptr;
        myOwnsMask = false;
        myFileMask.clear();
        OSprintf("%s: Mask bitmap is not the same size as cursor\n",
                 entry ? entry->name : "cursor");
    }
}

// Makes the cursor in one attempt and then answers from myCursor.
Cursor
RE_Cursor::getCursor()
{
    if (myCursor || myTried)
        return myCursor;
    // Set before anything can fail, so a failure is remembered too and later calls neither search
    // the files nor print messages again. This also holds for a missing display or table, so the
    // first call must come after the connection is open and createTable has run.
    myTried = true;
    RE_Server *server = RE_Server::get();
    Display *display = server ? server->getDisplay() : nullptr;
    const Entry *entry = getEntry(myNumber);
    if (!display || !entry)
        return 0;
    // Replaces -1, or a number the display does not have, by the default screen, and keeps the
    // result in the object.
    if (myScreen < 0 || myScreen >= ScreenCount(display))
        myScreen = DefaultScreen(display);
    // The root window only tells X which screen the pixmaps belong to; nothing is drawn on it.
    Window root = RootWindow(display, myScreen);

    UT_CharString bitsPath, maskPath;
    // Without a path cache both paths stay empty, and the built-in picture is used.
    if (PI_PathCache *paths = PI_PathCache::get())
    {
        UT_CharString name("Cursors/");
        name.append(entry->name);
        UT_CharString bitsName(name), maskName(name);
        bitsName.append(".cursor");
        maskName.append(".mask");
        paths->findFile(bitsPath, PI_PathCache::THEME_PATH, bitsName.buffer());
        paths->findFile(maskPath, PI_PathCache::THEME_PATH, maskName.buffer());
    }
    // Turns an empty path into null, which loadPictures takes as no file given.
    auto pathOrNull = [](const UT_CharString &s) -> const char * {
        return s.buffer() && *s.buffer() ? s.buffer() : nullptr;
    };
    loadPictures(pathOrNull(bitsPath), pathOrNull(maskPath));
    if (!myBits)
        return 0;

    // Foreground 1, background 0 and depth 1 carry the bits over unchanged, and
    // XCreatePixmapCursor requires pixmaps of depth 1. Rows are padded to whole bytes, as setBit
    // and RE_CursorFile lay them out. The cast is there because Xlib declares the data without
    // const.
    myBitsPixmap = XCreatePixmapFromBitmapData(display, root, (char *)myBits,
                                               unsigned(myWidth), unsigned(myHeight), 1, 0, 1);
    if (myMask)
        myMaskPixmap = XCreatePixmapFromBitmapData(display, root, (char *)myMask,
                                                   unsigned(myWidth), unsigned(myHeight), 1, 0,
                                                   1);
    if (!myBitsPixmap)
        return 0;
    XColor fg, bg;
    toXColor(entry->foreground, fg);
    toXColor(entry->background, bg);
    // With no mask at all X would show every pixel, giving a solid square in the background
    // colour. The bitmap as its own mask shows just the set pixels, in the foreground colour. The
    // hot spot has to lie inside the bitmap, or X refuses the request.
    myCursor = XCreatePixmapCursor(display, myBitsPixmap,
                                   myMaskPixmap ? myMaskPixmap : myBitsPixmap, &fg, &bg,
                                   unsigned(myHotX), unsigned(myHotY));
    return myCursor;
}
