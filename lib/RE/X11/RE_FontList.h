#ifndef RE_FontList_h
#define RE_FontList_h

#include <map>
#include <string>
#include <vector>

class RE_Font;

// The server's cache of loaded fonts: each name is loaded once and the same
// RE_Font is handed to every later request for it. A name the server does
// not know becomes an alias of the fallback font, so it too is tried and
// reported once. The list owns its fonts.
class RE_FontList
{
public:
    RE_FontList() = default;
    virtual ~RE_FontList();

    RE_FontList(const RE_FontList &) = delete;
    RE_FontList &operator=(const RE_FontList &) = delete;

    // The font of that name, loading it on first use; never null. A null
    // name is the fallback font's.
    RE_Font *findFont(const char *name);
    int getNumFonts() const { return int(myFonts.size()); }
    RE_Font *getFont(int index) const;

private:
    RE_Font *findLoaded(const char *name) const;

    std::vector<RE_Font *> myFonts;
    // Names that fell back, to the font they stand for.
    std::map<std::string, RE_Font *> myAliases;
};

#endif
