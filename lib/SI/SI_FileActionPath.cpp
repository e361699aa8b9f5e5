#include "SI_FileActionPath.h"

#include "MSG_WordReader.h"
#include "MSG_WordWriter.h"

SI_FileActionPath::SI_FileActionPath(int kind) : SI_FileAction(kind) {}

SI_FileActionPath::SI_FileActionPath(const MSG_Address &sender, int kind, const char *path,
                                     const char *defaultName, const char *fileManager,
                                     bool untitled)
    : SI_FileAction(sender, kind), myPath(path ? path : ""),
      myDefaultName(defaultName ? defaultName : ""), myFileManager(fileManager ? fileManager : ""),
      myUntitled(untitled)
{
}

SI_FileActionPath::~SI_FileActionPath() = default;

void
SI_FileActionPath::saveToString(UT_CharString &out) const
{
    SI_FileAction::saveToString(out);
    MSG_WordWriter(out).braced(getPath()).braced(getDefaultName());
}

bool
SI_FileActionPath::loadFromString(const MSG_WordList &words)
{
    MSG_WordReader reader(words, getTypeName(), getKindName());
    if (!reader.needAtLeast(3))
        return false;
    setPath(reader.word(1));
    setDefaultName(reader.word(2));
    return true;
}
