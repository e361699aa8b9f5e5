#ifndef SI_FileActionPath_h
#define SI_FileActionPath_h

#include "SI_FileAction.h"
#include "UT_CharString.h"

// A file action about a path: the current project's path in a request, the
// chosen path in a result; the file name proposed when the user must choose
// one; the file manager the path belongs to; and whether the path is only a
// proposal for a project never saved under it.
//
// Text form: the kind's name, the path and the default name, each in
// braces ("open_from {/shots/a b.vonk} {untitled.vonk}"). The file manager
// and the untitled flag are not written: an action read from text has an
// empty file manager and untitled false, and the receiver uses its own
// defaults.
class SI_FileActionPath : public SI_FileAction
{
public:
    explicit SI_FileActionPath(int kind);
    // Null texts give empty ones.
    SI_FileActionPath(const MSG_Address &sender, int kind, const char *path,
                      const char *defaultName, const char *fileManager, bool untitled);
    ~SI_FileActionPath() override;

    void saveToString(UT_CharString &out) const override;
    // The kind's word, the path and the default name; further words are
    // ignored.
    bool loadFromString(const MSG_WordList &words) override;

    const char *getPath() const { return text(myPath); }
    void setPath(const char *path) { myPath = path ? path : ""; }
    const char *getDefaultName() const { return text(myDefaultName); }
    void setDefaultName(const char *name) { myDefaultName = name ? name : ""; }
    const char *getFileManager() const { return text(myFileManager); }
    bool isUntitled() const { return myUntitled; }
    void setUntitled(bool untitled) { myUntitled = untitled; }

private:
    static const char *text(const UT_CharString &s) { return s.buffer() ? s.buffer() : ""; }

    UT_CharString myPath;
    UT_CharString myDefaultName;
    UT_CharString myFileManager;
    bool myUntitled = false;
};

#endif
