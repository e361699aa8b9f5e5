// Project settings over their preference group.

#include "PJ_Settings.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_TestSupport.h"

#include "UT_String.h"

#include <memory>

namespace {

// Holds a PJ_Settings beside the preference group it creates, so that a test can write through one
// and read through the other. The group pointer is not owned here and must not be used once
// settings is reset, because the group leaves the tree with it.
class PJSettings : public PREF_Fixture
{
protected:
    void SetUp() override
    {
        PREF_Fixture::SetUp();
        settings.reset(new PJ_Settings("project1"));
        group = PREF_Manager::get()->findGroup("project1/Settings");
        ASSERT_NE(group, nullptr);
        // Construction posted to no one; start from a clean queue.
        dispatch();
        // Made once the queue runs, so that it gets an address.
        listener.reset(new PREF_Listener);
        settings->addListener(listener->address());
    }
    void TearDown() override
    {
        // The settings go first: the check below expects their destruction to have removed the
        // group, and it needs the manager that the base TearDown stops.
        settings.reset();
        listener.reset();
        EXPECT_EQ(PREF_Manager::get()->findGroup("project1/Settings"), nullptr);
        PREF_Fixture::TearDown();
    }
    // The PJ notifications received since the last call.
    std::vector<std::string> received()
    {
        dispatch();
        std::vector<std::string> out;
        // A search limited to position 0 matches only at the start of the text. Messages with
        // another type word are skipped here and then dropped by the clear, so the next call
        // starts from nothing.
        for (const std::string &s : listener->myReceived)
            if (s.rfind("pj_notify", 0) == 0)
                out.push_back(s);
        listener->myReceived.clear();
        return out;
    }
    std::unique_ptr<PJ_Settings> settings;
    PREF_Group *group = nullptr;
    std::unique_ptr<PREF_Listener> listener;
};

} // namespace

TEST_F(PJSettings, Defaults)
{
    int w = 0, h = 0;
    settings->getDefaultFullSize(w, h);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 486);
    settings->getThumbnailSize(w, h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 45);
    ASSERT_EQ(settings->getNumScaleFactors(), 2u);
    EXPECT_STREQ(settings->getScaleFactorName(0), "Medium");
    EXPECT_FLOAT_EQ(settings->getScaleFactor(0), 0.5f);
    EXPECT_STREQ(settings->getScaleFactorName(1), "Low");
    // An index one past the end gives a null name and a factor of zero.
    EXPECT_EQ(settings->getScaleFactorName(2), nullptr);
    EXPECT_FLOAT_EQ(settings->getScaleFactor(2), 0.0f);
    ASSERT_EQ(settings->getNumThumbnailScaleFactors(), 2u);
    EXPECT_STREQ(settings->getThumbnailScaleFactorName(0), "Medium");
    EXPECT_FLOAT_EQ(settings->getThumbnailScaleFactor(0), 0.75f);
    EXPECT_STREQ(settings->getThumbnailScaleFactorName(1), "Small");
    EXPECT_EQ(settings->getPreviewSizeIndex(), 0u);
    EXPECT_FLOAT_EQ(settings->getPreviewScale(), 1.0f);
    EXPECT_STREQ(settings->getPreviewSizeName(), "Full");
    EXPECT_EQ(settings->getPreviewQuality(), 2);
    EXPECT_EQ(settings->getUserTime(), UT_UserTime());
    // Preview sizes are the scale factors shifted by one, with 0 kept for full size: Low is factor
    // 1 and therefore preview size 2. A null or unknown name also gives 0.
    EXPECT_EQ(settings->findPreviewSize("Low"), 2u);
    EXPECT_EQ(settings->findPreviewSize(nullptr), 0u);
    EXPECT_EQ(settings->findPreviewSize("None"), 0u);
}

