#ifndef WS_Looks_h
#define WS_Looks_h

class LO_Look;

// The shared looks of the worksheet's feels, each made on first use from
// the worksheet attribute sets and kept until stop: the exported-output
// marker (kind 0), the imported-input marker (kind 1) and the lettered
// input stub that every stub draws with (kind 3), and the underlay look
// shared by the underlays and the band of a new one (kind 5). Any other
// kind has no look.
class WS_Looks
{
public:
    enum Kind
    {
        EXPORT_MARKER = 0,
        IMPORT_MARKER = 1,
        INPUT_STUB = 3,
        UNDERLAY = 5,
        NUM_KINDS = 6
    };

    // Makes the single holder with no looks; true when it exists.
    static bool start();
    // Deletes the holder with its looks.
    static void stop();
    static WS_Looks *get();

    // The look of the kind, made on first use; null for a kind without
    // one or before the worksheet attributes are started.
    LO_Look *getLook(int kind);

private:
    WS_Looks();
    ~WS_Looks();
    LO_Look *myLooks[NUM_KINDS];
};

#endif
