#ifndef LO_ComplexWidgetSource_h
#define LO_ComplexWidgetSource_h

class UI_Feel;

// What a composite look reads of the container it draws: the kind of its
// layout with the layout's border, spacing and wrap count, and its children
// in order. A container hands itself to its LO_ComplexWidget look through
// this interface as draw's data argument.
class LO_ComplexWidgetSource
{
public:
    enum Direction
    {
        NO_LAYOUT = 0,  // no layout object
        HORIZONTAL,     // children in rows
        VERTICAL,       // children in columns
        OTHER           // a layout of any other kind
    };

    virtual ~LO_ComplexWidgetSource() = default;

    // The direction; border, spacing (pixels between children) and wrap
    // count (children per row or column, 0 for one line) are set for a
    // layout and untouched without one.
    virtual int getLayoutFigures(int &border, int &spacing, int &wrap) = 0;
    virtual int getNumChildren() = 0;
    // Null out of range.
    virtual UI_Feel *getChild(int index) = 0;
};

#endif
