/*
 * Shares one set of ready-made RGB colours among all including files; being constexpr, they are
 * initialised at compile time and can be used even while other static objects are being
 * constructed.
 */
#ifndef UT_COLORS_H
#define UT_COLORS_H

#include "UT_Color.h"

// Constant RGB colours. UT_MAGENTA marks a missing or unreadable colour.
inline constexpr UT_Color UT_BLACK(UT_Color::RGB, 0.0f, 0.0f, 0.0f);
inline constexpr UT_Color UT_BLUE(UT_Color::RGB, 0.0f, 0.0f, 1.0f);
inline constexpr UT_Color UT_GREEN(UT_Color::RGB, 0.0f, 1.0f, 0.0f);
inline constexpr UT_Color UT_RED(UT_Color::RGB, 1.0f, 0.0f, 0.0f);
inline constexpr UT_Color UT_CYAN(UT_Color::RGB, 0.0f, 1.0f, 1.0f);
// The same triple that UT_Color::fromString stores when it cannot read its text. That function
// spells the numbers out itself, so a change here has to be repeated there.
inline constexpr UT_Color UT_MAGENTA(UT_Color::RGB, 1.0f, 0.0f, 1.0f);
inline constexpr UT_Color UT_YELLOW(UT_Color::RGB, 1.0f, 1.0f, 0.0f);
inline constexpr UT_Color UT_WHITE(UT_Color::RGB, 1.0f, 1.0f, 1.0f);
inline constexpr UT_Color UT_GREY10(UT_Color::RGB, 0.1f, 0.1f, 0.1f);
inline constexpr UT_Color UT_GREY20(UT_Color::RGB, 0.2f, 0.2f, 0.2f);
inline constexpr UT_Color UT_GREY30(UT_Color::RGB, 0.3f, 0.3f, 0.3f);
inline constexpr UT_Color UT_GREY40(UT_Color::RGB, 0.4f, 0.4f, 0.4f);
inline constexpr UT_Color UT_GREY50(UT_Color::RGB, 0.5f, 0.5f, 0.5f);
inline constexpr UT_Color UT_GREY60(UT_Color::RGB, 0.6f, 0.6f, 0.6f);
inline constexpr UT_Color UT_GREY70(UT_Color::RGB, 0.7f, 0.7f, 0.7f);
inline constexpr UT_Color UT_GREY80(UT_Color::RGB, 0.8f, 0.8f, 0.8f);
inline constexpr UT_Color UT_GREY90(UT_Color::RGB, 0.9f, 0.9f, 0.9f);
// Slightly darker than UT_WHITE, and unequal to it under the colour tolerance.
inline constexpr UT_Color UT_NEARWHITE(UT_Color::RGB, 0.957f, 0.957f, 0.957f);

#endif
