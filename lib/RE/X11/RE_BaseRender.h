#ifndef RE_BaseRender_h
#define RE_BaseRender_h

#include "MSG_Address.h"
#include "RE_Rect.h"
#include "RE_XTypes.h"
#include "UT_Color.h"

#include <cstddef>
#include <deque>
#include <map>
#include <utility>
#include <vector>

class RE_BaseDisplayImg;
class RE_BaseIcon;
class RE_BaseWindow;
class RE_Font;

// The pixel drawing context. A pass begins on a target (a window's drawing
// surface, its visible surface in xor mode, a screen's root window, or the
// off-screen pick pixmap), draws with integer primitives under the state on
// the colour, line-style, line-width, clip and origin stacks, and ends.
// Every position that reaches X (after the origin is added) is clamped to
// -32768..32767 and every size to 1..65535. Each begin pushes one entry on
// the clip, line-style, line-width and colour stacks and its end pops it; a
// pop by a caller never removes that entry. Main thread only; passes do not
// nest.
//
// Line styles: 0 solid, 1 long dashes (7 on, 5 off), 2 even dashes (4, 4),
// 3 dots (1, 2).
class RE_BaseRender
{
public:
    RE_BaseRender();
    virtual ~RE_BaseRender();

    RE_BaseRender(const RE_BaseRender &) = delete;
    RE_BaseRender &operator=(const RE_BaseRender &) = delete;

    // A pass on the window's drawing surface (its back buffer when double
    // buffered) clipped to the rectangle, or the whole window when the
    // rectangle has no area; black, solid, width 1. True when a GC was made.
    virtual bool begin(RE_BaseWindow *window, const RE_Rect &rect, bool includeInferiors);
    // Xor drawing straight on the window's visible surface, in white.
    virtual bool beginOverlay(RE_BaseWindow *window);
    // Xor drawing on the root window of an X screen (-1 the default one).
    virtual bool beginScreen(int screen);
    virtual void end();
    // A pick pass over the window rectangle rect (window coordinates).
    virtual bool beginPick(RE_BaseWindow *window, const RE_Rect &rect);
    // True when an object was drawn over the pixel nearest the centre.
    virtual bool endPick(MSG_Address &address, int &value);

    void pushColor(const UT_Color &color);
    void setColor(const UT_Color &color);
    void popColor();
    const UT_Color &getColor() const { return myColor; }
    unsigned long getPixel() const { return myColors.empty() ? 0 : myColors.back(); }

    void pushLineStyle(int code);
    void popLineStyle();
    void pushLineWidth(int width);
    void popLineWidth();

    void pushClip(const RE_Rect &rect);
    void pushClip(int x, int y, int width, int height);
    void popClip();
    RE_Rect getClip() const { return myClips.empty() ? RE_Rect() : myClips.back(); }

    void pushOrigin(int x, int y);
    void popOrigin();
    void getOrigin(int &x, int &y) const
    {
        x = myOriginX;
        y = myOriginY;
    }

    void setFont(RE_Font *font);
    RE_Font *getCurrentFont() const { return myFont; }

    void beginXor();
    void endXor();

    // Pick passes only: the next shapes are drawn in the pixel of a new
    // entry (address, value).
    void pushPickId(const MSG_Address &address, int value);

    bool isPicking() const { return myPicking; }
    bool isDrawing() const { return myGC && (myWindow || myOverlay); }
    bool isOverlay() const { return myGC && myOverlay; }
    RE_BaseWindow *getWindow() const { return myWindow; }
    RE_XID getDrawable() const { return myDrawable; }
    RE_XID getPickPixmap() const { return myPickPixmap; }

    void drawLineI(int x1, int y1, int x2, int y2);
    void drawRectI(int x, int y, int width, int height);
    void fillRectI(int x, int y, int width, int height);
    void drawCircleI(int x, int y, int rx, int ry);
    void drawCircleI(int x, int y, int r) { drawCircleI(x, y, r, r); }
    void fillCircleI(int x, int y, int rx, int ry);
    void fillCircleI(int x, int y, int r) { fillCircleI(x, y, r, r); }
    // Angles in degrees.
    void drawArcI(int x, int y, int rx, int ry, float start, float extent);
    void drawArcI(int x, int y, int r, float start, float extent)
    {
        drawArcI(x, y, r, r, start, extent);
    }
    void fillArcI(int x, int y, int rx, int ry, float start, float extent);
    void fillArcI(int x, int y, int r, float start, float extent)
    {
        fillArcI(x, y, r, r, start, extent);
    }

