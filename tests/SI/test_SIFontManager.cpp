// The font catalogue: which files of the font path are offered to FreeType,
// the files added by hand, the rebuild after a change of the file paths
// only, and every font read through the file layer.

#include "PI_FileTestSupport.h"

#include "Linux_DeviceFS.h"
#include "PI_Metadata.h"
#include "PI_PathCache.h"
#include "PI_PluginDevice.h"
#include "PI_PluginMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PI_HostFunctions.h"
#include "SI_FontManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Real fonts from system packages, copied or unpacked by SetUp, which names the package needed
// when one is absent.
const char *const theFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *const theBitmapFont = "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz";

// Pointed at an empty scratch directory during each test, so that search paths set on the machine
// do not change the results.
const char *const theVariables[] = {"VONK_PREFERENCES_PATH", "VONK_THEME_PATH",
                                    "VONK_LAYOUT_PATH",      "VONK_DOCUMENT_PATH",
                                    "VONK_PLUGIN_PATH",      "VONK_PRESET_PATH",
                                    "VONK_CUSTOMNODE_PATH",  "VONK_FONT_PATH"};

// The built-in device with its opens recorded by file name, and the files
// it opened and closed counted.
std::vector<std::string> theOpened;
// Opens that gave a handle. Less theClosed this is the number of files open at the moment, and
// theMostOpen keeps its peak.
int theHandles = 0;
int theClosed = 0;
int theMostOpen = 0;
// The device's own functions, saved by SetUp; the counting versions pass each call on to them.
void *(*theOpen)(PI_Metadata *) = nullptr;
void (*theClose)(void *) = nullptr;

void
countingClose(void *handle)
{
    ++theClosed;
    theClose(handle);
}

void *
countingOpen(PI_Metadata *metadata)
{
    char name[4096] = "";
    fpiGetFilename(metadata, name, int(sizeof(name)));
    // Recorded before the real open is tried, so a file that fails to open appears in theOpened
    // but not in theHandles.
    theOpened.push_back(name);
    void *handle = theOpen(metadata);
    if (handle)
        ++theHandles;
    // Three files opened and closed in turn give a peak of 1; a second open before the first close
    // would give 2.
    theMostOpen = std::max(theMostOpen, theHandles - theClosed);
    return handle;
}

class SIFontManager : public PI_FileFixture
{
protected:
    void SetUp() override
    {
        PI_FileFixture::SetUp();
        makeDirs("scratch");
        for (const char *name : theVariables)
            setenv(name, path("scratch").c_str(), 1);
        makeDirs("fonts/sub");
        setenv("VONK_FONT_PATH", path("fonts").c_str(), 1);
        std::string font = readFile(theFont);
        ASSERT_GT(font.size(), 1000u) << "fonts-dejavu-core is needed";
        // The same valid font under four names. The catalogue is expected to take the first two
        // and pass over "c.otf" and "d", which shows that candidates are picked by extension and
        // not by content.
        for (const char *name : {"a.TTF", "b.pfb", "c.otf", "d"})
            writeFile(path("fonts/") + name, font);
        std::string unpack = std::string("gzip -dc ") + theBitmapFont + " > " +
                             path("fonts/sub/e.pcf");
        ASSERT_EQ(std::system(unpack.c_str()), 0) << "xfonts-base is needed";
        // This file and the next lie outside the font directory, so the catalogue meets them only
        // when a test adds them by hand.
        writeFile(path("notafont.ttf"), "plain text, not a font\n");
        writeFile(path("extra.ttf"), font);
        ASSERT_TRUE(PI_PathCache::start());

        PI_PluginMgr *mgr = PI_PluginMgr::get();
        CPI_DeviceInfo info = Linux_DeviceFS::getInfo();
        theOpen = info.open;
        info.open = countingOpen;
        theClose = info.close;
        info.close = countingClose;
        // The built-in device makes way for a copy that differs only in its open and close
        // functions.
        mgr->removeDevice("filesystem");
        ASSERT_TRUE(mgr->addDevice(new PI_PluginDevice(info)));
        // The counters are globals that outlive a test. They are cleared before the manager
        // starts, so that anything recorded from here on includes what its start would read.
        theOpened.clear();
        theClosed = 0;
        theHandles = 0;
        theMostOpen = 0;
        ASSERT_TRUE(SI_FontManager::start());
    }
    void TearDown() override
    {
        SI_FontManager::stop();
        for (const char *name : theVariables)
            unsetenv(name);
        PI_FileFixture::TearDown();
    }

    // The paths in catalogue order. Asking for the fonts also carries out a rebuild that is due,
    // so a call after a change of the paths sees the new state.
    static std::vector<std::string> paths()
    {
        std::vector<std::string> out;
        for (const SI_FontManager::Font &f : SI_FontManager::get()->getFonts())
            out.push_back(f.myPath);
        return out;
    }
};

