#ifndef IV_OverlayTypes_h
#define IV_OverlayTypes_h

class IV_Overlay;
class IV_OverlayCreator;
class IV_OverlayObject;
class IV_State;

// The viewer's built-in overlay types. The start makes each type's creator
// and hands it to the dock, which registers the types with their toggle
// commands in its own order; the stop takes them back from the dock and
// deletes them. Main thread only.
class IV_OverlayTypes
{
public:
    static void start();
    static void stop();

    // An overlay of the creator under the name holding the one object;
    // with prime set the object reads its viewer once before it is added.
    static IV_Overlay *makeOverlay(IV_State *state, const IV_OverlayCreator *creator,
                                   const char *name, IV_OverlayObject *object, bool prime);
};

#endif
