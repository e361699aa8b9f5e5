// The viewer's dynamic menus as models: channel items and the channel a
// choice gives, the zoom table with its other zoom, the size menu's items
// and the scale of "Fit", the pixel-ratio and region-of-interest modes,
// the colour types and the converter type names.

#include "IV_ChannelMenu.h"
#include "IV_ColorTypeMenu.h"
#include "IV_ConverterTypeMenu.h"
#include "IV_PixelRatioMenu.h"
#include "IV_ROIMenu.h"
#include "IV_SizeMenu.h"
#include "IV_ZoomMenu.h"
#include "UT_Color.h"

#include "IV_TestSupport.h"

#include <string>
#include <vector>

namespace {

// Reads the labels by index from 0 up to the item count, which is taken once before the loop. A
// null label becomes "<null>", because building a std::string from a null pointer is undefined; a
// missing label then shows up as a mismatch in the comparison.
std::vector<std::string>
labels(SI_DynMenuList &menu)
{
    std::vector<std::string> out;
    for (int i = 0, n = menu.getNumItems(); i < n; ++i)
    {
        const char *label = menu.getItemLabel(i);
        out.push_back(label ? label : "<null>");
    }
    return out;
}

// Only the size menu test runs on this fixture. The others are plain TESTs under IVMenusModel,
// since GoogleTest does not let TEST and TEST_F share one suite name.
class IVMenus : public IV_Fixture
{
};

} // namespace

TEST(IVMenusModel, ChannelItemsAndTheChannelAChoiceGives)
{
    IV_ChannelMenu menu;
    // With no channel count set, one placeholder item stands in for the list.
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"<No Image>"}));
    menu.setNumChannels(3);
    EXPECT_EQ(labels(menu),
              (std::vector<std::string>{"RGB", "Luminance", "Red", "Green", "Blue"}));
    // Three channels give items 0 to 4, so 5 is the first index past the end and has no label.
    EXPECT_EQ(menu.getItemLabel(5), nullptr);
    menu.setNumChannels(6);
    EXPECT_STREQ(menu.getItemLabel(5), "Alpha");
    // Two items precede the channels, so item 6 is channel 4, and its label counts from one:
    // "Channel 5".
    EXPECT_STREQ(menu.getItemLabel(6), "Channel 5");
    EXPECT_STREQ(menu.getItemLabel(7), "Channel 6");

    // A channel's item is its number plus 2, with -2 and -1 for the first two items. Channel 3 of
    // 3 is out of range and falls back to item 0.
    struct
    {
        int channel, count, item;
    } shows[] = {{2, 3, 4}, {3, 3, 0}, {-2, 3, 0}, {-1, 3, 1}, {0, 0, 0}, {0, 1, 2}};
    for (const auto &c : shows)
        EXPECT_EQ(IV_ChannelMenu::itemForChannel(c.channel, c.count), c.item)
            << c.channel << " of " << c.count;
    // The way back subtracts 2: item 4 gives channel 2. Item 5 of a three-channel image does not
    // exist and gives -2, the same as "RGB".
    struct
    {
        int item, count, channel;
    } gives[] = {{0, 3, -2}, {1, 3, -1}, {4, 3, 2}, {2, 3, 0}, {5, 3, -2}};
    for (const auto &c : gives)
        EXPECT_EQ(IV_ChannelMenu::channelForItem(c.item, c.count), c.channel)
            << c.item << " of " << c.count;
}

TEST(IVMenusModel, ZoomTableAndTheOtherZoom)
{
    IV_ZoomMenu menu;
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"16 X", "8 X", "4 X", "3 X", "2 X",
                                                      "Normal", "1/2", "1/3", "1/4", "1/8",
                                                      "1/16"}));
    // Reductions are held as negative denominators, so "1/2" is -2. Index 11 is past the eleven
    // entries and gives the normal zoom, 1.
    EXPECT_EQ(menu.getItemZoom(6), -2);
    EXPECT_EQ(menu.getItemZoom(11), 1);

    menu.showZoom(2);
    EXPECT_EQ(menu.getInt(), 4);
    // Zoom 2 is in the table, so there is no other zoom, which 0 stands for.
    EXPECT_EQ(menu.getOtherZoom(), 0);

    // Zooms missing from the table get an item of their own at index 0, pushing "16 X" to 1. The
    // count stays 12 on the second pass because "1/5" replaces "5 X".
    struct
    {
        int zoom;
        const char *label;
    } others[] = {{5, "5 X"}, {-5, "1/5"}};
    for (const auto &c : others)
    {
        menu.showZoom(c.zoom);
        EXPECT_EQ(menu.getNumItems(), 12);
        EXPECT_EQ(menu.getInt(), 0);
        EXPECT_STREQ(menu.getItemLabel(0), c.label);
        EXPECT_EQ(menu.getItemZoom(0), c.zoom);
        EXPECT_STREQ(menu.getItemLabel(1), "16 X");
    }
    // A table zoom is chosen past the other zoom's item.
    menu.showZoom(1);
    // "Normal" is entry 5 of the table. The "1/5" item left by the loop still stands in front,
    // hence 6.
    EXPECT_EQ(menu.getInt(), 6);
    EXPECT_STREQ(menu.getChosenLabel(), "Normal");
}