TEST_F(PJSettings, UserScaleFactorsAndPreviewSize)
{
    PREF_Group *scales = group->findGroup("Scale Factors");
    ASSERT_NE(scales, nullptr);
    ASSERT_TRUE(scales->addItem(PREFfloatTemplate("Tiny", 0.1f)));
    ASSERT_TRUE(scales->addItem(PREFfloatTemplate("High", 0.75f)));
    // An unreadable item takes part in the sort without harm.
    ASSERT_TRUE(scales->addItem(PREFstringTemplate("Odd", "x")));
    ASSERT_TRUE(group->setString("Default Preview Size", "Low"));
    // The order runs from the largest factor to the smallest: 0.75, 0.5, 0.25, 0.1. The string
    // item Odd is still counted, which makes five, and it comes after the four numbers.
    const char *order[] = {"High", "Medium", "Low", "Tiny"};
    ASSERT_EQ(settings->getNumScaleFactors(), 5u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_STREQ(settings->getScaleFactorName(i), order[i]);
    // The tree itself is sorted too.
    auto it = scales->childBegin();
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_STREQ((*(it + i))->getName(), order[i]);
    // Low is now factor 2, so its preview size is 2 + 1 = 3.
    EXPECT_EQ(settings->getPreviewSizeIndex(), 3u);
    EXPECT_FLOAT_EQ(settings->getPreviewScale(), 0.25f);

    // Removing the named factor gives full size at the next read.
    ASSERT_TRUE(scales->removeItem("Low"));
    // The group still names Low as the default size, but no factor has that name any more, so the
    // lookup falls back to 0.
    settings->prefChanged();
    EXPECT_EQ(settings->getPreviewSizeIndex(), 0u);

    testing::internal::CaptureStdout();
    // Four factors remain, so 4 is the highest size accepted. 5 is refused and leaves the index at
    // 4, though the notice is printed for that call as well.
    EXPECT_TRUE(settings->setPreviewSize(settings->getNumScaleFactors()));
    EXPECT_FALSE(settings->setPreviewSize(settings->getNumScaleFactors() + 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Use PREF_Group to set value\nUse PREF_Group to set value\n");
    EXPECT_EQ(settings->getPreviewSizeIndex(), settings->getNumScaleFactors());
    // Drops what the changes so far have sent, so that the comparison below sees only the setter
    // calls that follow.
    received();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(settings->setPreviewSize("High"));
    // The first call takes the quality from 2 to 0; the second finds 0 already set and sends
    // nothing.
    settings->setPreviewQuality(0);
    settings->setPreviewQuality(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(received(), (std::vector<std::string>{"pj_notify preview_size_changed",
                                                    "pj_notify preview_quality_changed"}));
    // The group keeps its value: the next read brings it back.
    settings->prefChanged();
    EXPECT_EQ(settings->getPreviewQuality(), 2);
}

TEST_F(PJSettings, WritingSettersNotify)
{
    // These are the default sizes, so nothing changes and nothing is sent.
    settings->setDefaultFullSize(720, 486);
    EXPECT_TRUE(received().empty());
    // Width and height both change, yet a single notification is expected. Unlike the preview
    // setters, this one writes to the group, as the height read back from it shows.
    settings->setDefaultFullSize(1920, 1080);
    EXPECT_EQ(received(), std::vector<std::string>{"pj_notify default_fullsize_changed"});
    int v = 0;
    ASSERT_TRUE(group->getInt("Default Full Size Y", v));
    EXPECT_EQ(v, 1080);
    settings->setThumbnailSize(80, 60);
    EXPECT_EQ(received(), std::vector<std::string>{"pj_notify large_thumbnailsize_changed"});

    // Rates within 0.00001 are no change; 25 is one.
    group->setFloat("Frames Per Second", 24.000005f);
    EXPECT_TRUE(received().empty());
    ASSERT_TRUE(group->setFloat("Frames Per Second", 25.0f));
    EXPECT_EQ(received(), std::vector<std::string>{"pj_notify usertime_changed"});

    UT_UserTime tc;
    std::string text = "timecode fps 30 fpf 20";
    std::vector<char *> words;
    // The splitter takes a writable character pointer, hence the address of the first character
    // instead of c_str().
    UTsplitWords(&text[0], words);
    ASSERT_TRUE(tc.fromStrings(words));
    settings->setUserTime(tc);
    // One setUserTime call gives four notifications, where each size setter above gave one.
    EXPECT_EQ(received(), std::vector<std::string>(4, "pj_notify usertime_changed"));
    EXPECT_EQ(settings->getUserTime(), tc);
    UT_CharString style;
    ASSERT_TRUE(group->getString("Time Display", style));
    EXPECT_STREQ(style.buffer(), "timecode");

    struct Case
    {
        const char *quality;
        int code;
    };
    for (const Case &c : {Case{"low", 0}, Case{"High", 2}, Case{"medium", 1}})
    {
        // Low comes first because 2 is already the default quality: starting with High would pass
        // even if the new text were never read.
        ASSERT_TRUE(group->setString("Default Preview Quality", c.quality));
        EXPECT_EQ(settings->getPreviewQuality(), c.code) << c.quality;
    }
    // The group accepts an unknown style name, and reading it gives FRAMES. The style was timecode
    // just before, so this is a fallback and not a value left over.
    ASSERT_TRUE(group->setString("Time Display", "weeks"));
    EXPECT_EQ(settings->getUserTime().getStyle(), UT_UserTime::FRAMES);
}
