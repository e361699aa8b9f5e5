// The image viewer as a user works it, through vonk_gui and the X server:
// colour bars in the front buffer and pure blue in the reference buffer
// (viewer.vonk), the main window where the project puts it. Everything is
// judged on the screen's pixels:
//
//  - the tools column is as wide as its sections: headings whole, no
//    sideways scroll bar; Display Conversion unfolded leaves nothing of
//    what stood where its rows are;
//  - the Live Color Display's swatch follows the pointer over the image,
//    also while a button is held;
//  - the Color Picker's readouts show their whole value (the three lines
//    of a grey pick end at the same column, a green pick's G line is
//    longer than its R and B lines);
//  - the wipe slider's knob stands where it is clicked; every wipe type of
//    the wipe menu shows both buffers at the slider's middle ("No Wipe"
//    the front alone), each type its own way, and holding
//    "R" or "F" shows one buffer alone until the release;
//  - "m" and "n" over the image switch the MagniZoom lens and full screen;
//  - the zoom selector, a zoom chosen from its menu, is drawn as an idle
//    button again, not in the look of a button under the pointer;
//  - at low resolution (Resolution > Low) the bars stay in their places;
//  - the flipbook playing 1 to 10 once ends on frame 10, also when started
//    again;
//  - a rotated image (viewer_turned.vonk) is drawn with its whole data
//    window: its left corner lies left of the frame, not cut at it.
//
//     e2e_viewer --gui <vonk_gui> --render <vonk_render> --plugin <file>...
//                --data <fixture directory> --keep <directory for failures>

#include "E2E_Scene.h"
#include "E2E_Util.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using namespace E2E_Util;

// Screen places of the layout of the fixtures (main window at 6, 5).
struct Point
{
    int x, y;
};
const Point theGreyBar{248, 261};
const Point theGreenBar{555, 261};
const Point theBlueBar{860, 261};
const Point theLiveSwatch{1185, 145};
const Point thePickerExpander{1106, 233};
const Point theEyeDropper{1126, 253};
const Point thePickerSwatch{1180, 365};
// The picker's R, G and B lines: their rows, and the columns of their text.
const int thePickerRows[3] = {338, 354, 370};
const int theLineLeft = 1110, theLineRight = 1156;
const Point theWipeSelect{62, 572};
const Point theWipeSliderMiddle{310, 572};
const Point theFrontButton{202, 572};
const Point theReferenceButton{412, 572};
const Point thePlayForward{949, 572};
const Point theLoopSelect{1062, 572};
const Point theLoopOnce{1065, 592};
// The flipbook's current-frame field and range-end field: the left part
// of each, where their text is.
const int theCurrentField = 621, theEndField = 898, theFieldTop = 563;
// The tools column: its inner edges, the top of the "Buffer Assignments"
// heading and the band at its foot where a sideways scroll bar would lie.
const int theToolsLeft = 1095, theToolsRight = 1257, theBufferHeadingTop = 342;
const int theToolsBarTop = 543;
const Point theConversionExpander{1121, 300};
// A place off the image, away from every control.
const Point theViewerCorner{700, 900};
// The canvas.
const int theCanvasLeft = 30, theCanvasTop = 75, theCanvasWidth = 1045, theCanvasHeight = 460;

const unsigned long theGrey = 0xbebebe, theGreen = 0x00be00, theReference = 0x0000ff;

int
channel(unsigned long p, int shift)
{
    return int((p >> shift) & 0xff);
}

bool
near(unsigned long a, unsigned long b, int tolerance = 3)
{
    for (int shift : {16, 8, 0})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance)
            return false;
    return true;
}

bool
light(unsigned long p)
{
    return channel(p, 16) > 150 && channel(p, 8) > 150 && channel(p, 0) > 150;
}

std::string
hex(unsigned long p)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%06lx", p);
    return text;
}

class Viewer
{
public:
    explicit Viewer(E2E_Scene &scene) : myScene(scene), myRoot(DefaultRootWindow(scene.x().display())) {}

