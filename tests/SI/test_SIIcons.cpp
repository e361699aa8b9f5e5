#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The icon catalogue with its looks: theme changes reach the descriptions
// in place and the looks made from them, sets written through the
// catalogue and through the plug-ins' host function, the transparent
// colour that misses the built-in pictures, and the calls that change
// nothing.

#include "FRD_Reader.h"
#include "ICON_DefaultIconMgr.h"
#include "ICON_NodeIconMgr.h"
#include "LO_AttributesList.h"
#include "LO_Icon.h"
#include "LO_IconDescription.h"
#include "LO_IconedLook.h"
#include "LO_Text.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Reader.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "RE_Icon.h"
#include "SI_DefaultIcons.h"
#include "SI_Icons.h"
#include "SI_TestSupport.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include <memory>
#include <string>
#include <vector>

namespace {

typedef LO_IconDescription D;

class SIIcons : public SI_Fixture
{
protected:
    void SetUp() override
    {
        SI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        icons = SI_Icons::get();
        registerPicture("VCRStop.tiff", 16, 16, 255, 0, 0);
        registerPicture("VCRStopSel.tiff", 16, 16, 0, 255, 0);
        registerPicture("si_theme_stop.tiff", 12, 12, 0, 0, 255);
    }
    bool has(const char *name) const { return icons->hasIcon(UT_CharString(name)); }
    D *icon(const char *name) const { return icons->getIcon(UT_CharString(name)); }
    static std::string file(const D *d, int state)
    {
        const UT_CharString &f = d->getName(state);
        return f.buffer() ? f.buffer() : "";
    }
    static PREF_Group *group(const char *name)
    {
        std::string path = std::string(SI_DefaultIcons::getRootPath()) + "/" + name;
        return PREF_Manager::get()->findGroup(path.c_str());
    }
    static LO_Attributes *set(int n) { return LO_AttributesList::get()->getAttributes(n); }

    SI_Icons *icons = nullptr;
};

class SIIconsDrawn : public SI_DrawFixture
{
};

// The catalogue over the application's built-in pictures.
class SIBuiltIn : public SI_Fixture
{
protected:
    typedef LO_IconDescription D;
};

} // namespace

// A theme that names another file for VCR/Stop's Normal state: the same
// description takes it, and a look made before shows the new picture with
// the rest of the set unchanged.
TEST_F(SIIcons, ThemeChangesReachLooksMadeBefore)
{
    D *stop = icon("VCR/Stop");
    ASSERT_NE(stop, nullptr);
    std::unique_ptr<LO_Icon> look(icons->createIconLook("VCR/Stop", 3, 0x07));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->getDescription(), stop);
    EXPECT_EQ(look->getAttributes(), set(3));
    EXPECT_EQ(look->getKind(), 0x07u);
    EXPECT_EQ(look->getIcon(D::NORMAL), picture("VCRStop.tiff"));
    EXPECT_EQ(look->getIcon(D::SELECTED), picture("VCRStopSel.tiff"));
    look->setState(true, false, false, false, false, false);
    EXPECT_EQ(look->chooseIcon(), picture("VCRStop.tiff"));

    PREF_Value *normal = group("VCR/Stop")->findValue("Normal");
    ASSERT_NE(normal, nullptr);
    ASSERT_TRUE(normal->setString("si_theme_stop.tiff"));
    pump();

    EXPECT_EQ(icon("VCR/Stop"), stop);
    EXPECT_EQ(file(stop, D::NORMAL), "si_theme_stop.tiff");
    EXPECT_EQ(look->chooseIcon(), picture("si_theme_stop.tiff"));
    EXPECT_EQ(look->getIcon(D::SELECTED), picture("VCRStopSel.tiff"));
    EXPECT_EQ(file(icon("VCR/End"), D::NORMAL), "VCREnd.tiff");

    // An iconed look of the set carries its label, placement and set.
    LO_Text *label = new LO_Text("Stop", set(0), 2, 1, 0, 0x07);
    std::unique_ptr<LO_IconedLook> iconed(
        icons->createIconedLook(label, 2, "VCR/Stop", 6, 0x05));
    ASSERT_NE(iconed, nullptr);
    EXPECT_EQ(iconed->getLabelLook(), label);
    EXPECT_EQ(iconed->getPlacement(), 2);
    EXPECT_EQ(iconed->getDescription(), stop);
    EXPECT_EQ(iconed->getAttributes(), set(6));
    EXPECT_EQ(iconed->getKind(), 0x05u);
    EXPECT_EQ(iconed->getIcon(D::NORMAL), picture("si_theme_stop.tiff"));

    // Names no set bears make nothing.
    for (const char *name : {"VCR", "Nodes", "VCR/Stop/", "vcr/stop"})
    {
        EXPECT_EQ(icons->createIconLook(name, 0, 0x07), nullptr) << name;
        EXPECT_EQ(icons->createIconedLook(label, 2, name, 0, 0x07), nullptr) << name;
    }
    EXPECT_EQ(icons->createIconLook(nullptr, 0, 0x07), nullptr);
}

