// The standard buttons over the themed look catalogue: default look kinds,
// text margins, width groups and the inset button's natural size.

#include "LO_AttributesList.h"
#include "LO_Text.h"
#include "MSG_Queue.h"
#include "SI_AlignedLabel.h"
#include "SI_Button.h"
#include "SI_IconButton.h"
#include "SI_InsetButton.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"
#include "UI_Event.h"
#include "UI_Value.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class SIButtons : public SI_Fixture
{
protected:
    void SetUp() override
    {
        SI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        registerPicture("VCRStop.tiff", 16, 16, 255, 0, 0);
        ASSERT_TRUE(SI_Looks::start());
        looks = SI_Looks::get();
    }
    void TearDown() override
    {
        SI_Looks::stop();
        SI_Fixture::TearDown();
    }
    SI_Looks *looks = nullptr;
};

// Counts the notices of a width group.
class Counter : public UI_Object
{
public:
    void onChange(UI_Event *) { ++myCount; }
    int myCount = 0;
};

void
dispatch()
{
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->dispatch(0);
}

int
textWidth(LO_Look *look)
{
    int w = 0, h = 0;
    look->getNaturalSize(w, h);
    return w;
}

} // namespace

TEST_F(SIButtons, LookKindsAndMargins)
{
    const struct
    {
        int type;
        int kind;
        int expected;
    } rows[] = {{2, 0, SI_Looks::TOGGLE}, {0, 0, SI_Looks::BUTTON}, {4, 0, SI_Looks::BUTTON},
                {2, SI_Looks::MENU_ITEM, SI_Looks::MENU_ITEM}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.type);
        // Unlabelled: the kind's shared look, no margins to set.
        SI_Button bare(nullptr, row.type, row.kind, 1, 0, 0, 2, 1);
        ASSERT_NE(bare.getLook(), nullptr);
        if (SI_Looks::getKindInfo(row.expected).shared)
        {
            EXPECT_EQ(bare.getLook(), looks->getLook(row.expected));
        }
        EXPECT_EQ(bare.getLook()->getAttributes(),
                  LO_AttributesList::get()->getAttributes(
                      SI_Looks::getKindInfo(row.expected).attributeSet));
        EXPECT_EQ(dynamic_cast<LO_Text *>(bare.getLook()), nullptr);
        // Labelled: a text look of the kind, with the margins.
        SI_Button labelled("Apply", row.type, row.kind, 1, 0, 0, 2, 1);
        auto *text = dynamic_cast<LO_Text *>(labelled.getLook());
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->hasKindFlag(LO_Look::KIND_SHARED));
        EXPECT_STREQ(text->getText(), "Apply");
        int mx = 0, my = 0;
        text->getMargins(mx, my);
        EXPECT_EQ(mx, 2);
        EXPECT_EQ(my, 1);
        std::unique_ptr<LO_Look> same(looks->createTextLook(row.expected, "Apply", 1));
        EXPECT_EQ(text->getAttributes(), same->getAttributes());
        labelled.setText("Cancel");
        EXPECT_STREQ(text->getText(), "Cancel");
    }
    // An icon set the catalogue does not know gives no look.
    SI_IconButton unknown("No Such Set", nullptr, 0, SI_Looks::BUTTON, 0, 0, 2, 1);
    EXPECT_EQ(unknown.getLook(), nullptr);
    SI_IconButton known("VCR/Stop", nullptr, 0, SI_Looks::BUTTON, 0, 0, 2, 1);
    EXPECT_NE(known.getLook(), nullptr);
}