    unsigned long pixel(Point p) const
    {
        const std::vector<unsigned long> one = myScene.x().readArea(myRoot, p.x, p.y, 1, 1);
        return one.empty() ? 0xffffffffUL : one[0];
    }
    std::vector<unsigned long> canvas() const
    {
        return myScene.x().readArea(myRoot, theCanvasLeft, theCanvasTop, theCanvasWidth,
                                    theCanvasHeight);
    }
    std::vector<unsigned long> area(int x, int y, int width, int height) const
    {
        return myScene.x().readArea(myRoot, x, y, width, height);
    }
    bool waitPixel(Point p, unsigned long colour, double seconds = 10) const
    {
        return waitFor(seconds, [&] { return near(pixel(p), colour); });
    }
    void move(Point p) { myScene.x().movePointer(myRoot, p.x, p.y); }
    void click(Point p)
    {
        myScene.x().click(myRoot, p.x, p.y);
        settle();
    }
    // Presses at one place and releases at another, as a menu is worked.
    void pressAndRelease(Point at, Point to)
    {
        move(at);
        myScene.x().pressButton(1);
        settle();
        move(to);
        settle();
        myScene.x().releaseButton(1);
        settle();
    }
    static void settle(int ms = 300) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // The rightmost light column of a text line of the picker, or -1.
    int lineEnd(int row) const
    {
        const int width = theLineRight - theLineLeft + 1;
        const std::vector<unsigned long> area =
            myScene.x().readArea(myRoot, theLineLeft, row, width, 9);
        int end = -1;
        for (size_t i = 0; i < area.size(); ++i)
            if (light(area[i]))
                end = std::max(end, theLineLeft + int(i % size_t(width)));
        return end;
    }
    // The light pixels of a text field's left part, relative to their
    // top-left one: two fields showing the same text give the same set.
    std::set<std::pair<int, int>> fieldText(int left) const
    {
        const int width = 38, height = 18;
        const std::vector<unsigned long> area =
            myScene.x().readArea(myRoot, left, theFieldTop, width, height);
        std::vector<std::pair<int, int>> points;
        int minX = width, minY = height;
        for (size_t i = 0; i < area.size(); ++i)
            if (light(area[i]))
            {
                const int x = int(i % size_t(width)), y = int(i / size_t(width));
                points.emplace_back(x, y);
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
        std::set<std::pair<int, int>> text;
        for (const auto &p : points)
            text.emplace(p.first - minX, p.second - minY);
        return text;
    }
    bool currentFrameIsLast() const
    {
        const auto current = fieldText(theCurrentField);
        return !current.empty() && current == fieldText(theEndField);
    }

private:
    E2E_Scene &myScene;
    Window myRoot;
};

// How many canvas pixels are the reference's pure blue, and how many are
// bar colours (not black, not that blue).
struct Mix
{
    int reference = 0, front = 0;
    size_t signature = 0;
};

Mix
mixOf(const std::vector<unsigned long> &pixels)
{
    Mix mix;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const unsigned long p = pixels[i];
        if (p == theReference)
        {
            ++mix.reference;
            mix.signature = mix.signature * 31 + i;
        }
        else if (channel(p, 16) + channel(p, 8) + channel(p, 0) > 120)
            ++mix.front;
    }
    return mix;
}

// The tools column is as wide as its sections: the "Buffer Assignments"
// heading ends well inside the column, and no sideways scroll bar lies
// under it (the column at 140 px was cut and scrolled).
int
toolsColumn(E2E_Scene &scene, Viewer &v)
{
    scene.say("tools column");
    int end = -1;
    const std::vector<unsigned long> heading =
        v.area(theToolsLeft, theBufferHeadingTop, theToolsRight - theToolsLeft, 9);
    for (size_t i = 0; i < heading.size(); ++i)
        if (light(heading[i]))
            end = std::max(end, theToolsLeft + int(i % size_t(theToolsRight - theToolsLeft)));
    if (end < 0 || end > theToolsRight - 20)
        return scene.fail("the \"Buffer Assignments\" heading runs to the column's edge (" +
                          std::to_string(end) + "): cut");
    const std::vector<unsigned long> bottom =
        v.area(theToolsLeft, theToolsBarTop, theToolsRight - theToolsLeft, 12);
    for (unsigned long p : bottom)
        if ((p & 0xffffff) != (bottom[0] & 0xffffff))
            return scene.fail("a sideways scroll bar lies under the tools column");
    return 0;
}