// What the user sees: an icon look of VCR/Stop drawn before and after a
// theme names another picture for its Normal state.
TEST_F(SIIconsDrawn, ThemeChangeShowsTheNewPicture)
{
    SIregisterPicture("VCRStop.tiff", 16, 16, 255, 0, 0);
    SIregisterPicture("si_theme_stop.tiff", 12, 12, 0, 0, 255);
    std::unique_ptr<LO_Icon> look(SI_Icons::get()->createIconLook("VCR/Stop", 0, 0x00));
    ASSERT_NE(look, nullptr);
    look->setState(true, false, false, false, false, false);
    const unsigned long redPixel = pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0));
    const unsigned long bluePixel = pixelOf(UT_Color(UT_Color::RGB, 0, 0, 1));

    beginWhite();
    look->draw(r, 0, 0, W, H, nullptr);
    std::vector<unsigned long> before = endAndRead();
    ASSERT_EQ(before.size(), size_t(W * H));
    // 16 x 16 centred in 48 x 40: columns 16-31, rows 12-27.
    EXPECT_EQ(at(before, 16, 12), redPixel);
    EXPECT_EQ(at(before, 31, 27), redPixel);
    EXPECT_EQ(at(before, 15, 12), white);

    PREF_Value *normal = PREF_Manager::get()->findValue(
        (std::string(SI_DefaultIcons::getRootPath()) + "/VCR/Stop/Normal").c_str());
    ASSERT_NE(normal, nullptr);
    ASSERT_TRUE(normal->setString("si_theme_stop.tiff"));
    pump();

    beginWhite();
    look->draw(r, 0, 0, W, H, nullptr);
    std::vector<unsigned long> after = endAndRead();
    ASSERT_EQ(after.size(), size_t(W * H));
    // 12 x 12 centred: columns 18-29, rows 14-25.
    EXPECT_EQ(at(after, 18, 14), bluePixel);
    EXPECT_EQ(at(after, 29, 25), bluePixel);
    EXPECT_EQ(at(after, 16, 12), white);
}

// A theme file read into the preferences: the sets it names take its
// files and colour once the file's blocs end, other sets keep theirs.
TEST_F(SIIcons, ThemeFileReplacesStates)
{
    registerPicture("si_theme_iris.tiff", 16, 16, 255, 255, 0);
    std::unique_ptr<LO_Icon> stop(icons->createIconLook("VCR/Stop", 0, 0x07));
    std::unique_ptr<LO_Icon> iris(icons->createIconLook("Wipe/Iris", 0, 0x07));
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(iris, nullptr);
    const std::string text = "\"User Interface/UI Themes/Current Icons\"\n"
                             "{\n"
                             "  \"VCR/Stop/Normal\": \"si_theme_stop.tiff\";\n"
                             "  \"Wipe\"\n"
                             "  {\n"
                             "    \"Iris/Normal\": \"si_theme_iris.tiff\";\n"
                             "    \"Iris/Selected\": \"si_theme_iris.tiff\";\n"
                             "  }\n"
                             "}\n";
    UT_StrStream stream;
    stream.setData(text.data(), int64_t(text.size()));
    ASSERT_TRUE(UT_ErrorMgr::start());
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    bool read;
    {
        PREF_Reader reader;
        read = FRD_Reader::readSection(stream, nullptr, &reader, nullptr);
    }
    UT_ErrorMgr::get()->popErrorList();
    UT_ErrorMgr::stop();
    ASSERT_TRUE(read);
    EXPECT_EQ(errors.getNumErrors(), 0);
    pump();

    EXPECT_EQ(stop->getIcon(D::NORMAL), picture("si_theme_stop.tiff"));
    EXPECT_EQ(stop->getIcon(D::SELECTED), picture("VCRStopSel.tiff"));
    EXPECT_EQ(iris->getIcon(D::NORMAL), picture("si_theme_iris.tiff"));
    EXPECT_EQ(iris->getIcon(D::SELECTED), picture("si_theme_iris.tiff"));
    EXPECT_EQ(file(icon("Wipe/None"), D::NORMAL), "WipeNone.tiff");
    EXPECT_EQ(icons->getNumIcons(), 224);
}

