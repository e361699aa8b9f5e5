#ifndef TL_StripFactory_h
#define TL_StripFactory_h

class OP_Node;
class TL_Strip;
class TL_Timeline;

// Where the timeline's strips come from: one maker for the whole program,
// the plain clip strip until another is set.
class TL_StripFactory
{
public:
    typedef TL_Strip *(*Maker)(TL_Timeline *canvas, OP_Node *node);

    static TL_Strip *create(TL_Timeline *canvas, OP_Node *node);
    // Null restores the plain strip.
    static void setMaker(Maker maker);
    static Maker getMaker();
};

#endif
