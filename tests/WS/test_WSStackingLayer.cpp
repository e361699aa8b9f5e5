// A worksheet layer on a scroll area against a plain container holding the
// same items on a twin area: after pans at the scale of 1 and zoomed, and
// after items move, grow, come, go and change places in the order, the
// layer draws the items a full pass over the container draws, hits what
// the container hits, and every item's placement is the container's.

#include "RE_Event.h"
#include "RE_Rect.h"
#include "UI_Container.h"
#include "UI_ScrollInfinite.h"
#include "UI_ScrollValue.h"
#include "WS_StackingLayer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A scroll area with one holder of items, placed as at the area's redraws.
struct Twin
{
    explicit Twin(UI_Container *holder_) : holder(holder_)
    {
        area.setScrollX(&x);
        area.setScrollY(&y);
        area.setScale(&scale);
        area.addChild(holder);
        holder->setGeometry(0, 0, 300, 200);
    }
    ~Twin() { area.removeAllChildren(); }
    UI_Feel *item(int i) const { return holder->getChild(i); }
    int index(const UI_Feel *feel) const
    {
        int i = -1;
        return feel && holder->findChildIndex(feel, i) ? i : -1;
    }

    UI_ScrollValue x{1, 10, -100000, 100000}, y{1, 10, -100000, 100000};
    UI_ScrollValue scale{0.01f, 0.1f, 0.05f, 4.0f};
    UI_ScrollInfinite area{nullptr, nullptr, 300, 200};
    UI_Container *holder;
};

bool
touches(UI_Feel *feel, const RE_Rect &clip)
{
    const int x = feel->getPlacedX(), y = feel->getPlacedY();
    return x <= clip.x + clip.width && clip.x <= x + feel->getPlacedWidth() &&
           y <= clip.y + clip.height && clip.y <= y + feel->getPlacedHeight();
}

} // namespace

TEST(WSStackingLayer, DrawsHitsAndPlacesAsAFullPassOverItsItems)
{
    auto *layer = new WS_StackingLayer();
    Twin indexed(layer), plain(new UI_Container(nullptr, nullptr, 300, 200));
    std::mt19937 random(11);
    std::uniform_int_distribution<int> place(-2000, 2000), size(1, 120);
    auto both = [&](auto &&change) {
        change(indexed);
        change(plain);
    };
    auto add = [&](int index, int x, int y, int w, int h) {
        both([&](Twin &t) {
            auto *item = new UI_Feel(nullptr, w, h);
            item->setPosition(x, y);
            t.holder->insertChild(index, item);
        });
    };
    for (int i = 0; i < 400; ++i)
        add(i, place(random), place(random), size(random), size(random) / 3 + 1);
    // A wire-like item across the whole field.
    add(400, -2000, 10, 4000, 3);

    // What a drawing within the clip shows, in the drawing order.
    auto drawn = [](Twin &t, const RE_Rect &clip, bool indexedPass) {
        std::vector<UI_Feel *> near;
        if (!indexedPass || !static_cast<WS_StackingLayer *>(t.holder)->childrenNear(
                                clip.x, clip.y, clip.x + clip.width, clip.y + clip.height, near))
            near = t.holder->getChildren();
        std::vector<int> out;
        for (UI_Feel *item : near)
            if (touches(item, clip))
                out.push_back(t.index(item));
        return out;
    };
    auto hit = [](Twin &t, int px, int py) {
        RE_Event event(t.holder->getAddress(), RE_Event::MOTION, nullptr, 0, px, py);
        int detail = 0;
        return t.index(t.holder->findChildAt(event, detail));
    };
    const RE_Rect clips[] = {{0, 0, 300, 200}, {37, 12, 40, 9}, {150, 100, 0, 0}};
    auto check = [&](const std::string &what, bool allPlacements) {
        SCOPED_TRACE(what);
        indexed.area.place(true);
        plain.area.place(true);
        for (const RE_Rect &clip : clips)
            EXPECT_EQ(drawn(indexed, clip, true), drawn(plain, clip, false))
                << "clip at " << clip.x << "," << clip.y;
        for (int px = 0; px < 300; px += 23)
            for (int py = 0; py < 200; py += 17)
                ASSERT_EQ(hit(indexed, px, py), hit(plain, px, py)) << px << "," << py;
        if (!allPlacements)
            return;
        for (int i = 0; i < plain.holder->getNumChildren(); ++i)
        {
            UI_Feel *a = indexed.item(i), *b = plain.item(i);
            ASSERT_EQ(std::vector<int>({a->getPlacedX(), a->getPlacedY(), a->getPlacedWidth(),
                                        a->getPlacedHeight()}),
                      std::vector<int>({b->getPlacedX(), b->getPlacedY(), b->getPlacedWidth(),
                                        b->getPlacedHeight()}))
                << "item " << i;
        }
    };
    // Pans by whole pixels that show other items at each step; the indexed
    // area keeps the placements it made earlier and moves or drops them.
    auto pans = [&](const std::string &what) {
        const int steps[][2] = {{150, 40}, {-70, 120}, {400, -300}, {-900, 250}, {3, -1}};
        for (const auto &step : steps)
        {
            both([&](Twin &t) { t.area.scrollBy(step[0], step[1]); });
            check(what + " pan by " + std::to_string(step[0]) + "," + std::to_string(step[1]),
                  false);
        }
        check(what + " pans", true);
    };
    auto zoom = [&](float s) {
        both([&](Twin &t) {
            t.scale.setFloat(s);
            t.area.invalidatePlacement();
        });
    };

    check("first drawing", false);
    pans("unzoomed");
    zoom(0.37f);
    pans("zoomed");

    // Items change while the view stays: one in view moves out, one out
    // of view moves in and grows, a new one comes on top, one comes first
    // in the order (every later index moves), one in view goes.
    zoom(1.0f);
    both([&](Twin &t) {
        t.x.setFloat(0);
        t.y.setFloat(0);
        t.area.invalidatePlacement();
    });
    check("home", false);
    auto firstDrawn = [&] {
        const std::vector<int> shown = drawn(plain, clips[0], false);
        return shown.empty() ? 0 : shown.front();
    };
    const int shown = firstDrawn();
    both([&](Twin &t) { t.item(shown)->setPosition(5000, 5000); });
    check("an item moved out of view", true);
    both([&](Twin &t) {
        t.item(shown)->setPosition(100, 60);
        t.item(shown)->setSize(250, 90);
    });
    check("it moved back and grew", true);
    add(plain.holder->getNumChildren(), 20, 30, 50, 20);
    check("an item added on top", false);
    add(0, 140, 90, 30, 30);
    check("an item added first", true);
    const int gone = firstDrawn();
    both([&](Twin &t) {
        UI_Feel *item = t.item(gone);
        t.holder->removeChild(item);
        delete item;
    });
    check("an item in view removed", true);
    pans("after the changes");
}
