/*
 * Keeps a list of font files with their face names and rebuilds it only when it has gone stale.
 * Queries go through getFonts, which calls build while myBuilt is false; a preference message
 * clears that flag, and addFontFile rebuilds at once. build opens FreeType, gathers paths from the
 * path cache and the added files, and lets readFaceName try each one. The constructor registers
 * for the file-path preferences and the destructor withdraws.
 */
#include "SI_FontManager.h"

#include "IM_FontStream.h"
#include "MSG_Handlers.h"
#include "PI_FileMgr.h"
#include "PI_PathCache.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Notify.h"
#include "UT_CharString.h"

#include <strings.h>

namespace {

const char *const theFilePaths = "User Interface/File Paths";
const char *const theFileManager = "filemanager";
const char *const theExtensions[] = {"ttf", "fnt", "pcf", "pfa", "pfb", "ps"};

SI_FontManager *theManager = nullptr;

} // namespace

const MSG_Handlers<SI_FontManager> SI_FontManager::theHandlers = {
    MSG_Handlers<SI_FontManager>::on<&SI_FontManager::onGroupChange>(PREF_Notify::getTable(),
                                                                     PREF_Notify::GROUP_CHANGE),
};

bool
SI_FontManager::start()
{
    if (!theManager)
        theManager = new SI_FontManager;
    return theManager != nullptr;
}

void
SI_FontManager::stop()
{
    delete theManager;
    theManager = nullptr;
}

SI_FontManager *
SI_FontManager::get()
{
    return theManager;
}

SI_FontManager::SI_FontManager() : myInterface(this)
{
    // Without a preference manager or the group at this moment no listener is set, and after the
    // first build only addFontFile renews the list.
    if (PREF_Manager *prefs = PREF_Manager::get())
        if (PREF_Group *group = prefs->findGroup(theFilePaths))
        {
            group->addListener(getAddress());
            myListening = true;
        }
}

SI_FontManager::~SI_FontManager()
{
    myInterface.clearOwner();
    if (myListening)
        if (PREF_Manager *prefs = PREF_Manager::get())
            if (PREF_Group *group = prefs->findGroup(theFilePaths))
                group->removeListener(getAddress());
}

MSG_Message *
SI_FontManager::handleMessage(MSG_Message *msg)
{
    theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
    return nullptr;
}

void
SI_FontManager::onGroupChange(const PREF_Notify &)
{
    myBuilt = false;
}

const std::vector<SI_FontManager::Font> &
SI_FontManager::getFonts()
{
    if (!myBuilt)
        build();
    return myFonts;
}

int
SI_FontManager::getNumFonts()
{
    return int(getFonts().size());
}

void
SI_FontManager::addFontFile(const char *path)
{
    // A null path is kept as an empty string. The rebuild refills the same vector, so references
    // to single entries got earlier from getFonts no longer hold.
    myAddedFiles.push_back(path ? path : "");
    build();
}

bool
SI_FontManager::isFontFile(const char *path)
{
    UT_CharString extension;
    if (!PI_FileMgr(theFileManager).getExtension(extension, path) || !extension.buffer())
        return false;
    for (const char *accepted : theExtensions)
        if (strcasecmp(extension.buffer(), accepted) == 0)
            return true;
    return false;
}

std::string
SI_FontManager::makeFaceName(const char *family, const char *style)
{
    // The blank is added even when the style is missing: "Sans" with a null style gives "Sans "
    // with a trailing blank.
    std::string name = family ? family : "";
    name += ' ';
    if (style)
        name += style;
    return name;
}

bool
SI_FontManager::readFaceName(const std::string &path, std::string &faceName)
{
    // FreeType reads the file through the file layer, never by its name.
    IM_FontStream stream;
    // open returns true on failure. The stream must outlive the face that reads from it, so
    // FT_Done_Face runs before the return destroys the stream.
    if (stream.open(std::string(theFileManager) + "|" + path))
        return false;
    FT_Open_Args args = stream.openArgs();
    FT_Face face = nullptr;
    // FreeType closes the stream itself when the face fails to open.
    if (FT_Open_Face(myLibrary, &args, 0, &face) != 0)
        return false;
    faceName = makeFaceName(face->family_name, face->style_name);
    FT_Done_Face(face);
    return true;
}

void
SI_FontManager::build()
{
    myFonts.clear();
    // If FreeType does not start, the list is left empty yet counts as built, so queries do not
    // try again until a preference change or addFontFile.
    if (FT_Init_FreeType(&myLibrary) == 0)
    {
        std::vector<std::string> candidates;
        if (PI_PathCache *paths = PI_PathCache::get())
        {
            PI_PathCache::FileList files;
            paths->findFiles(files, PI_PathCache::FONT_PATH, "*", isFontFile, true);
            for (const auto &file : files)
                candidates.emplace_back(file.buffer() ? file.buffer() : "");
        }
        // Duplicates are not removed: a readable added file that also lies on the search path is
        // listed twice.
        candidates.insert(candidates.end(), myAddedFiles.begin(), myAddedFiles.end());
        for (const std::string &path : candidates)
        {
            std::string faceName;
            if (readFaceName(path, faceName))
                myFonts.push_back({faceName, path});
        }
        FT_Done_FreeType(myLibrary);
    }
    myLibrary = nullptr;
    myBuilt = true;
}