TEST_F(SIFontManager, OffersTheFontExtensionsOfThePathAndItsSubdirectories)
{
    SI_FontManager *fonts = SI_FontManager::get();
    ASSERT_NE(fonts, nullptr);
    // Nothing is read before the first query.
    EXPECT_TRUE(theOpened.empty());
    ASSERT_EQ(fonts->getNumFonts(), 3);
    std::vector<std::string> all = paths();
    // The order of files within one directory is not fixed, so the first two are sorted before
    // they are compared; only the place of the sub-directory's file is checked as it stands.
    std::vector<std::string> top(all.begin(), all.begin() + 2);
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{path("fonts/a.TTF"), path("fonts/b.pfb")}));
    // The sub-directory's file follows the directory's own.
    EXPECT_EQ(all[2], path("fonts/sub/e.pcf"));
    // Family "DejaVu Sans" and style "Book" joined. "b.pfb" holds the same TrueType data and gets
    // the same name: the extension makes a file a candidate, its content gives the name.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(fonts->getFonts()[size_t(i)].myFaceName, "DejaVu Sans Book");
    EXPECT_FALSE(fonts->getFonts()[2].myFaceName.empty());
    // A single space is what makeFaceName() would build from two missing names, so a test for an
    // empty string alone would not notice them.
    EXPECT_NE(fonts->getFonts()[2].myFaceName, " ");
    // Each candidate was opened through the file layer, and only those.
    std::vector<std::string> opened = theOpened;
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{path("fonts/a.TTF"), path("fonts/b.pfb"),
                                                path("fonts/sub/e.pcf")}));
    EXPECT_EQ(theClosed, 3);
    // Each face is released as soon as its names are read.
    EXPECT_EQ(theMostOpen, 1);
    EXPECT_TRUE(takeErrors().empty());
}

TEST_F(SIFontManager, AddedFilesComeLastAndNonFontsAreLeftOut)
{
    SI_FontManager *fonts = SI_FontManager::get();
    ASSERT_EQ(fonts->getNumFonts(), 3);
    fonts->addFontFile(path("extra.ttf").c_str());
    ASSERT_EQ(fonts->getNumFonts(), 4);
    EXPECT_EQ(fonts->getFonts().back().myPath, path("extra.ttf"));
    EXPECT_EQ(fonts->getFonts().back().myFaceName, "DejaVu Sans Book");
    for (const char *bad : {"notafont.ttf", "missing.ttf"})
    {
        SCOPED_TRACE(bad);
        // One file opens but holds no font, the other cannot be opened at all; neither changes the
        // count.
        fonts->addFontFile(path(bad).c_str());
        EXPECT_EQ(fonts->getNumFonts(), 4);
    }
    // Every file opened, fonts and refused ones alike, was closed again.
    EXPECT_EQ(theClosed, theHandles);
    // The one open without a handle is that of "missing.ttf": its name was recorded, but there was
    // nothing to close.
    EXPECT_EQ(theHandles + 1, int(theOpened.size()));
    // The added files outlive a rebuild.
    PREF_Group *group = PREF_Manager::get()->findGroup("User Interface/File Paths");
    ASSERT_NE(group, nullptr);
    // Narrowing the path to the sub-directory drops "a.TTF" and "b.pfb"; the file added by hand
    // stays, still in last place.
    EXPECT_TRUE(group->setString("Font Search Path", path("fonts/sub").c_str()));
    EXPECT_EQ(paths(), (std::vector<std::string>{path("fonts/sub/e.pcf"), path("extra.ttf")}));
}

TEST_F(SIFontManager, RebuildsOnlyAfterAFilePathsChange)
{
    SI_FontManager *fonts = SI_FontManager::get();
    ASSERT_EQ(fonts->getNumFonts(), 3);
    size_t opens = theOpened.size();
    // Repeated queries are answered from the finished catalogue, without opening a file.
    fonts->getFonts();
    fonts->getNumFonts();
    EXPECT_EQ(theOpened.size(), opens);
    // A change elsewhere is not heard.
    PREF_Group *other = PREF_Manager::get()->createGroup("User Interface/Font Test");
    ASSERT_NE(other, nullptr);
    other->setString("Unrelated", "x");
    fonts->getNumFonts();
    EXPECT_EQ(theOpened.size(), opens);

    PREF_Group *group = PREF_Manager::get()->findGroup("User Interface/File Paths");
    ASSERT_NE(group, nullptr);
    // This setting has nothing to do with fonts, yet it makes the catalogue stale, because it lies
    // in the group of file paths.
    EXPECT_TRUE(group->setString("Plugin Search Path", path("scratch/other").c_str()));
    // The change itself reads nothing; the rebuild waits for the next query.
    EXPECT_EQ(theOpened.size(), opens);
    EXPECT_EQ(fonts->getNumFonts(), 3);
    // One full rebuild opens the same files once more, which doubles the count: 3 opens become 6.
    EXPECT_EQ(theOpened.size(), 2 * opens);
}

TEST_F(SIFontManager, FaceNameAndExtensionRules)
{
    // Case is ignored and only the last extension of the file name counts: "a.pcf.gz" ends in "gz"
    // and is refused, and the dot in the directory "/f.ttf" gives the file "a" no extension.
    struct Case
    {
        const char *path;
        bool font;
    } cases[] = {
        {"/f/a.ttf", true}, {"/f/a.TTF", true}, {"/f/a.Fnt", true}, {"/f/a.pcf", true},
        {"/f/a.PFA", true}, {"/f/a.pfb", true}, {"/f/a.ps", true},  {"/f/a.otf", false},
        {"/f/a", false},    {"/f/a.pcf.gz", false}, {"/f.ttf/a", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SI_FontManager::isFontFile(c.path), c.font) << c.path;
    EXPECT_EQ(SI_FontManager::makeFaceName("Times", "Bold"), "Times Bold");
    // The joining space stays when either part is missing.
    EXPECT_EQ(SI_FontManager::makeFaceName("Times", nullptr), "Times ");
    EXPECT_EQ(SI_FontManager::makeFaceName(nullptr, "Bold"), " Bold");
}

} // namespace
