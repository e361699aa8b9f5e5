#ifndef PJ_Action_h
#define PJ_Action_h

#include "MSG_Family.h"
#include "MSG_Message.h"
#include "MSG_SubTypeTable.h"
#include "UT_CharString.h"

// "pj_action": a request to the project manager or to a project. The plain
// class is the "close" request, which names the project; the subclasses
// carry a file name, a sample, a sample range or a user time.
class PJ_Action : public MSG_Family<PJ_Action>
{
public:
    // The family's sub-type table (getTable).
    static const MSG_SubTypeTable theTable;

    enum
    {
        CLOSE = 0,
        SAVE = 1,
        SAVE_SELECTION = 2,
        MERGE_CUSTOM = 3,
        SET_PREVIEW_QUALITY = 4,    // token only: no message is built
        SET_PREVIEW_SIZE = 5,       // token only: no message is built
        SET_CURRENT_SAMPLE = 6,
        SET_CURRENT_SAMPLE_REVERSE = 7,
        SET_CURRENT_SAMPLE_FORWARD = 8,
        SET_CURRENT_SAMPLE_BEGIN = 9,
        SET_CURRENT_SAMPLE_END = 10,
        SET_SAMPLE_RANGE = 11,
        SET_USER_TIME = 12,
        UNKNOWN = 13                // never given a sub-type
    };

    PJ_Action();
    explicit PJ_Action(int code);
    PJ_Action(const MSG_Address &sender, int code, const char *project);
    ~PJ_Action() override;

    bool isRequest() const override;
    // The token, a blank and the project name.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    int getType() const { return getSubType(); }
    void setType(int code) { setSubType(code); }
    // "" for a code without a table entry.
    const char *getSubTypeName() const;

    const UT_CharString &getProjectName() const { return myProjectName; }
    void setProjectName(const char *name) { myProjectName = name ? name : ""; }

    // The creator registered for "pj_action"; the caller owns the result.
    static MSG_Message *create(const MSG_WordList &words);

protected:
    // Appends the token; false (reported, nothing written) for a code that
    // has none.
    bool appendSubType(UT_CharString &out) const;
    // Reads the project name from words[1]; error 0 when it is missing.
    bool loadProjectName(const MSG_WordList &words, int needed);

private:
    UT_CharString myProjectName;
};

#endif
