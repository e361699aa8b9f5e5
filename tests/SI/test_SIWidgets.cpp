#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The standard container, labels and separators on a window of the test
// server: which look a container takes and whether it shows what is behind
// it, what the pointer finds over empty space, which containers have a
// window of their own; labels that follow their value, width groups, and
// that a label is never under the pointer.

#include "LO_Look.h"
#include "LO_Text.h"
#include "MSG_Queue.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "RE_Window.h"
#include "SI_AlignedLabel.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_Separator.h"
#include "SI_TestSupport.h"
#include "UI_Container.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

#include <memory>
#include <string>

namespace {

// A feel of a set size that fills itself.
class Block : public UI_Feel
{
public:
    Block(int w, int h) : UI_Feel(new SI_FillLook(UT_Color(UT_Color::RGB, 0, 1, 0)), w, h) {}
};

// Counts the value changes it hears, by reason.
class Listener : public UI_Feel
{
public:
    Listener() : UI_Feel(nullptr, 1, 1) {}
    void valueChanged(int reason) override
    {
        if (reason == UI_VALUE_CHANGED)
            ++changes;
    }
    int changes = 0;
};

class SIWidgets : public SI_WidgetFixture
{
protected:
    static void dispatch()
    {
        if (MSG_Queue *queue = MSG_Queue::get())
            queue->dispatch(0);
    }
    static UI_Feel *hit(UI_Feel &feel, int x, int y)
    {
        RE_Event event(MSG_Address(), RE_Event::MOTION, nullptr, 0, x, y);
        int detail = 0;
        return feel.findFeel(event, detail);
    }
};

} // namespace

TEST_F(SIWidgets, ContainerLooks)
{
    SI_Looks *looks = SI_Looks::get();
    struct Case
    {
        bool flat;
        int kind;
        LO_Look *look;
        bool transparent;
    } cases[] = {
        { true, 0, nullptr, true },
        { true, 1, looks->getLook(1), false },
        { false, 0, looks->getLook(SI_Looks::CONTAINER), false },
        { false, 1, looks->getLook(1), false },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flat << " " << c.kind);
        SI_Container box(c.flat, c.kind, nullptr);
        EXPECT_EQ(box.getLook(), c.look);
        EXPECT_EQ(box.isTransparent(), c.transparent);
        EXPECT_EQ(box.isFlat(), c.flat);
        EXPECT_TRUE(box.isNaturalWidth() && box.isNaturalHeight());
    }
    // The shared look stays with the catalogue.
    EXPECT_TRUE(looks->getLook(1)->hasKindFlag(LO_Look::KIND_SHARED));
}

// Three containers in a window, each 40 x 30 with a 10 x 10 child at its
// top left: a flat one without a look, a flat one with the panel look and
// a framed one. Only the framed one has a window of its own and answers
// for its empty space; the flat one without a look shows the window's
// colour, the one with a look its own.
TEST_F(SIWidgets, FlatAndFramedContainersOnAWindow)
{
    const UT_Color blue(UT_Color::RGB, 0, 0, 1);
    UI_Container top(new UI_LayoutHorizontal(2, 0, 0, 0, false), new SI_FillLook(blue), 120, 30);
    auto *topWindow = new TEST_TopWindow(top.getAddress(), 0, 0, 120, 30);
    top.setWindow(topWindow);
    SI_Container *boxes[] = { new SI_Container(true, 0, nullptr),
                              new SI_Container(true, 1, nullptr),
                              new SI_Container(false, 0, nullptr) };
    for (SI_Container *box : boxes)
    {
        box->setSize(40, 30);
        box->setNatural(false, false);
        auto *child = new Block(10, 10);
        child->setGeometry(0, 0, 10, 10);
        box->addChild(child);
        top.addChild(box);
    }
    top.layout();
    top.setOpen(true);
    pump();
    EXPECT_EQ(boxes[0]->getOwnWindow(), nullptr);
    EXPECT_EQ(boxes[1]->getOwnWindow(), nullptr);
    ASSERT_NE(boxes[2]->getOwnWindow(), nullptr);
    EXPECT_NE(boxes[2]->getOwnWindow()->getXWindow(), 0u);

    // Over empty space (25, 20), then over the child (5, 5).
    EXPECT_EQ(hit(*boxes[0], 25, 20), nullptr);
    EXPECT_EQ(hit(*boxes[1], 25, 20), nullptr);
    EXPECT_EQ(hit(*boxes[2], 25, 20), boxes[2]);
    for (SI_Container *box : boxes)
        EXPECT_EQ(hit(*box, 5, 5), box->getChild(0));
    // Through the window's own hit test the flat container leaves the
    // empty space to the window's root.
    EXPECT_EQ(hit(top, 25, 20), &top);
    EXPECT_EQ(hit(top, 85, 20), boxes[2]);

    top.refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
    pump();
    std::vector<unsigned long> px = readBack(dpy(), topWindow->getBackPixmap(), 120, 30);
    ASSERT_EQ(px.size(), size_t(120 * 30));
    const unsigned long bluePixel = pixelOf(blue);
    const unsigned long green = pixelOf(UT_Color(UT_Color::RGB, 0, 1, 0));
    EXPECT_EQ(px[size_t(20 * 120 + 25)], bluePixel);
    EXPECT_EQ(px[size_t(5 * 120 + 5)], green);
    EXPECT_NE(px[size_t(20 * 120 + 65)], bluePixel);
    EXPECT_EQ(px[size_t(5 * 120 + 45)], green);
}

