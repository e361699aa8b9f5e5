// The input state the feels share, as a context object: a fresh state is
// the current one for its scope, hides what the one before holds and gives
// it back untouched; a deleted feel leaves no field of it naming the feel.

#include "UI_Feel.h"
#include "UI_FeelState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks the input state through the static getters of UI_Feel and through UI_FeelState itself.
// The first test nests two Fresh objects and looks at the slots inside and after the inner block.
// The second walks a table of slots, filling each with a feel, deleting the feel and reading the
// slot again.
class PlainFeel : public UI_Feel
{
public:
    PlainFeel() : UI_Feel(nullptr, 10, 10) {}
};

} // namespace

TEST(UIFeelState, FreshStateIsCurrentForItsScope)
{
    UI_FeelState::Fresh outer;
    // Declared after outer, so both feels are destroyed while its state is still current.
    PlainFeel a, b;
    a.setFocus(true);
    b.setKeyboardLock(true);
    EXPECT_EQ(&UI_FeelState::get(), &outer.state());
    EXPECT_EQ(outer.state().getFocus(), &a);
    {
        UI_FeelState::Fresh inner;
        EXPECT_EQ(UI_Feel::getFocusFeel(), nullptr);
        EXPECT_EQ(UI_Feel::getKeyboardLockFeel(), nullptr);
        EXPECT_EQ(UI_Feel::getCurrentButton(), RE_Event::NONE);
        // The focus is set first so that setModal has one to take away; in a fresh state it would
        // be null anyway.
        b.setFocus(true);
        b.setModal(true);
        EXPECT_EQ(inner.state().getFocus(), nullptr) << "a modal feel takes the focus away";
        EXPECT_EQ(UI_Feel::getModalFeel(), &b);
    }
    EXPECT_EQ(&UI_FeelState::get(), &outer.state());
    EXPECT_EQ(UI_Feel::getFocusFeel(), &a);
    EXPECT_EQ(UI_Feel::getKeyboardLockFeel(), &b);
    EXPECT_EQ(UI_Feel::getModalFeel(), nullptr);
}

TEST(UIFeelState, DeletedFeelLeavesNoFieldNamingIt)
{
    // One slot per row: take puts the feel in, holder reads it back. Both look the state up when
    // called, so they act on the Fresh of the current pass.
    struct Case
    {
        const char *what;
        std::function<void(UI_Feel &)> take;
        std::function<UI_Feel *()> holder;
    };
    const Case cases[] = {
        {"focus", [](UI_Feel &f) { f.setFocus(true); }, [] { return UI_Feel::getFocusFeel(); }},
        {"keyboard lock", [](UI_Feel &f) { f.setKeyboardLock(true); },
         [] { return UI_Feel::getKeyboardLockFeel(); }},
        {"modal", [](UI_Feel &f) { f.setModal(true); }, [] { return UI_Feel::getModalFeel(); }},
        {"grab", [](UI_Feel &f) { f.setGrab(true); }, [] { return UI_Feel::getGrabFeel(); }},
        {"drop target", [](UI_Feel &f) { UI_FeelState::get().setDropTarget(&f); },
         [] { return UI_FeelState::get().getDropTarget(); }},
        {"armed help", [](UI_Feel &f) { UI_FeelState::get().setArmed(&f); },
         [] { return UI_FeelState::get().getArmed(); }},
        {"help window", [](UI_Feel &f) { UI_FeelState::get().setHelpWindow(&f); },
         [] { return UI_FeelState::get().getHelpWindow(); }},
    };
    for (const Case &c : cases)
    {
        UI_FeelState::Fresh fresh;
        auto feel = std::make_unique<PlainFeel>();
        c.take(*feel);
        // Without this check, a take that set nothing would still pass the null test below.
        ASSERT_EQ(c.holder(), feel.get()) << c.what;
        feel.reset();
        EXPECT_EQ(c.holder(), nullptr) << c.what;
    }
}