int
liveDisplay(E2E_Scene &scene, Viewer &v)
{
    scene.say("live colour display");
    v.move(theGreyBar);
    v.move({theGreyBar.x + 4, theGreyBar.y + 4});
    if (!v.waitPixel(theLiveSwatch, theGrey))
        return scene.fail("over the grey bar the live swatch shows " + hex(v.pixel(theLiveSwatch)));
    v.move(theGreenBar);
    if (!v.waitPixel(theLiveSwatch, theGreen))
        return scene.fail("over the green bar the live swatch shows " + hex(v.pixel(theLiveSwatch)));
    // With the button held the swatch still follows.
    scene.x().pressButton(1);
    for (int x = theGreenBar.x; x <= theBlueBar.x; x += 40)
        v.move({x, theGreenBar.y});
    v.move(theBlueBar);
    const bool followed = v.waitPixel(theLiveSwatch, 0x0000bf);
    const unsigned long seen = v.pixel(theLiveSwatch);
    scene.x().releaseButton(1);
    if (!followed)
        return scene.fail("dragged onto the blue bar the live swatch shows " + hex(seen));
    return 0;
}

int
picker(E2E_Scene &scene, Viewer &v)
{
    scene.say("colour picker readouts");
    // The rows below the expander change when the section unfolds; on a
    // busy machine a click may come before the column is ready for it, and
    // is given again.
    const std::vector<unsigned long> folded =
        v.area(thePickerExpander.x, thePickerExpander.y + 10, 80, 30);
    bool unfolded = false;
    for (int attempt = 0; attempt < 3 && !unfolded; ++attempt)
    {
        v.click(thePickerExpander);
        unfolded = waitFor(5, [&] {
            return v.area(thePickerExpander.x, thePickerExpander.y + 10, 80, 30) != folded;
        });
    }
    // The unfolded section is laid out before its eyedropper is pressed
    // (the column may widen once more on a busy machine).
    Viewer::settle(2500);
    struct Pick
    {
        Point at;
        unsigned long colour;
        const char *name;
    };
    for (const Pick &pick : {Pick{theGreyBar, theGrey, "grey"}, Pick{theGreenBar, theGreen, "green"}})
    {
        // A busy machine may take the first press before the tool is
        // ready: the pick is tried again, up to five times, before the
        // swatch's colour counts as wrong.
        bool picked = false;
        for (int attempt = 0; attempt < 5 && !picked; ++attempt)
        {
            v.click(theEyeDropper);
            v.click(pick.at);
            picked = v.waitPixel(thePickerSwatch, pick.colour, 5);
        }
        if (!picked)
            return scene.fail(std::string("after a pick on the ") + pick.name +
                              " bar the picker swatch shows " + hex(v.pixel(thePickerSwatch)));
        Viewer::settle();
        int ends[3];
        for (int k = 0; k < 3; ++k)
            ends[k] = v.lineEnd(thePickerRows[k]);
        const std::string seen = " (the R, G and B lines end at " + std::to_string(ends[0]) + ", " +
                                 std::to_string(ends[1]) + ", " + std::to_string(ends[2]) + ")";
        // "R: 190" "G: 190" "B: 190" end together; "R: 0" "G: 190" "B: 0"
        // have the G line two digits longer.
        const bool whole = pick.colour == theGrey
                               ? ends[0] > 0 && std::abs(ends[1] - ends[0]) <= 1 &&
                                     std::abs(ends[2] - ends[0]) <= 1
                               : ends[0] > 0 && ends[1] >= ends[0] + 10 &&
                                     std::abs(ends[2] - ends[0]) <= 1;
        if (!whole)
            return scene.fail(std::string("the readout of the ") + pick.name +
                              " pick is cut" + seen);
    }
    return 0;
}

