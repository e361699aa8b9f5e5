#ifndef UI_Layout_h
#define UI_Layout_h

#include "LO_CompositeSource.h"

class UI_Container;
class UI_Feel;

// How a container arranges its children: a container that owns a layout
// hands itself to it when it is laid out and when its natural size is
// asked. The layout keeps no pointer to the container, so one layout
// serves one container at a time. The base holds the settings every layout
// manager shares: the alignment across the main axis, a blank border inside
// the container's look borders, the spacing between children and between
// rows (columns), where the children wrap (a count per row or column, or a
// row width in pixels), and whether the layout asks for no space at all.
// Changing a setting re-arranges nothing; the owner invalidates the
// container's layout.
class UI_Layout
{
public:
    enum Alignment
    {
        FILL = 0,
        CENTER = 1,
        LEFT = 2,
        RIGHT = 3,
        BOTTOM = 4,
        TOP = 5
    };

    // The values are stored as given; wrapping counts children.
    UI_Layout(int alignment = FILL, int border = 0, int spacing = 0, int wrap = 0,
              bool ignoreSize = false);
    virtual ~UI_Layout() = default;

    // Sizes the container and places its children.
    virtual void arrange(UI_Container &container) = 0;
    virtual void getNaturalSize(UI_Container &container, int &width, int &height) = 0;
    // How a composite look draws separators between the children; the
    // base draws none.
    virtual LO_CompositeSource::Arrangement getArrangement(int &border, int &spacing,
                                                           int &wrap) const
    {
        border = 0;
        spacing = 0;
        wrap = 0;
        return LO_CompositeSource::OTHER;
    }

    int getAlignment() const { return myAlignment; }
    void setAlignment(int alignment) { myAlignment = alignment; }
    int getBorder() const { return myBorder; }
    // A negative border (spacing) becomes 0.
    void setBorder(int border) { myBorder = border < 0 ? 0 : border; }
    int getSpacing() const { return mySpacing; }
    void setSpacing(int spacing) { mySpacing = spacing < 0 ? 0 : spacing; }
    int getWrap() const { return myWrap; }
    // byCount false: in a horizontal layout the wrap is a row width.
    void setWrap(int wrap, bool byCount)
    {
        myWrap = wrap;
        myWrapByCount = byCount;
    }
    bool getWrapByCount() const { return myWrapByCount; }
    bool getIgnoreSize() const { return myIgnoreSize; }
    void setIgnoreSize(bool on) { myIgnoreSize = on; }

protected:
    // The container's children up to the first empty entry (its own list:
    // a proxy arranges the child it holds).
    static int countChildren(const UI_Container &container);
    static UI_Feel *childAt(const UI_Container &container, int index);
    // The size a row or column layout gives a child before it is stretched:
    // its own size where it is set and not following its natural size, else
    // the natural one. A child with a full size and none of the flags is
    // asked nothing.
    static void effectiveSize(UI_Feel &child, int &width, int &height);
    // The container's look borders (left, bottom, right, top).
    struct Borders
    {
        int left = 0, bottom = 0, right = 0, top = 0;
    };
    static Borders bordersOf(UI_Container &container);
    // 2 * border plus the look borders across and down.
    int borderWidth(const Borders &b) const { return 2 * myBorder + b.left + b.right; }
    int borderHeight(const Borders &b) const { return 2 * myBorder + b.top + b.bottom; }
    // Gives the container what the children need (only growing it, or its
    // own size with a zero dimension made 1 when the layout ignores size)
    // and answers the space left over past the need.
    void sizeContainer(UI_Container &container, int needW, int needH, int &extraW,
                       int &extraH) const;
    // A dimension the container fixes itself replaces the natural one.
    static void applyFixedSize(UI_Container &container, int &width, int &height);
    // The fewest columns, of n children of the largest size maxW x maxH, for
    // which the block is at least as wide as tall.
    static int automaticColumns(int n, int maxW, int maxH);
    // The cross size of a child in its row (column): one that stretches
    // across takes the line's extent, the first such child of the line
    // adding the extra space to it first; alignment FILL gives every child
    // the line's extent.
    int crossSize(bool stretches, int size, int &lineExtent, int extra, bool &grown) const;
    // The natural size of children in rows (wrapping by count, or by width
    // when byWidth) and in columns (wrapping by count, -1 automatic).
    void naturalRows(UI_Container &container, bool byWidth, int &width, int &height) const;
    void naturalColumns(UI_Container &container, int &width, int &height) const;

    int myAlignment;
    int myBorder;
    int mySpacing;
    int myWrap;
    bool myWrapByCount = true;
    bool myIgnoreSize;

private:
    void naturalLines(UI_Container &container, bool columns, bool byWidth, int &width,
                      int &height) const;
};

#endif