// Two labels in one group: the group ends at the longer label's width and
// both buttons report it; a button as wide as the group does not notify.
TEST_F(SIButtons, WidthGroups)
{
    UI_Value group(0);
    Counter heard;
    group.addInterest(&heard, static_cast<UI_EventMethod>(&Counter::onChange));
    SI_Button shorter("OK", &group, 0, 0, 1, 0, 0, 2, 1);
    SI_Button longer("A much longer label", &group, 0, 0, 1, 0, 0, 2, 1);
    const int longWidth = textWidth(longer.getLook());
    ASSERT_GT(longWidth, textWidth(shorter.getLook()));
    EXPECT_EQ(group.getInt(), longWidth);
    dispatch();
    EXPECT_EQ(heard.myCount, 2);

    int w = 0, h = 0;
    shorter.getNaturalSize(w, h);
    EXPECT_EQ(w, longWidth);
    longer.getNaturalSize(w, h);
    EXPECT_EQ(w, longWidth);
    dispatch();
    EXPECT_EQ(heard.myCount, 2);        // as wide as the group: no notice
    // An aligned label as wide as the group does tell the group.
    SI_AlignedLabel label("A much longer label", &group, SI_Looks::BUTTON, 1, 0, 0, 2, 1);
    dispatch();
    int before = heard.myCount;
    label.getNaturalSize(w, h);
    ASSERT_EQ(w, longWidth);
    dispatch();
    EXPECT_EQ(heard.myCount, before + 1);

    // A wider requested size raises the group, announced.
    SI_Button wide("OK", &group, 0, 0, 1, longWidth + 30, 0, 2, 1);
    wide.getNaturalSize(w, h);
    EXPECT_EQ(group.getInt(), longWidth + 30);
    dispatch();
    EXPECT_EQ(heard.myCount, before + 2);

    // A plain icon look does not seed the group.
    UI_Value icons(0);
    SI_IconButton icon("VCR/Stop", &icons, 0, SI_Looks::BUTTON, 0, 0, 2, 1);
    EXPECT_EQ(icons.getInt(), 0);
}

TEST_F(SIButtons, InsetButtonSizes)
{
    int left = 0, bottom = 0, right = 0, top = 0;
    {
        LO_Look frame(LO_AttributesList::get()->getAttributes(5), 0x07);
        frame.getBorders(left, bottom, right, top);
    }
    int w = 0, h = 0;
    // A label width of 85 with the icon left of it, whatever the label.
    for (const char *label : {"x", "A rather long label for an inset button"})
    {
        SCOPED_TRACE(label);
        SI_InsetButton b(label, "VCR/Stop", nullptr, 0, 85, 0, 0, 0, 0, 0, 2, 1);
        ASSERT_NE(b.getIconLook(), nullptr);
        int iconW = 0, iconH = 0;
        b.getIconLook()->getNaturalSize(iconW, iconH);
        EXPECT_GT(iconW, 0);
        b.getNaturalSize(w, h);
        EXPECT_EQ(w, left + right + iconW + 85);
    }
    // Stacked: the wider of the two, the heights added.
    SI_InsetButton stacked("Stop", "VCR/Stop", nullptr, 1, 0, 0, 0, 0, 0, 0, 2, 1);
    int iconW = 0, iconH = 0, labelW = 0, labelH = 0;
    stacked.getIconLook()->getNaturalSize(iconW, iconH);
    stacked.getLabelLook()->getNaturalSize(labelW, labelH);
    stacked.getNaturalSize(w, h);
    EXPECT_EQ(w, left + right + std::max(iconW, labelW));
    EXPECT_EQ(h, top + bottom + iconH + labelH);
    // Arrangement 5 leaves both out; an unknown set gives no icon.
    SI_InsetButton other("Stop", "VCR/Stop", nullptr, 5, 0, 0, 0, 0, 0, 0, 2, 1);
    other.getNaturalSize(w, h);
    EXPECT_EQ(w, left + right);
    EXPECT_EQ(h, top + bottom);
    SI_InsetButton noIcon("Stop", "No Such Set", nullptr, 0, 0, 0, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(noIcon.getIconLook(), nullptr);
    EXPECT_FALSE(noIcon.isIconSelected());
    stacked.setIconSelected(true);
    EXPECT_TRUE(stacked.isIconSelected());

    // Its own width group is seeded from the natural width.
    UI_Value group(0);
    SI_InsetButton grouped("Stop", "VCR/Stop", &group, 0, 85, 0, 0, 0, 0, 0, 2, 1);
    EXPECT_EQ(group.getInt(), left + right + iconW + 85);
}