int
wipes(E2E_Scene &scene, Viewer &v)
{
    scene.say("wipes");
    static const char *const names[9] = {"Horizontal", "Vertical", "Top Diagonal",
                                         "Bottom Diagonal", "Dissolve", "Diamond",
                                         "Iris", "Region", "No Wipe"};
    std::set<size_t> signatures;
    for (int type = 0; type < 9; ++type)
    {
        // The menu's items stand one under the other below the selector.
        v.pressAndRelease(theWipeSelect, {110, 594 + 16 * type});
        if (type == 0)
        {
            v.click(theWipeSliderMiddle);
            Viewer::settle(500);
            // The slider's knob: a light block of a few pixels where the
            // click put it, between the fill and the rest of the bar.
            const int left = theFrontButton.x + 12, width = theReferenceButton.x - 12 - left;
            const std::vector<unsigned long> row =
                scene.x().readArea(DefaultRootWindow(scene.x().display()), left,
                                   theWipeSliderMiddle.y, width, 1);
            int run = 0, best = 0, bestEnd = 0;
            for (size_t i = 0; i < row.size(); ++i)
            {
                run = channel(row[i], 8) > 120 ? run + 1 : 0;
                if (run > best)
                {
                    best = run;
                    bestEnd = left + int(i);
                }
            }
            if (best < 6 || std::abs(bestEnd - best / 2 - theWipeSliderMiddle.x) > 15)
                return scene.fail("the wipe slider shows no knob at the click (a light run of " +
                                  std::to_string(best) + " pixels ending at " +
                                  std::to_string(bestEnd) + ")");
        }
        Viewer::settle(700);
        const Mix mix = mixOf(v.canvas());
        const std::string seen = std::string("wipe ") + names[type] + ": " +
                                 std::to_string(mix.reference) + " reference and " +
                                 std::to_string(mix.front) + " front pixels";
        if (type == 4)
        {
            // Half of each: the grey bar under the blue.
            const unsigned long mixed = v.pixel(theGreyBar);
            if (!near(mixed, 0x5f5fdf, 8))
                return scene.fail(std::string("wipe Dissolve shows the grey bar as ") + hex(mixed) +
                                  ", half grey and half blue expected");
            continue;
        }
        if (type == 8)
        {
            if (mix.reference != 0 || mix.front < 100000)
                return scene.fail(seen + ", the front alone expected");
            continue;
        }
        if (mix.reference < 5000 || mix.front < 5000)
            return scene.fail(seen + ", both buffers expected");
        if (!signatures.insert(mix.signature).second)
            return scene.fail(seen + ", shown as an earlier type");
    }
    // Held buttons show one buffer alone, on the horizontal wipe.
    v.pressAndRelease(theWipeSelect, {110, 594});
    Viewer::settle(500);
    const Mix before = mixOf(v.canvas());
    struct Hold
    {
        Point button;
        const char *name;
        bool reference;
    };
    for (const Hold &hold : {Hold{theReferenceButton, "R", true}, Hold{theFrontButton, "F", false}})
    {
        v.move(hold.button);
        scene.x().pressButton(1);
        Viewer::settle(700);
        const Mix held = mixOf(v.canvas());
        scene.x().releaseButton(1);
        Viewer::settle(700);
        const Mix after = mixOf(v.canvas());
        const bool alone = hold.reference ? held.reference > before.reference + 50000
                                          : held.reference == 0;
        if (!alone)
            return scene.fail(std::string("holding \"") + hold.name + "\" shows " +
                              std::to_string(held.reference) + " reference pixels (" +
                              std::to_string(before.reference) + " before)");
        if (after.signature != before.signature)
            return scene.fail(std::string("releasing \"") + hold.name +
                              "\" does not bring the wipe back");
    }
    return 0;
}

