#ifndef PJ_Notify_h
#define PJ_Notify_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"

// "pj_notify": a notification from a project, its settings or its render
// manager. Notifications are only ever built in code: no text makes one.
class PJ_Notify : public MSG_Family<PJ_Notify>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum
    {
        RENDER_PROGRESS = 0,
        RENDER_FINISHED = 1,
        RENDER_ENTRY_ADDED = 2,
        RENDER_ENTRY_REMOVED = 3,
        RENDER_ENTRY_CHANGED = 4,
        SELECTION_CHANGED = 5,
        USERTIME_CHANGED = 6,
        DEFAULT_FULLSIZE_CHANGED = 7,
        LARGE_THUMBNAILSIZE_CHANGED = 8,
        CURRENT_SAMPLE_CHANGED = 9,
        SAMPLE_RANGE_CHANGED = 10,
        PREVIEW_QUALITY_CHANGED = 11,
        PREVIEW_SIZE_CHANGED = 12,
        UNKNOWN = 13    // never given a sub-type
    };

    explicit PJ_Notify(int code);
    PJ_Notify(const MSG_Address &sender, int code);
    ~PJ_Notify() override;

    // The token; the subclasses write nothing.
    void saveToString(UT_CharString &out) const override;
    // Reported and refused: notifications are not read from text.
    bool loadFromString(const MSG_WordList &words) override;

    // A new notification of the same class, sender, targets, sub-type and
    // payload; the caller owns it.
    virtual PJ_Notify *clone() const;

    int getType() const { return getSubType(); }
    void setType(int code) { setSubType(code); }
    const char *getSubTypeName() const;

private:
};

#endif
