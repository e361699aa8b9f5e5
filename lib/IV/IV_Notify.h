#ifndef IV_Notify_h
#define IV_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// What a viewer state tells its listeners ("iv_notify"): which of its
// settings or images changed. The value is the buffer index for the
// notices about one buffer, -1 otherwise. Text form: the keyword alone,
// "iv_notify zoom_factor"; the value is not written.
//
// Three types have a keyword but no text makes them (new_source,
// new_converter, overlay_handle_size): the factory reports them as an
// unknown sub type. Two have no keyword at all (an extra value changed,
// the cached images changed): they are only ever sent, and writing one is
// an internal consistency failure.
class IV_Notify : public MSG_Family<IV_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum Type
    {
        SOURCE_CHANGED = 0,
        CONVERTER_CHANGED = 1,
        NEW_SOURCE = 2,
        NEW_CONVERTER = 3,
        CURRENT_BUFFER = 4,
        IMAGE_GENERATOR = 5,
        SOURCE_IMAGE = 6,
        CONVERTED_IMAGE = 7,
        ERROR_CHANGED = 8,
        VIEW_CHANNEL = 9,
        REGION_OF_INTEREST = 10,
        BUFFER_NAME = 11,
        IMAGE_PAN = 12,
        VIEWER_SIZE = 13,
        ZOOM_FACTOR = 14,
        SCALE_FACTOR = 15,
        PIXEL_RATIO_MODE = 16,
        WIPE_VALUE = 17,
        WIPE_TYPE = 18,
        WIPE_REGION = 19,
        CURRENT_TIME = 20,
        MOUSE_POSITION = 21,
        OVERLAY_HANDLE_SIZE = 22,
        PLAY_MODE = 23,
        PLAY_BEHAVIOR = 24,
        PLAY_RANGE = 25,
        PLAY_BY = 26,
        PLAY_SKIP = 27,
        PLAY_FPS = 28,
        REAL_FPS = 29,
        TIME_MODE = 30,
        MAGNI_ZOOM_ON = 31,
        FULLSCREEN_ON = 32,
        EXTRA_VALUE = 33,
        CACHE_CHANGED = 34
    };

    explicit IV_Notify(int type);
    IV_Notify(const MSG_Address &sender, int type);
    ~IV_Notify() override;

    int getType() const { return getSubType(); }
    void setType(int type) { setSubType(type); }
    int getValue() const { return myValue; }
    void setValue(int value) { myValue = value; }
    // "" for a type without a keyword.
    const char *getTypeKeyword() const;

private:
    int myValue = -1;
};

#endif