    void beginLine();
    void endLine();
    void beginPolygon(bool filled = true);
    void beginPolygonOutline();
    void endPolygon();
    void beginBezier();
    void endBezier();
    // The three add the origin, clamp and append to the vertex list.
    void vertexI(int x, int y);
    void polyVertexI(int x, int y) { vertexI(x, y); }
    void bezierVertexI(int x, int y) { vertexI(x, y); }
    int getNumVertices() const { return int(myVertices.size()); }

    // Text of up to nine alignments (0-2 centred vertically, 3-5 at the
    // bottom, 6-8 at the top; left, centre, right in each) in the rectangle.
    void drawText(int alignment, int x, int y, int width, int height, const char *text);
    // The baseline of line j (1..lines) of a text of that many lines.
    static int textBaseline(int alignment, int y, int height, int lines, int j, int fontHeight,
                            int descent);

    void putImage(const RE_BaseDisplayImg *image, int x, int y, int width, int height);
    void putImagePart(const RE_BaseDisplayImg *image, int sx, int sy, int x, int y, int width,
                      int height);

    // Copies the icon of the pass's X screen to (x, y) through its mask
    // (full) or its checkerboard half mask; a pick pass fills the icon's
    // opaque pixels with the pick value instead. The mask stands in for the
    // clip rectangles while the icon is drawn. Nothing when the icon lacks
    // the pixmap or the mask of that screen.
    void drawIcon(const RE_BaseIcon *icon, int x, int y, bool full);

    // The X pixel of a colour for the current target.
    unsigned long colorToPixel(const UT_Color &color);

    // The flattened points of a chain of cubic segments (P0..P3, P3..P6, ...).
    // A vertex as X takes it: window coordinates clamped to 16 bits.
    struct Vertex
    {
        short x;
        short y;
    };
    static void flattenBezier(const std::vector<Vertex> &controls, std::vector<Vertex> &out);
    // The first non-zero pixel found in rings around the centre of a
    // row-major width x height array; 0 when none.
    static unsigned long searchPick(const unsigned long *pixels, int width, int height);

    // Test hooks: the colormap cell allocation (null restores XAllocColor),
    // and a switch that ignores the standard colormaps. The hook gets the
    // 16-bit red, green and blue of the cell and sets its pixel; false when
    // no cell could be had.
    typedef bool (*AllocColorHook)(Display *display, RE_XID colormap, unsigned short red,
                                   unsigned short green, unsigned short blue,
                                   unsigned long &pixel);
    static void setAllocColorHook(AllocColorHook hook);
    static void setIgnoreStandardColormap(bool on);

protected:
    int clampCoord(long long v) const;

private:
    bool startPass(RE_XID drawable, unsigned long fgPixel, bool xorMode, bool inferiors,
                   const RE_Rect &clip);
    void finishPass();
    void applyState();
    void applyLineAttributes();
    void applyClip();
    // One line of text starting at left on the baseline base (drawable
    // coordinates), sent in runs and only where the clip shows it.
    void drawTextLine(long long left, long long base, const char *line, size_t length);
    void setForeground(unsigned long pixel);
    int xScreen() const;
    void putImageRect(const RE_BaseDisplayImg *image, int sx, int sy, int x, int y, int width,
                      int height);

    RE_BaseWindow *myWindow = nullptr;
    Display *myDisplay = nullptr;
    RE_XID myDrawable = 0;
    GC myGC = nullptr;
    std::deque<std::pair<int, int>> myOrigins;
    int myOriginX = 0;
    int myOriginY = 0;
    RE_Font *myFont = nullptr;
    bool myOverlay = false;
    bool myInLine = false;
    bool myInPolygon = false;
    bool myFilled = false;
    bool myNeedSync = false;
    std::vector<Vertex> myVertices;
    std::deque<RE_Rect> myClips;
    std::deque<int> myLineStyles;
    std::deque<int> myLineWidths;
    std::deque<unsigned long> myColors;
    UT_Color myColor;
    RE_XColormapInfo *myColormap = nullptr;
    int myScreen = -1;

    struct ColorLess
    {
        bool operator()(const UT_Color &a, const UT_Color &b) const;
    };
    std::vector<std::map<UT_Color, unsigned long, ColorLess>> myPixelCaches;

    RE_XID myPickPixmap = 0;
    int myPickScreen = -1;
    int myPickWidth = 0;
    int myPickHeight = 0;
    RE_Rect myPickRect;
    std::vector<std::pair<MSG_Address, int>> myPickEntries;
    bool myPicking = false;
};

#endif
