// A display converter's file parameter on an X server: its browse button
// opens the browser on the panel's file manager, and the file chosen there
// becomes the parameter's value and one change of the panel.

#include "DC_Converter.h"
#include "DC_ParmFilePath.h"
#include "PI_HostFunctions.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "SI_FileBrowser.h"
#include "UI_Action.h"
#include "UI_Value.h"

#include "DC_TestSupport.h"
#include "SI_FileBrowserTestSupport.h"

#include <memory>

namespace {

int
fileInitialize()
{
    // The name "table" given here is the first half of "table.file_id", the key under which the
    // test looks the parameter up.
    fpiAddFile("table", "Table", "", "", "");
    return 1;
}

void *
fileGetTable(void *, int, int, int, int)
{
    return nullptr;
}

class DCFileBrowser : public SI_FileBrowserFixture
{
protected:
    void SetUp() override
    {
        SI_FileBrowserFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the plug-in would be added on top of a fixture that is not ready.
        if (HasFatalFailure())
            return;
        static const CPI_LUTInfo info = {"dcfile", "File",  "Tests", "1.0",        nullptr,
                                         nullptr,  fileInitialize, nullptr, nullptr, nullptr,
                                         nullptr,  nullptr, fileGetTable, nullptr, nullptr};
        ASSERT_TRUE(PI_PluginMgr::get()->addLUT(new PI_PluginLUT(info)));
        counter = std::make_unique<DC_EventCounter>();
    }
    void TearDown() override
    {
        // Dropped ahead of the base teardown, the reverse of the order in which SetUp made them.
        counter.reset();
        SI_FileBrowserFixture::TearDown();
    }
    std::unique_ptr<DC_EventCounter> counter;
};

} // namespace

TEST_F(DCFileBrowser, TheBrowseButtonOpensTheBrowserAndTheChosenFileIsTheValue)
{
    touch("film.lut");
    DC_Converter panel("dcfile", 0);
    panel.addListener(counter->getAddress());
    auto *widget = dynamic_cast<DC_ParmFilePath *>(panel.findParmFeel("table.file_id"));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getBrowser(), nullptr) << "made on first use";

    UI_Value &browse = widget->getBrowseValue();
    browse.setInt(1);
    // The test plays the press itself: it sets the value, then sends the change, and lets things
    // settle before it asks for the browser.
    browse.changed(nullptr, UI_VALUE_CHANGED);
    settle();
    SI_FileBrowser *browser = widget->getBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isOpen());
    EXPECT_STREQ(browser->getTitle(), "Choose A LUT File..");
    EXPECT_STREQ(browser->getFileManagerName(), "filemanager");
    UI_Value *file = panel.parms().at("table.file_id").value;
    // The browser's result is the parameter's own value object, not a copy, so the chosen path can
    // be read from this pointer below.
    EXPECT_EQ(browser->getResultValue(), file);

    type(browser->getDirectoryValue(), dir().c_str());
    type(browser->getFileValue(), "film.lut");
    UI_Action yes(UI_Action::CONFIRM_YES);
    browser->handleMessage(&yes);
    settle();
    EXPECT_FALSE(browser->isOpen());
    EXPECT_EQ(std::string(file->getString()), path("film.lut"));
    // The listener was added before the button was pressed, so opening the browser, typing both
    // fields and confirming may together report one change only.
    EXPECT_EQ(counter->count(), 1);

    // Pressed again, the same browser opens.
    browse.setInt(1);
    browse.changed(nullptr, UI_VALUE_CHANGED);
    settle();
    EXPECT_EQ(widget->getBrowser(), browser);
    EXPECT_TRUE(browser->isOpen());
    browser->setOpen(false);
    settle();
}
