#ifndef IMCompareParts_h
#define IMCompareParts_h

// Computes random parts (windows) of an operation's whole result again,
// each from the part of the input that the part needs, and compares every
// sample of each part with the whole result: a result pixel must not
// depend on which window of the result is computed.

#include "IMTestUtil.h"

#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Region.h"

#include <functional>
#include <memory>
#include <random>
#include <string>

namespace imtest {

using OpPtr = std::unique_ptr<IM_Op, IMTest::OpDeleter>;

// A fresh operation, set as the one that made the whole result.
using MakeOp = std::function<OpPtr()>;

// The image a part is computed into, given the sub-image of the input
// that the part reads (which it may prepare, such as giving it the
// input's backing colour) and the part's window.
using MakePart = std::function<IMTest::ImgPtr(IM_Img &source, const IM_Region &window)>;

// An image of the whole result's description over the window, its
// samples as they come.
IMTest::ImgPtr partOf(const IM_Img &whole, const IM_Region &window);

// Draws `parts` windows inside the whole result's window from `random`
// (for each: its left, its bottom, its width, its height), asks a fresh
// operation which input region the window needs, runs it on that region
// of the input into the image makePart gives (partOf when empty), and
// compares every sample with the whole result. A window whose input
// region misses the input is drawn but not run. Returns how many parts
// were compared; stops at the first failure (a fatal one: callers check
// with ASSERT_NO_FATAL_FAILURE). `what` names the case in the failures.
int compareParts(const MakeOp &makeOp, const IM_Img &input, const IM_Img &whole,
                 std::mt19937 &random, int parts, const std::string &what,
                 const MakePart &makePart = MakePart());

} // namespace imtest

#endif