// setIcon makes the missing groups with one value per given state, adds
// and removes the transparent colour, and removes states given as "NULL"
// or empty; the reload follows the group's change.
TEST_F(SIIcons, SetIconWritesTheTree)
{
    icons->setIcon("SI Test/Probe", "probe.tiff", nullptr, nullptr, nullptr, nullptr, nullptr,
                   theMagenta);
    PREF_Group *category = group("SI Test");
    PREF_Group *probe = group("SI Test/Probe");
    ASSERT_NE(category, nullptr);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(category->getTemplate().getLabel(), nullptr);
    EXPECT_EQ(category->getTemplate().getFlags(), 6);
    ASSERT_EQ(probe->getNumChildren(), 1);
    const PREF_Value *normal = probe->findValue("Normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_STREQ(normal->getTemplate().getLabel(), "Icon String");
    EXPECT_EQ(normal->getTemplate().getType(), PREF_Template::STRING);
    EXPECT_EQ(normal->getTemplate().getFlags(), 8);
    EXPECT_EQ(probe->findValue("TransparentColor"), nullptr);
    // The change is posted: the set appears with the next turn.
    EXPECT_FALSE(has("SI Test/Probe"));
    pump();
    ASSERT_TRUE(has("SI Test/Probe"));
    EXPECT_FALSE(has("SI Test"));
    D *d = icon("SI Test/Probe");
    EXPECT_EQ(file(d, D::NORMAL), "probe.tiff");
    EXPECT_EQ(d->getTransparentColor(), theMagenta);

    // Another colour adds "TransparentColor"; magenta takes it away again,
    // even when nothing else changes.
    icons->setIcon("SI Test/Probe", "probe.tiff", nullptr, nullptr, nullptr, nullptr, nullptr,
                   theBlack);
    const PREF_Value *color = probe->findValue("TransparentColor");
    ASSERT_NE(color, nullptr);
    EXPECT_STREQ(color->getTemplate().getLabel(), "Transparent Color");
    EXPECT_EQ(color->getTemplate().getType(), PREF_Template::COLOR);
    pump();
    EXPECT_EQ(icon("SI Test/Probe"), d);
    EXPECT_EQ(d->getTransparentColor(), theBlack);
    icons->setIcon("SI Test/Probe", "probe.tiff", nullptr, nullptr, nullptr, nullptr, nullptr,
                   theMagenta);
    EXPECT_EQ(probe->findValue("TransparentColor"), nullptr);
    pump();
    EXPECT_EQ(d->getTransparentColor(), theMagenta);

    // "NULL" and "" remove; the others are set in place or added.
    icons->setIcon("SI Test/Probe", "NULL", "", nullptr, "probe_on.tiff", nullptr, nullptr,
                   theMagenta);
    EXPECT_EQ(probe->findValue("Normal"), nullptr);
    ASSERT_NE(probe->findValue("Selected"), nullptr);
    EXPECT_EQ(probe->getNumChildren(), 1);
    pump();
    EXPECT_EQ(file(d, D::NORMAL), "");
    EXPECT_EQ(file(d, D::SELECTED), "probe_on.tiff");
}

// A plug-in that defines sets while it loads: they are there as soon as the
// loader returns, the one with its own colour carrying it.
TEST_F(SIIcons, DefineIconFromALoadedPlugin)
{
    ASSERT_TRUE(UT_ErrorMgr::start());
    ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::EXPRESSION, PI_PluginMgr::FileList()));
    PI_PluginMgr::FileList files;
    files.emplace_back(VONK_BINARY_DIR "/tests/SI/plugins/icons.so");
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    testing::internal::CaptureStdout();
    PI_PluginMgr::get()->initialize(files);
    std::string printed = testing::internal::GetCapturedStdout();
    UT_ErrorMgr::get()->popErrorList();
    PI_PluginMgr::stop();
    UT_ErrorMgr::stop();
    EXPECT_EQ(printed, "");

    ASSERT_TRUE(has("SI Plug/Icon")) << printed;
    D *d = icon("SI Plug/Icon");
    EXPECT_EQ(file(d, D::NORMAL), "plug.tiff");
    EXPECT_EQ(file(d, D::SELECTED), "plug_on.tiff");
    EXPECT_EQ(d->getTransparentColor(), theMagenta);
    EXPECT_EQ(group("SI Plug/Icon")->findValue("TransparentColor"), nullptr);
    ASSERT_TRUE(has("SI Plug/Keyed"));
    EXPECT_EQ(icon("SI Plug/Keyed")->getTransparentColor(), theBlack);
    EXPECT_NE(group("SI Plug/Keyed")->findValue("TransparentColor"), nullptr);
}

