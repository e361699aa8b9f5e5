// The test look-up-table plug-in lut_test, loaded by the plug-in manager
// and used by the viewer's display conversion: its two ratings, the page of
// its parameters (a string among them, which no page shows), and its
// node-only request refused by the display converter's context with that
// context's own text.

#include "DC_Converter.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IS_ImgConverterPlugin.h"
#include "IS_ImgGenerator.h"
#include "IV_ConverterTypeMenu.h"
#include "IV_ImgGenerator.h"
#include "IV_State.h"
#include "IV_ToolConverter.h"
#include "MSG_Queue.h"
#include "PI_LUT.h"
#include "PI_PluginMgr.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include "IV_TestSupport.h"

#include <memory>
#include <string>

namespace {

class IVLutPlugin : public IV_StateFixture
{
protected:
    void SetUp() override
    {
        IV_StateFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UI_Event::registerType());
        ASSERT_TRUE(SI_Looks::start());
        ASSERT_TRUE(IV_loadPlugins({VONK_LUT_TEST_PLUGIN}));
        ASSERT_TRUE(IV_ToolConverter::start());
    }
    void TearDown() override
    {
        EXPECT_TRUE(settle());
        tool.reset();
        IV_ToolConverter::stop();
        state.reset();
        pump();
        SI_Looks::stop();
        UI_Event::unregisterType();
        IV_StateFixture::TearDown();
    }
    void addSource(int depth)
    {
        IM_ImgDesc desc(IM_Region(5, 3), depth, 1);
        auto *generator = new IV_ImgGenerator(state.get(), 0);
        generator->setSource(new IS_FakeSource(desc, {0.5f}));
        state->setImageGenerator(generator, 0);
    }
    bool settle()
    {
        return waitUntil([&] {
            pump();
            if (!state)
                return true;
            for (int i = 0; i < state->getNumBuffers(); ++i)
                if (IS_ImgGenerator *g = state->getImageGenerator(i))
                    if (g->isBusy() || g->needsUpdate())
                        return false;
            return MSG_Queue::get()->getNumPending() == 0;
        });
    }

    std::unique_ptr<IV_ToolConverter> tool;
};

} // namespace

// Float images are rated 20, others 2.
TEST_F(IVLutPlugin, TheLoadedPluginHasTwoRatings)
{
    ASSERT_EQ(IV_ConverterTypeMenu::getNumConverterTypes(), 1);
    EXPECT_STREQ(IV_ConverterTypeMenu::getItemName(0), "ivlut");
    PI_LUT lut("ivlut");
    CPI_ImageDesc desc{};
    desc.width = 5;
    desc.height = 3;
    desc.channels = 1;
    desc.bitsPerChannel = 32;
    EXPECT_EQ(lut.rate(desc), 20);
    desc.bitsPerChannel = 8;
    EXPECT_EQ(lut.rate(desc), 2);
}

// The viewer converts a float image through the plug-in. Its page shows
// the integer, float, menu and file parameters and names the string as not
// available; each setup's request for the inputs is refused with the
// display converter's text, and the setup's own value reaches the page.
TEST_F(IVLutPlugin, ThePageShowsItsParametersAndTheSetupIsRefusedItsInputs)
{
    addSource(IM_BitDepth::FLOAT32);
    testing::internal::CaptureStdout();
    tool = std::make_unique<IV_ToolConverter>(IV_ToolConverter::getCreator(), state.get());
    pump();
    const bool settled = settle();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(settled);
    IS_ImgConverterPlugin *converter = state->getConverterPlugin(0);
    ASSERT_NE(converter, nullptr);
    EXPECT_STREQ(converter->getLutName(), "ivlut");
    EXPECT_NE(out.find("Sorry type for parameter 'note' is not available for LUT plugins"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("getNumInputs should not be called here!\n"), std::string::npos) << out;

    DC_Converter *page = tool->getPages().getPage(0, 0);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> keys;
    for (const auto &entry : page->parms())
        keys.push_back(entry.first);
    EXPECT_EQ(keys, std::vector<std::string>({"curve", "gain", "level", "table.file_id",
                                              "table.file_mgr"}));
    EXPECT_EQ(page->parms().at("curve").value->getInt(), 1);
    EXPECT_GE(page->parms().at("level").value->getInt(), 1) << "set by the setup";
    ASSERT_NE(state->getConvertedImage(0), nullptr);
}
