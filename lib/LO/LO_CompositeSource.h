#ifndef LO_CompositeSource_h
#define LO_CompositeSource_h

// What a look that draws between the children of a container (separator
// grooves) reads of that container: the children's placed rectangles in
// order and how its layout arranges them. The container hands itself over
// as the data argument of the look's draw when the look asks for it
// (LO_Look::drawsComposite); looks keep no pointer to it.
class LO_CompositeSource
{
public:
    enum Arrangement
    {
        ROWS,       // a horizontal layout, and no layout at all
        COLUMNS,    // a vertical layout
        OTHER       // any other layout: no separators
    };

    // The number of children.
    virtual int getCompositeChildCount() = 0;
    // The placed rectangle of the child at index, placed first when its
    // placement is not up to date; false when there is no such child.
    virtual bool getCompositeChildRect(int index, int &x, int &y, int &width, int &height) = 0;
    // The arrangement with the layout's border, spacing (the separator's
    // pixel lines) and wrap count; without a layout ROWS, 0, 1 and 0.
    virtual Arrangement getCompositeArrangement(int &border, int &spacing, int &wrap) = 0;

protected:
    ~LO_CompositeSource() = default;
};

#endif