// The host function plug-ins call: the set is there as soon as the call
// returns; after the catalogue's stop the call does nothing.
TEST_F(SIIcons, DefineIconHostFunction)
{
    fpiDefineIcon("SI Plug/Icon", "plug.tiff", "", "", "plug_on.tiff", "", "", 0, 0, 0);
    ASSERT_TRUE(has("SI Plug/Icon"));
    D *d = icon("SI Plug/Icon");
    EXPECT_EQ(file(d, D::NORMAL), "plug.tiff");
    EXPECT_EQ(file(d, D::SELECTED), "plug_on.tiff");
    EXPECT_EQ(d->getTransparentColor(), theBlack);
    PREF_Group *plug = group("SI Plug/Icon");
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->getNumChildren(), 3);
    EXPECT_NE(plug->findValue("TransparentColor"), nullptr);

    fpiDefineIcon("SI Plug/Icon", "plug.tiff", "", "", "", "", "", 255, 0, 255);
    EXPECT_EQ(d->getTransparentColor(), theMagenta);
    EXPECT_EQ(file(d, D::SELECTED), "");
    EXPECT_EQ(plug->getNumChildren(), 1);

    const int before = icons->getNumIcons();
    fpiDefineIcon("", "x.tiff", "", "", "", "", "", 0, 0, 0);
    EXPECT_EQ(icons->getNumIcons(), before);

    SI_Icons::stop();
    fpiDefineIcon("SI Plug/Late", "late.tiff", "", "", "", "", "", 0, 0, 0);
    ASSERT_TRUE(SI_Icons::start());
    icons = SI_Icons::get();
    EXPECT_FALSE(has("SI Plug/Late"));
    EXPECT_FALSE(has("SI Plug/Icon"));
    EXPECT_EQ(icons->getNumIcons(), 224);
}

// The built-in pictures are keyed magenta: a set with another transparent
// colour misses them (and, with no such file on the theme path, has no
// picture); back to magenta it finds them again.
TEST_F(SIIcons, OtherTransparentColourMissesTheBuiltInPicture)
{
    std::unique_ptr<LO_Icon> look(icons->createIconLook("VCR/Stop", 0, 0x07));
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->getIcon(D::NORMAL), picture("VCRStop.tiff"));

    SI_Icons::defineIcon("VCR/Stop", "VCRStop.tiff", nullptr, nullptr, "VCRStopSel.tiff",
                         nullptr, nullptr, theBlack);
    pump();
    EXPECT_EQ(look->getIcon(D::NORMAL), nullptr);
    EXPECT_EQ(look->getIcon(D::SELECTED), nullptr);
    EXPECT_EQ(look->chooseIcon(), nullptr);

    SI_Icons::defineIcon("VCR/Stop", "VCRStop.tiff", nullptr, nullptr, "VCRStopSel.tiff",
                         nullptr, nullptr, theMagenta);
    pump();
    EXPECT_EQ(look->getIcon(D::NORMAL), picture("VCRStop.tiff"));
    EXPECT_EQ(look->getIcon(D::SELECTED), picture("VCRStopSel.tiff"));
}

