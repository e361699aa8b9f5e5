#ifndef DOCK_Looks_h
#define DOCK_Looks_h

class LO_Look;

// The looks of the docking system's widgets by look kind: title-bar
// buttons, strips, frames, shutters and corner decals. Each cached kind is
// made once, from its docking attribute set, on first request and belongs
// to this object; kind 2 (a view's title) is made anew on every request and
// belongs to the caller. One instance between start and stop.
class DOCK_Looks
{
public:
    enum
    {
        CLOSE = 0,
        MOVER = 1,
        VIEW_MOVER = 2,     // new on every request
        STRIP = 3,
        SPLIT = 4,
        VIEW_MOVER_BAR = 5,
        WORK_AREA_SPLIT = 6,
        WORK_AREA = 7,
        DOCKABLE_FRAME = 8,
        FRAME = 9,
        SHUTTER = 10,       // 10 to 13: the shutter of direction 0 to 3
        CORNER = 14,
        CORNER_CLOSE = 15,
        CORNER_ARROW = 16,  // 16 to 19: the corner arrow of direction 0 to 3
        NUM_KINDS = 20
    };

    static bool start();
    static void stop();
    static DOCK_Looks *get();

    DOCK_Looks();
    virtual ~DOCK_Looks();

    DOCK_Looks(const DOCK_Looks &) = delete;
    DOCK_Looks &operator=(const DOCK_Looks &) = delete;

    // The look of the kind; null for an unknown kind, and for an icon look
    // whose icon set is unknown (asked for again next time).
    LO_Look *getLook(int kind);

private:
    LO_Look *makeLook(int kind) const;

    LO_Look *myLooks[NUM_KINDS] = {};
};

#endif
