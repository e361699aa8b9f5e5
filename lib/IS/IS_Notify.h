#ifndef IS_Notify_h
#define IS_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "UT_FrameRange.h"

// What image sources, converters and generators tell each other and their
// listeners ("is_notify"): a source's images changed for a range of frames,
// are changing continuously, or its name changed; a converter's settings
// changed; a generator's images are ready or could not be made; and the
// bloc markers a generator sends itself. Text form: the kind's name,
// "is_notify image_ready"; "image_error" adds its text in braces.
class IS_Notify : public MSG_Family<IS_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        SRC_OUTOFDATE = 0,
        SRC_CONTINUOUS = 1,
        CVT_OUTOFDATE = 2,
        NAME_CHANGED = 3,
        IMAGE_ERROR = 4, // always an IS_NotifyError
        IMAGE_READY = 5,
        BLOC_BEGIN = 6,
        BLOC_END = 7,
        UNKNOWN = 8 // a kind never set; no text makes it, none can be saved
    };

    // Every constructor sets the range to the whole time.
    explicit IS_Notify(int type);
    IS_Notify(const MSG_Address &sender, int type);
    IS_Notify(const IS_Notify &other);
    ~IS_Notify() override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    // The name of the message's kind; "" for a code not in the table.
    const char *getKindName() const;
    const UT_FrameRange &getRange() const { return myRange; }
    UT_FrameRange &getRange() { return myRange; }
    void setRange(const UT_FrameRange &range) { myRange = range; }

    // The frames -1000000 to 1000000.
    static UT_FrameRange wholeTime();

    // Registers and unregisters "is_notify" with the message factory.
    static bool start();
    static void stop();

private:
    UT_FrameRange myRange;
};

#endif