TEST_F(SIWidgets, LabelsFollowTheirValueAndAreNeverHit)
{
    UI_Value value("first");
    SI_Label label(&value, SI_Looks::LABEL);
    ASSERT_NE(label.getText(), nullptr);
    EXPECT_STREQ(label.getText(), "first");
    EXPECT_TRUE(label.isValueSensitive());
    value.setString("second");
    value.changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_STREQ(label.getText(), "second");

    SI_Label none(static_cast<UI_Value *>(nullptr), SI_Looks::LABEL);
    EXPECT_STREQ(none.getText(), "");
    SI_Label text("Caption", SI_Looks::LABEL, 2, 0, 0, 3, 4);
    auto *look = dynamic_cast<LO_Text *>(text.getLook());
    ASSERT_NE(look, nullptr);
    int mx = 0, my = 0;
    look->getMargins(mx, my);
    EXPECT_EQ(mx, 3);
    EXPECT_EQ(my, 4);
    text.setText("Other");
    EXPECT_STREQ(text.getText(), "Other");
    // A kind without a text look: no look, no text.
    SI_Label bare("Caption", SI_Looks::NONE);
    EXPECT_EQ(bare.getLook(), nullptr);
    bare.setText("x");
    EXPECT_EQ(bare.getText(), nullptr);

    // In a framed container the point over the label is the container's.
    SI_Container box(false, 0, new UI_LayoutHorizontal(2, 0, 0, 0, false));
    auto *inside = new SI_Label("Caption", SI_Looks::LABEL);
    auto *aligned = new SI_AlignedLabel("Other", nullptr, SI_Looks::LABEL);
    box.addChild(inside);
    box.addChild(aligned);
    box.layout();
    box.setOpen(true);
    ASSERT_GT(inside->getRequestedWidth(), 2);
    EXPECT_EQ(hit(box, 1, 1), &box);
    EXPECT_EQ(hit(box, inside->getRequestedWidth() + 1, 1), &box);
    EXPECT_EQ(hit(*inside, 1, 1), nullptr);
}

// Three captions of one width group line up at the widest; a label at the
// group's width still sets it and tells the group's listeners.
TEST_F(SIWidgets, AlignedLabelsShareTheWidestWidth)
{
    UI_Value group(0);
    Listener listener;
    listener.setValue(&group);
    SI_Container column(true, 0, new UI_LayoutVertical(2, 0, 0, 0, false));
    const char *texts[] = { "Size", "A much longer caption", "Colour" };
    SI_AlignedLabel *labels[3];
    int widths[3];
    for (int i = 0; i < 3; ++i)
    {
        labels[i] = new SI_AlignedLabel(texts[i], &group, SI_Looks::LABEL);
        int h;
        labels[i]->getLook()->getNaturalSize(widths[i], h);
        column.addChild(labels[i]);
    }
    ASSERT_GT(widths[1], widths[0]);
    ASSERT_GT(widths[1], widths[2]);
    EXPECT_EQ(group.getInt(), widths[1]);
    dispatch();
    EXPECT_EQ(listener.changes, 2);     // raised by the first two only
    column.layout();
    for (SI_AlignedLabel *label : labels)
        EXPECT_EQ(label->getRequestedWidth(), widths[1]);

    // The layout asked the widest one, which notified.
    dispatch();
    listener.changes = 0;
    int w = 0, h = 0;
    labels[1]->getNaturalSize(w, h);
    dispatch();
    EXPECT_EQ(w, widths[1]);
    EXPECT_EQ(listener.changes, 1);
    // A narrower member only takes the width.
    labels[0]->getNaturalSize(w, h);
    dispatch();
    EXPECT_EQ(w, widths[1]);
    EXPECT_EQ(listener.changes, 1);

    // A longer text raises the group.
    labels[0]->setText("An even much longer caption");
    EXPECT_GT(group.getInt(), widths[1]);
}

TEST_F(SIWidgets, Separators)
{
    SI_Looks *looks = SI_Looks::get();
    SI_Separator across(false), down(true);
    EXPECT_EQ(across.getLook(), looks->getLook(SI_Looks::SEPARATOR_H));
    EXPECT_EQ(down.getLook(), looks->getLook(SI_Looks::SEPARATOR_V));
    EXPECT_TRUE(across.isStretchHorizontal());
    EXPECT_FALSE(across.isStretchVertical());
    EXPECT_TRUE(down.isStretchVertical());
    EXPECT_FALSE(down.isStretchHorizontal());
    int lw = 0, lh = 0, w = 0, h = 0;
    looks->getLook(SI_Looks::SEPARATOR_V)->getNaturalSize(lw, lh);
    down.getNaturalSize(w, h);
    EXPECT_EQ(w, lw);
    EXPECT_EQ(h, lh);
}

// A new text shows only when the label's area is next drawn.
TEST_F(SIWidgets, SetTextWaitsForTheNextRedraw)
{
    UI_Container top(nullptr, new SI_FillLook(UT_Color(UT_Color::RGB, 1, 1, 1)), 120, 30);
    auto *topWindow = new TEST_TopWindow(top.getAddress(), 0, 0, 120, 30);
    top.setWindow(topWindow);
    auto *label = new SI_Label("i", SI_Looks::LABEL, 0, 120, 30);
    label->setGeometry(0, 0, 120, 30);
    top.addChild(label);
    top.layout();
    top.setOpen(true);
    top.refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
    pump();
    auto shown = [&] { return readBack(dpy(), topWindow->getBackPixmap(), 120, 30); };
    const std::vector<unsigned long> first = shown();
    label->setText("WWWWWWWW");
    pump();
    EXPECT_EQ(shown(), first);
    label->refresh(UI_REFRESH_NOW);
    pump();
    EXPECT_NE(shown(), first);
}
