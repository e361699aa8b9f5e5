/*
 * Lays out a text display with optional scroll bars, keeping its natural size small because the
 * text can scroll. addScrollBars() creates the bars, corner and scroll values and hands them to a
 * new layout. removeScrollBars() finds them again through that layout and deletes them, but leaves
 * the text alive.
 */
#include "si_LayoutTextDisplay.h"

#include "SI_Looks.h"
#include "SI_ScrollBar.h"
#include "UI_Container.h"
#include "UI_ScrollValue.h"
#include "UI_TextFeel.h"

#include <algorithm>

namespace {

// Limits the text's share of the natural size, only in a direction that has a bar.
const int theTextCap = 50;

} // namespace

si_LayoutTextDisplay::~si_LayoutTextDisplay() = default;

void
si_LayoutTextDisplay::getNaturalSize(UI_Container &container, int &width, int &height)
{
    SI_LayoutDualScroll::getNaturalSize(container, width, height);
    UI_Feel *text = getContents();
    UI_Feel *horizontal = getHorizontalBar();
    UI_Feel *vertical = getVerticalBar();
    // Text that can't scroll is not capped, so the base size stands.
    if (!text || (!horizontal && !vertical))
        return;
    int w = 0, h = 0;
    text->getNaturalSize(w, h);
    // With both bars 16 thick, a 400 by 300 text asks for 50 + 16 = 66 each way. The result can
    // only lower the base size.
    if (horizontal)
        w = std::min(w, theTextCap);
    if (vertical)
    {
        h = std::min(h, theTextCap);
        int bw = 0, bh = 0;
        vertical->getNaturalSize(bw, bh);
        w += bw;
    }
    if (horizontal)
    {
        int bw = 0, bh = 0;
        horizontal->getNaturalSize(bw, bh);
        h += bh;
    }
    width = std::min(width, w);
    height = std::min(height, h);
}

void
si_LayoutTextDisplay::addScrollBars(UI_Container &container, UI_TextFeel *text,
                                    bool horizontalBar, bool verticalBar)
{
    UI_ScrollValue *h = horizontalBar ? new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f) : nullptr;
    UI_ScrollValue *v = verticalBar ? new UI_ScrollValue(0.01f, 0.1f, 0.0f, 1.0f) : nullptr;
    UI_Feel *hb = h ? new SI_ScrollBar(false) : nullptr;
    UI_Feel *vb = v ? new SI_ScrollBar(true) : nullptr;
    // The corner fills the spot where the two bars meet, so it exists only with both.
    UI_Feel *corner = hb && vb ? new UI_Feel(SI_Looks::lookOf(SI_Looks::PANEL), 0, 0) : nullptr;
    if (text)
    {
        text->setStretchHorizontal(true);
        text->setStretchVertical(true);
        container.addChild(text);
        // Text and bar share one scroll value, which is how moving either reaches the other. A
        // direction without a bar gets null.
        text->setHorizontalScroll(h);
        text->setVerticalScroll(v);
    }
    if (hb)
    {
        hb->setValue(h);
        hb->setStretchHorizontal(true);
    }
    if (vb)
    {
        vb->setValue(v);
        vb->setStretchVertical(true);
    }
    container.setLayout(
        new si_LayoutTextDisplay(text, hb, vb, corner, h, v, VERTICAL_RIGHT));
}

void
si_LayoutTextDisplay::removeScrollBars(UI_Container &container, UI_TextFeel *text)
{
    auto *layout = dynamic_cast<si_LayoutTextDisplay *>(container.getLayout());
    if (!layout)
        return;
    // The parts are collected first, because the container no longer leads to them once its layout
    // is cleared.
    UI_Feel *parts[3] = {layout->getHorizontalBar(), layout->getVerticalBar(),
                         layout->getCorner()};
    UI_Value *values[2] = {layout->getHorizontalValue(), layout->getVerticalValue()};
    container.setLayout(nullptr);
    if (text)
    {
        // The text must let go of the scroll values before they are deleted below, or it would
        // keep dangling pointers.
        text->setHorizontalScroll(nullptr);
        text->setVerticalScroll(nullptr);
    }
    // A shown part leaves the child list as it goes; a hidden one is no
    // child at all. Either way each is deleted here, once.
    for (UI_Feel *part : parts)
        delete part;
    // The values go after the bars that were set to use them; deleting null for an absent bar does
    // nothing.
    delete values[0];
    delete values[1];
}

UI_ScrollValue *
si_LayoutTextDisplay::horizontalValueOf(const UI_Container &container)
{
    // Null if the container has some other layout or there is no horizontal bar.
    auto *layout = dynamic_cast<si_LayoutTextDisplay *>(container.getLayout());
    return layout ? dynamic_cast<UI_ScrollValue *>(layout->getHorizontalValue()) : nullptr;
}

UI_ScrollValue *
si_LayoutTextDisplay::verticalValueOf(const UI_Container &container)
{
    auto *layout = dynamic_cast<si_LayoutTextDisplay *>(container.getLayout());
    return layout ? dynamic_cast<UI_ScrollValue *>(layout->getVerticalValue()) : nullptr;
}