int
hotKeys(E2E_Scene &scene, Viewer &v)
{
    scene.say("viewer hot keys");
    // Where the cyan and green bars meet: the lens magnifies the edge.
    const Point at{500, 300};
    v.move(at);
    Viewer::settle();
    const std::vector<unsigned long> plain = v.canvas();
    auto changed = [&](const std::vector<unsigned long> &a, const std::vector<unsigned long> &b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    scene.x().pressKey(XK_m);
    if (!waitFor(5, [&] { return changed(plain, v.canvas()) > 2000; }))
        return scene.fail("\"m\" over the image shows no MagniZoom lens");
    scene.x().pressKey(XK_m);
    if (!waitFor(5, [&] { return changed(plain, v.canvas()) < 100; }))
        return scene.fail("a second \"m\" leaves the lens up");
    // Full screen covers the window's menu bar.
    const Point menuBar{40, 15};
    const unsigned long bar = v.pixel(menuBar);
    scene.x().pressKey(XK_n);
    if (!waitFor(5, [&] { return v.pixel(menuBar) != bar; }))
        return scene.fail("\"n\" over the image does not go full screen");
    scene.x().pressKey(XK_n);
    if (!waitFor(5, [&] { return v.pixel(menuBar) == bar; }))
        return scene.fail("a second \"n\" does not leave full screen");
    return 0;
}

int
zoomSelector(E2E_Scene &scene, Viewer &v)
{
    scene.say("zoom selector");
    // The same place in the zoom selector and in the channel selector.
    const Point zoomButton{245, 66}, channelButton{109, 66};
    const Point zoomMenu{190, 61}, twice{170, 147}, normal{170, 163};
    for (const Point item : {twice, normal})
    {
        v.pressAndRelease(zoomMenu, item);
        v.move({700, 900});
        Viewer::settle(500);
        if (v.pixel(zoomButton) != v.pixel(channelButton))
            return scene.fail("after a zoom is chosen the zoom selector shows " +
                              hex(v.pixel(zoomButton)) + " where the channel selector shows " +
                              hex(v.pixel(channelButton)));
    }
    return 0;
}

// Display Conversion unfolded: its rows are drawn where the rows below it
// stood, and no thumbnail of "Buffer Assignments" is left among them. The
// column widens to the rows and stays wider after: the last phase that
// works it.
int
toolsFold(E2E_Scene &scene, Viewer &v)
{
    scene.say("tools column fold");
    // The Color Picker folded again: the sections stand as at the start.
    v.click(thePickerExpander);
    Viewer::settle(1000);
    v.click(theConversionExpander);
    Viewer::settle(1500);
    const int width = theToolsRight - theToolsLeft + 30, height = 130;
    const std::vector<unsigned long> rows = v.area(theToolsLeft - 30, 310, width, height);
    int teal = 0;
    for (unsigned long p : rows)
        teal += channel(p, 16) < 60 && channel(p, 8) > 100 && channel(p, 0) > 100;
    if (teal > 20)
        return scene.fail("the unfolded Display Conversion shows " + std::to_string(teal) +
                          " pixels of the thumbnails that stood there");
    return 0;
}

// Resolution > Low: the image is made at a quarter of its size and drawn
// four times larger, in the full-size image's place: the grey, green and
// blue bars stay where they were (a picture shown at a quarter of its size
// from the bottom left has no bar there). Full brings the full size back.
int
lowResolution(E2E_Scene &scene, Viewer &v)
{
    scene.say("low resolution");
    const Point sizeButton{371, 61}, full{307, 83}, low{307, 99};
    // The front buffer alone: "No Wipe".
    v.pressAndRelease(theWipeSelect, {110, 594 + 16 * 8});
    Viewer::settle(500);
    if (!v.waitPixel(theGreyBar, theGrey, 10))
        return scene.fail("with no wipe the grey bar shows " + hex(v.pixel(theGreyBar)));
    v.move(theViewerCorner);
    v.pressAndRelease(sizeButton, low);
    Viewer::settle(1000);
    const Point bars[3] = {theGreyBar, theGreenBar, theBlueBar};
    const unsigned long colours[3] = {theGrey, theGreen, 0x0000be};
    for (int i = 0; i < 3; ++i)
        if (!v.waitPixel(bars[i], colours[i], 10))
            return scene.fail("at low resolution the bar at " + std::to_string(bars[i].x) +
                              " shows " + hex(v.pixel(bars[i])) + ": the picture moved");
    v.pressAndRelease(sizeButton, full);
    Viewer::settle(1000);
    return v.waitPixel(theGreyBar, theGrey, 10) ? 0 : scene.fail("Full did not bring the bars back");
}

int
flipbook(E2E_Scene &scene, Viewer &v)
{
    scene.say("flipbook");
    v.pressAndRelease(theLoopSelect, theLoopOnce);
    for (int run = 1; run <= 2; ++run)
    {
        v.move(thePlayForward);
        scene.x().pressButton(1);
        scene.x().releaseButton(1);
        // It leaves the frame it stands on, then ends on the last one.
        bool moved = run == 1 || waitFor(10, [&] { return !v.currentFrameIsLast(); });
        if (!moved)
            return scene.fail("the second play does not start");
        if (!waitFor(30, [&] { return v.currentFrameIsLast(); }))
            return scene.fail("play " + std::to_string(run) + " of frames 1 to 10 does not end on 10");
        Viewer::settle(1000);
        if (!v.currentFrameIsLast())
            return scene.fail("play " + std::to_string(run) + " goes on past frame 10");
    }
    return 0;
}

int
dataWindow(E2E_Scene &scene, Viewer &v)
{
    scene.say("data window");
    if (!waitFor(30, [&] { return mixOf(v.canvas()).front > 100000; }))
        return scene.fail("the rotated image is not shown");
    Viewer::settle(1000);
    // The grey bar's columns, from the left: a corner grows a few pixels a
    // column; an image cut at the frame starts with a tall edge.
    const std::vector<unsigned long> pixels = v.canvas();
    auto grey = [](unsigned long p) {
        const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
        return std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 150 && r < 230;
    };
    int first = -1, firstCount = 0;
    for (int x = 0; x < theCanvasWidth && first < 0; ++x)
    {
        int count = 0;
        for (int y = 0; y < theCanvasHeight; ++y)
            count += grey(pixels[size_t(y) * size_t(theCanvasWidth) + size_t(x)]);
        if (count > 0)
        {
            first = x;
            firstCount = count;
        }
    }
    if (first < 0)
        return scene.fail("no grey bar in the rotated image");
    if (firstCount > 30)
        return scene.fail("the rotated image starts with an edge of " + std::to_string(firstCount) +
                          " pixels: cut at the frame");
    return 0;
}

int
runGui(E2E_Scene &scene, const std::string &project, int (*phases[])(E2E_Scene &, Viewer &), int count)
{
    E2E_Child gui;
    if (!scene.startGui(gui, {project}))
        return scene.fail("no main window for " + project);
    Viewer v(scene);
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i)
        status = phases[i](scene, v);
    gui.signal(SIGHUP);
    if (gui.wait(20) == -2)
    {
        gui.signal(SIGKILL);
        gui.wait(5);
        if (status == 0)
            return scene.fail("vonk_gui did not end on a hang-up");
    }
    return status;
}

} // namespace

int
main(int argc, char **argv)
{
    E2E_Scene scene("e2e_viewer", argc, argv);
    if (int status = scene.setUp({"viewer.vonk", "viewer_turned.vonk"}))
        return status;
    int (*bars[])(E2E_Scene &, Viewer &) = {
        [](E2E_Scene &s, Viewer &v) {
            return v.waitPixel(theGreyBar, theGrey, 60) ? 0 : s.fail("the colour bars are not shown");
        },
        toolsColumn, liveDisplay, picker, wipes, hotKeys, zoomSelector, lowResolution,
        flipbook, toolsFold};
    if (int status = runGui(scene, "viewer.vonk", bars, int(sizeof(bars) / sizeof(bars[0]))))
        return status;
    int (*turned[])(E2E_Scene &, Viewer &) = {dataWindow};
    if (int status = runGui(scene, "viewer_turned.vonk", turned, 1))
        return status;
    return scene.pass();
}
