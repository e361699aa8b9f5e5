// Geometry strings and damage merging: no X server needed.

#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.
#include "RE_Event.h"
#include "RE_Server.h"
#include "RE_Window.h"


#include <memory>
#include <unistd.h>

// Checks geometry-string parsing, the merging of window damage and the window tree, on windows
// that are built but never opened. The parser runs over a table against a 1280 x 1024 screen. The
// damage test is one running sequence, in which each step relies on the rectangle and the posted
// state left by the step before.
TEST(REParseGeometry, Table)
{
    // A negative offset counts from the far edge: "640x480-10-20" gives x = 1280 - 640 - 10 = 630
    // and y = 1024 - 480 - 20 = 524. A "-0" gives plain 0, a missing offset gives -1, and an
    // oversized number stops at 2147483647.
    struct Case
    {
        const char *spec;
        bool ok;
        int x, y, w, h;
    } cases[] = {
        {"640x480-0-0", true, 0, 0, 640, 480},
        {"640x480-10-20", true, 630, 524, 640, 480},
        {"640x480+10+20", true, 10, 20, 640, 480},
        {"=640x480+10-20", true, 10, 524, 640, 480},
        {"640x480", true, -1, -1, 640, 480},
        {"640x480+7", true, 7, -1, 640, 480},
        {"+10+20", false, 0, 0, 0, 0},
        {"0x480", false, 0, 0, 0, 0},
        {"640x0+1+1", false, 0, 0, 0, 0},
        {"x480", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"99999999999x10", true, -1, -1, 2147483647, 10},
    };
    for (const Case &c : cases)
    {
        // Four different start values, so that a refused string that still wrote to the rectangle
        // shows.
        RE_Rect r{1, 2, 3, 4};
        bool ok = RE_Server::parseGeometry(r, c.spec, 1280, 1024);
        EXPECT_EQ(ok, c.ok) << c.spec;
        if (!ok)
        {
            EXPECT_EQ(r.x, 1) << c.spec;    // untouched
            EXPECT_EQ(r.height, 4) << c.spec;
            continue;
        }
        EXPECT_EQ(r.x, c.x) << c.spec;
        EXPECT_EQ(r.y, c.y) << c.spec;
        EXPECT_EQ(r.width, c.w) << c.spec;
        EXPECT_EQ(r.height, c.h) << c.spec;
    }
    RE_Rect r;
    EXPECT_FALSE(RE_Server::parseGeometry(r, nullptr, 1280, 1024));
    // Only the first 255 characters are looked at.
    std::string longSpec = "640x480+1+" + std::string(300, '1');
    // The prefix takes 10 characters, so 245 of the 300 ones fall within the limit.
    EXPECT_TRUE(RE_Server::parseGeometry(r, longSpec.c_str(), 1280, 1024));
    EXPECT_EQ(r.x, 1);
}

TEST(REDamage, ExposuresMergeIntoOneRedraw)
{
    RE_Window w(MSG_Address(5), nullptr);
    RE_Rect d;
    w.getDamage(d);
    EXPECT_EQ(d.x, 2147483647);
    EXPECT_EQ(d.width, -1);

    // The first damage hands back a new event, which the caller must delete; while that redraw is
    // pending, further damage only grows the rectangle and returns null.
    std::unique_ptr<RE_Event> first(w.addDamage(0, 0, 10, 10));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getType(), RE_Event::REDRAW);
    EXPECT_EQ(first->getWindow(), &w);
    EXPECT_TRUE(first->getSender().isNull());
    EXPECT_EQ(first->getWidth(), 0);
    EXPECT_EQ(std::unique_ptr<RE_Event>(w.addDamage(20, 20, 5, 5)), nullptr);
    w.getDamage(d);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    // The union of 0..10 and 20..25 on both axes.
    EXPECT_EQ(d.width, 25);
    EXPECT_EQ(d.height, 25);
    // Growing to the left and up keeps the right and bottom edges.
    EXPECT_EQ(std::unique_ptr<RE_Event>(w.addDamage(-5, -6, 1, 1)), nullptr);
    w.getDamage(d);
    EXPECT_EQ(d.x, -5);
    // The right edge stays at -5 + 30 = 25 and the bottom at -6 + 31 = 25.
    EXPECT_EQ(d.width, 30);
    EXPECT_EQ(d.height, 31);

    w.clearDamage();
    EXPECT_NE(std::unique_ptr<RE_Event>(w.addDamage(3, 3, 1, 1)), nullptr);
    // A negative size empties the damage.
    EXPECT_EQ(std::unique_ptr<RE_Event>(w.addDamage(0, 0, -1, 5)), nullptr);
    w.getDamage(d);
    EXPECT_EQ(d.width, -1);
    EXPECT_FALSE(w.isRedrawPosted());
    // Damage inside what is already damaged is no change.
    EXPECT_NE(std::unique_ptr<RE_Event>(w.addDamage(0, 0, 10, 10)), nullptr);
    // After a clear, the same rectangle counts as new damage and posts again.
    w.clearDamage();
    EXPECT_NE(std::unique_ptr<RE_Event>(w.addDamage(0, 0, 10, 10)), nullptr);
}

TEST(REWindowTree, DescendantsAndBlocking)
{
    RE_Window top(MSG_Address(1), nullptr);
    RE_Window child(MSG_Address(2), &top);
    RE_Window grandChild(MSG_Address(3), &child);
    EXPECT_TRUE(grandChild.isDescendantOf(&grandChild));
    EXPECT_TRUE(grandChild.isDescendantOf(&top));
    EXPECT_FALSE(top.isDescendantOf(&child));
    EXPECT_EQ(grandChild.getTop(), &top);
    EXPECT_FALSE(top.isBlocked(true));
    EXPECT_FALSE(grandChild.isBlocked(false));
    EXPECT_FALSE(grandChild.isBlocked(true));
    EXPECT_EQ(grandChild.getScreen(), -1);
    EXPECT_EQ(grandChild.getType(), 1);
    // Closed windows: no X window, no geometry.
    int x = 9, y = 9, w = 9, h = 9;
    grandChild.getGeometry(x, y, w, h);
    EXPECT_EQ(x + y + w + h, 0);
    // EXPECT_DEATH matches only stderr, so the child process first points its stdout there. The
    // expected text holds a source line number, so moving code in X11_Window can break it.
    EXPECT_DEATH((dup2(2, 1), child.setMaximumSize(10, 10)),
                 "lib/RE/X11/X11_Window, line 170 should not have been reached:\n\tCannot set");
    EXPECT_DEATH((dup2(2, 1), child.setMinimumSize(10, 10)), "line 181");
}