TEST_F(IVMenus, SizeItemsAndFit)
{
    IV_SizeMenu menu;
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"Full", "Low", "Medium", "Fit"}));
    EXPECT_FLOAT_EQ(menu.getItemScale(0), 1.0f);
    EXPECT_FLOAT_EQ(menu.getItemScale(1), 0.25f);
    EXPECT_FLOAT_EQ(menu.getItemScale(2), 0.5f);
    EXPECT_FLOAT_EQ(menu.getItemScale(3), 1.0f) << "no sizes yet";

    EXPECT_TRUE(menu.setViewerSize(1000, 500));
    // The setters return whether the size changed, so the same size again gives false.
    EXPECT_FALSE(menu.setViewerSize(1000, 500));
    EXPECT_TRUE(menu.setImageSize(2000, 2000));
    // The smaller of the two ratios wins: 1000/2000 is 0.5, 500/2000 is 0.25.
    EXPECT_FLOAT_EQ(menu.getItemScale(3), 0.25f);
    EXPECT_EQ(menu.findScale(0.5f), 2);
    // "Low" and "Fit" both have 0.25 at this point, and the lower index is returned.
    EXPECT_EQ(menu.findScale(0.25f), 1) << "the first item of the scale";
    EXPECT_EQ(menu.findScale(0.3f), -1);
    // A width of zero counts as a change, but no ratio can be formed from it, so "Fit" goes back
    // to 1.
    EXPECT_TRUE(menu.setImageSize(0, 2000));
    EXPECT_FLOAT_EQ(menu.getItemScale(3), 1.0f);
}

TEST(IVMenusModel, ModesColourTypesAndConverterTypes)
{
    IV_PixelRatioMenu ratio;
    EXPECT_EQ(labels(ratio), (std::vector<std::string>{"Off", "Cheap", "Accurate"}));
    ratio.setMode(2);
    // Mode 3 is outside 0 to 2 and is ignored, leaving 2 in place.
    ratio.setMode(3);
    EXPECT_EQ(ratio.getMode(), 2);
    // Setting the integer directly gets past the check in setMode, so getMode itself has to turn 7
    // into 0.
    ratio.setInt(7);
    EXPECT_EQ(ratio.getMode(), 0);

    IV_ROIMenu roi;
    EXPECT_EQ(labels(roi), (std::vector<std::string>{"Off", "Active", "Edit"}));
    // The edit flag counts only together with use: edit alone still gives "Off".
    struct
    {
        bool use, edit;
        int mode;
    } flags[] = {{false, false, 0}, {false, true, 0}, {true, false, 1}, {true, true, 2}};
    for (const auto &c : flags)
        EXPECT_EQ(IV_ROIMenu::modeFor(c.use, c.edit), c.mode);
    roi.setMode(2);
    roi.setMode(-1);
    EXPECT_EQ(roi.getMode(), 2);

    IV_ColorTypeMenu color;
    EXPECT_EQ(labels(color), (std::vector<std::string>{"RGB Native", "RGB Float", "RGB Log",
                                                       "HSL", "HSV", "HWB", "YIQ", "YUV"}));
    EXPECT_EQ(IV_ColorTypeMenu::getColorSpace(2), int(UT_Color::RGB));
    EXPECT_TRUE(IV_ColorTypeMenu::isNative(2));
    EXPECT_TRUE(IV_ColorTypeMenu::isLog(2));
    EXPECT_FALSE(IV_ColorTypeMenu::isNative(1));
    // Colour spaces are not numbered like the items: "YUV" is item 7 but space 5. Indices off
    // either end count as RGB or as not log.
    EXPECT_EQ(IV_ColorTypeMenu::getColorSpace(7), 5);
    EXPECT_EQ(IV_ColorTypeMenu::getColorSpace(8), int(UT_Color::RGB));
    EXPECT_FALSE(IV_ColorTypeMenu::isLog(-1));

    IV_ConverterTypeMenu converters;
    // The type list is static: names added through the class appear in the menu object made before
    // them.
    IV_ConverterTypeMenu::addConverterType("gamma");
    IV_ConverterTypeMenu::addConverterType("log");
    EXPECT_EQ(converters.getNumItems(), 2);
    EXPECT_STREQ(IV_ConverterTypeMenu::getItemName(1), "log");
    EXPECT_EQ(IV_ConverterTypeMenu::getItemName(2), nullptr);
    // The registered name alone gives no label; that needs a loaded plug-in, so getItemName and
    // getItemLabel differ here.
    EXPECT_EQ(converters.getItemLabel(0), nullptr) << "no plug-in of the name is loaded";
    // The static list outlives this test, so it is emptied to keep the two names out of later
    // ones.
    IV_ConverterTypeMenu::clearConverterTypes();
    EXPECT_EQ(converters.getNumItems(), 0);
}
