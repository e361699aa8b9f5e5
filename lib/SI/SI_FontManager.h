#ifndef SI_FontManager_h
#define SI_FontManager_h

#include "MSG_Address.h"
#include "MSG_OwnedInterface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

class MSG_Message;
class PREF_Notify;
template <class T>
class MSG_Handlers;

// The program's catalogue of font files: every file of the font search path
// (sub-directories included) whose extension is one of "ttf", "fnt", "pcf",
// "pfa", "pfb" or "ps" in any case, then the files added by hand, each
// with the face name FreeType gives its first face ("Family Style").
//
// The catalogue is built at the first query and again at the first query
// after a change of the file-path preferences; between changes queries
// return the kept list without opening any file. Files that are not fonts,
// cannot be read or that FreeType refuses are left out. Every font is read
// through the file layer. Main thread only.
class SI_FontManager
{
public:
    struct Font
    {
        std::string myFaceName;
        std::string myPath;
    };

    // The single instance; start is true when it was made.
    static bool start();
    static void stop();
    static SI_FontManager *get();

    SI_FontManager();
    virtual ~SI_FontManager();

    SI_FontManager(const SI_FontManager &) = delete;
    SI_FontManager &operator=(const SI_FontManager &) = delete;

    // The catalogue in the order of building, built first when needed.
    const std::vector<Font> &getFonts();
    int getNumFonts();
    // Adds a file the user picked (kept for the manager's life, through
    // every rebuild) and builds the catalogue at once.
    void addFontFile(const char *path);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // A change of the file-path group marks the catalogue out of date.
    // Nothing is ever replied.
    virtual MSG_Message *handleMessage(MSG_Message *msg);

    // Whether the file's extension is one of the font extensions.
    static bool isFontFile(const char *path);
    // The family, a blank and the style; a missing name is empty.
    static std::string makeFaceName(const char *family, const char *style);

private:
    void build();
    // The face name of face 0 of the file; false when FreeType refuses it.
    bool readFaceName(const std::string &path, std::string &faceName);
    void onGroupChange(const PREF_Notify &notify);

    static const MSG_Handlers<SI_FontManager> theHandlers;

    MSG_OwnedInterface<SI_FontManager> myInterface;
    // Lives only while the catalogue is being built.
    FT_Library myLibrary = nullptr;
    std::vector<Font> myFonts;
    std::vector<std::string> myAddedFiles;
    bool myBuilt = false;
    bool myListening = false;
};

#endif