// Values directly in the root are no sets; calls without a name, with a
// value in the way or without the root group change nothing; file names
// that would lead out of the icon folder give no picture.
TEST_F(SIIcons, CallsThatChangeNothing)
{
    PREF_Group *root = iconRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->addItem(PREF_Template("Stray", "", PREF_Template::STRING,
                                            PRM_DeclDefault(UT_Value("VCRStop.tiff")),
                                            PRM_DeclRange(), 8)));
    pump();
    EXPECT_FALSE(has("Stray"));
    EXPECT_EQ(icons->getNumIcons(), 224);

    const int children = root->getNumChildren();
    icons->setIcon(nullptr, "a.tiff", nullptr, nullptr, nullptr, nullptr, nullptr, theBlack);
    icons->setIcon("", "a.tiff", nullptr, nullptr, nullptr, nullptr, nullptr, theBlack);
    testing::internal::CaptureStdout();
    icons->setIcon("VCR/Stop/Normal", "a.tiff", nullptr, nullptr, nullptr, nullptr, nullptr,
                   theBlack);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Trying to create a pref group on a pre-existing value (Normal)\n"
                       "Errors auto creating groups\n");
    pump();
    EXPECT_EQ(root->getNumChildren(), children);
    EXPECT_EQ(file(icon("VCR/Stop"), D::NORMAL), "VCRStop.tiff");
    EXPECT_FALSE(has("VCR/Stop/Normal"));

    icons->setIcon("SI Test/Outside", "Nodes/../VCRStop.tiff", nullptr, nullptr,
                   "/tmp/VCRStopSel.tiff", nullptr, nullptr, theMagenta);
    pump();
    std::unique_ptr<LO_Icon> look(icons->createIconLook("SI Test/Outside", 0, 0x07));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->getIcon(D::NORMAL), nullptr);
    EXPECT_EQ(look->getIcon(D::SELECTED), nullptr);
    look.reset();

    // Without the root group: nothing is made, nothing reloads.
    PREF_Group *themes = PREF_Manager::get()->findGroup(SI_DefaultIcons::getParentPath());
    ASSERT_TRUE(themes->removeItem(SI_DefaultIcons::getRootName()));
    icons->setIcon("SI Test/Late", "late.tiff", nullptr, nullptr, nullptr, nullptr, nullptr,
                   theBlack);
    icons->prefChanged();
    pump();
    EXPECT_EQ(iconRoot(), nullptr);
    EXPECT_FALSE(has("SI Test/Late"));
    EXPECT_EQ(icons->getNumIcons(), 225);
}

// With the application's built-in pictures registered, every state of
// every default set has its picture without a single file on disk.
TEST_F(SIBuiltIn, EveryDefaultStateHasItsPicture)
{
    testing::internal::CaptureStdout();
    bool registered = ICON_DefaultIconMgr::start() && ICON_NodeIconMgr::start();
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(registered);
    EXPECT_EQ(printed, "");

    SI_Icons *icons = SI_Icons::get();
    int states = 0, sets = 0;
    // The set names from the rows: the enclosing groups' names joined.
    std::vector<std::string> path;
    for (int i = 0; i < SI_DefaultIcons::getNumRows(); ++i)
    {
        const SI_DefaultIcons::Row &row = SI_DefaultIcons::getRows()[i];
        path.resize(size_t(row.depth));
        path.push_back(row.name);
        if (!row.normal)
            continue;
        std::string name;
        for (const std::string &part : path)
            name += (name.empty() ? "" : "/") + part;
        SCOPED_TRACE(name);
        ++sets;
        std::unique_ptr<LO_Icon> look(icons->createIconLook(name.c_str(), 0, 0x07));
        ASSERT_NE(look, nullptr);
        const std::pair<int, const char *> files[] = {
            {D::DISABLED, row.disabled}, {D::NORMAL, row.normal}, {D::SELECTED, row.selected}};
        for (const auto &file : files)
        {
            if (!file.second)
            {
                EXPECT_EQ(look->getIcon(file.first), nullptr);
                continue;
            }
            ++states;
            EXPECT_NE(look->getIcon(file.first), nullptr) << file.second;
            EXPECT_EQ(look->getIcon(file.first), picture(file.second));
        }
    }
    EXPECT_EQ(sets, 224);
    EXPECT_EQ(states, 251);
    ICON_NodeIconMgr::stop();
    ICON_DefaultIconMgr::stop();
}
