/*
 * Turns one flat table of icon rows into a tree of PREF_Template declarations whose leaves hold
 * the default image file names. Nesting comes from row order and depth: a group's members are the
 * rows that follow it with a greater depth. getCategories() builds the tree on first use, through
 * buildCategories(), buildRow() and stateTemplate(), and hands out the same list from then on;
 * makeRootTemplate() puts that list under a single root group. Nothing here sorts or checks the
 * table, so its order and depths directly become the order and shape of the tree.
 */
#include "SI_DefaultIcons.h"

#include "PRM_DeclDefault.h"
#include "PRM_DeclRange.h"
#include "UT_CharString.h"

namespace {

// The whole default tree. Where a group's members are listed in full
// ("Nodes", "Animation", "Color Correct/Adjustments") they keep that order:
// "Pixmath" after "Video Safe", "Ultimatte" after "Ultimatte GK", "Animated"
// after its longer relatives. Elsewhere members stand in byte order.
const SI_DefaultIcons::Row theRows[] = {
    {0, "Animation", nullptr, nullptr, nullptr},
    {1, "Animated Error", nullptr, "AnimatedError.tiff", nullptr},
    {1, "Animated Inside Animated", "AnimatedInsideDisabled.tiff", "AnimatedInside.tiff", nullptr},
    {1, "Animated Inside Error", nullptr, "AnimatedInsideError.tiff", nullptr},
    {1, "Animated", "AnimatedDisabled.tiff", "Animated.tiff", nullptr},
    {1, "AutoKey", "AutoKeyDisabled.tiff", "AutoKeyOff.tiff", "AutoKeyOn.tiff"},
    {1, "Extra Parms", nullptr, "ExtraParms.tiff", nullptr},
    {1, "Key Error", nullptr, "KeyError.tiff", nullptr},
    {1, "Key Inside Animated", "KeyInsideDisabled.tiff", "KeyInside.tiff", nullptr},
    {1, "Key Inside Error", nullptr, "KeyInsideError.tiff", nullptr},
    {1, "Key", "KeyDisabled.tiff", "Key.tiff", nullptr},
    {1, "Not Animated Inside Animated", "NotAnimatedInsideDisabled.tiff",
     "NotAnimatedInside.tiff", nullptr},
    {1, "Not Animated Inside Error", nullptr, "NotAnimatedInsideError.tiff", nullptr},
    {1, "Not Animated", "NotAnimatedDisabled.tiff", "NotAnimated.tiff", nullptr},
    {0, "CLUSquare", nullptr, "CLUSquare.tiff", nullptr},
    {0, "Channel View", nullptr, "channelSel.tiff", nullptr},
    {0, "CheckMarkBigX", nullptr, "x_large_black.tiff", "x_large_white.tiff"},
    {0, "CheckMarkX", nullptr, "x_small_black.tiff", "x_small_white.tiff"},
    {0, "Color Correct", nullptr, nullptr, nullptr},
    {1, "Adjustments", nullptr, nullptr, nullptr},
    {2, "Brightness Contrast Gamma", nullptr, "CCBCG.tiff", nullptr},
    {2, "Contrast Stretch", nullptr, "CCContrastStretch.tiff", nullptr},
    {2, "Curves", nullptr, "CCCurves.tiff", nullptr},
    {2, "F-Stops", nullptr, "CCFstops.tiff", nullptr},
    {2, "Hue Adjust", nullptr, "CCHueAdjust.tiff", nullptr},
    {2, "Invert", nullptr, "CCInvert.tiff", nullptr},
    {2, "Monochrome", nullptr, "CCMonochrome.tiff", nullptr},
    {2, "Printer Lights", nullptr, "CCPrinterLights.tiff", nullptr},
    {2, "Swap", nullptr, "CCChannelSwap.tiff", nullptr},
    {0, "Control Overlay Buffer", nullptr, "controlOverlay.tiff", nullptr},
    {0, "Dock Pin Status", nullptr, "unpinned.tiff", "pinned.tiff"},
    {0, "Eye Dropper", nullptr, "EyeDropper.tiff", nullptr},
    {0, "Figure Edit", nullptr, nullptr, nullptr},
    {1, "AddPoints", nullptr, "FigureEditAddPoints.tiff", nullptr},
    {1, "Broken", nullptr, "FigureEditBroken.tiff", nullptr},
    {1, "ColorAutoInc", nullptr, "FigureEditColorAutoInc.tiff", nullptr},
    {1, "Ellipse", nullptr, "FigureEditEllipse.tiff", nullptr},
    {1, "Freehand", nullptr, "FigureEditFreehand.tiff", nullptr},
    {1, "Points", nullptr, "FigureEditPoints.tiff", nullptr},
    {1, "Rectangle", nullptr, "FigureEditRectangle.tiff", nullptr},
    {1, "Rotate", nullptr, "FigureEditRotate.tiff", nullptr},
    {1, "Scale", nullptr, "FigureEditScale.tiff", nullptr},
    {1, "Spline", nullptr, "FigureEditSpline.tiff", nullptr},
    {1, "Translate", nullptr, "FigureEditTranslate.tiff", nullptr},
    {0, "File Browser", nullptr, nullptr, nullptr},
    {1, "Compress", nullptr, "ListNoCompression.tiff", "ListCompression.tiff"},
    {1, "FolderNew", nullptr, "FolderNew.tiff", nullptr},
    {1, "FolderUp", nullptr, "FolderUp.tiff", nullptr},
    {1, "Hidden", nullptr, "HiddenFilesOff.tiff", "HiddenFilesOn.tiff"},
    {1, "Launch", nullptr, "FileBrowse.tiff", "FileBrowseOpen.tiff"},
    {1, "Refresh", nullptr, "Refresh.tiff", nullptr},
    {0, "Fit Range", nullptr, "fit.tiff", nullptr},
    {0, "FollowSelect", nullptr, "FollowSelectionOff.tiff", "FollowSelection.tiff"},
    {0, "HSCircle", nullptr, "HSCircle.tiff", nullptr},
    {0, "Help", nullptr, "Help.tiff", nullptr},
    {0, "Hue Circle", nullptr, "HueCircle.tiff", nullptr},
    {0, "Locked", nullptr, "Unlocked.tiff", "Locked.tiff"},
    {0, "Loop", nullptr, "Loop.tiff", nullptr},
    {0, "LoopBounce", nullptr, "LoopBounce.tiff", nullptr},
    {0, "LoopStop", nullptr, "LoopStop.tiff", nullptr},
    {0, "Message Confirm", nullptr, "messageQuestion.tiff", nullptr},
    {0, "Message Error", nullptr, "messageError.tiff", nullptr},
    {0, "Message Info", nullptr, "messageInfo.tiff", nullptr},
    {0, "Message Warning", nullptr, "messageWarning.tiff", nullptr},
    {0, "Morph", nullptr, nullptr, nullptr},
    {1, "Connect", nullptr, "MorphConnect.tiff", nullptr},
    {1, "Edit Connections", nullptr, "MorphEditConnections.tiff", nullptr},
    {1, "View Boundary", nullptr, "MorphViewBoundary.tiff", nullptr},
    {1, "View Connections", nullptr, "MorphViewConnections.tiff", nullptr},
    {1, "View Source", nullptr, "MorphViewSource.tiff", nullptr},
    {1, "View Target", nullptr, "MorphViewTarget.tiff", nullptr},
    {0, "Node Menu", nullptr, nullptr, nullptr},
    {1, "Color", nullptr, "NodeMenu/color.tiff", nullptr},
    {1, "Comp", nullptr, "NodeMenu/comp.tiff", nullptr},
    {1, "Convert", nullptr, "NodeMenu/convert.tiff", nullptr},
    {1, "Custom", nullptr, "NodeMenu/custom.tiff", nullptr},
    {1, "Filter", nullptr, "NodeMenu/filter.tiff", nullptr},
    {1, "Import", nullptr, "NodeMenu/importFootage.tiff", nullptr},
    {1, "Mattes", nullptr, "NodeMenu/mattes.tiff", nullptr},
    {1, "Plugins", nullptr, "NodeMenu/plugins.tiff", nullptr},
    {1, "Sources", nullptr, "NodeMenu/sources.tiff", nullptr},
    {1, "Timing", nullptr, "NodeMenu/timing.tiff", nullptr},
    {1, "Xform", nullptr, "NodeMenu/xform.tiff", nullptr},
    {0, "Nodes", nullptr, nullptr, nullptr},
    {1, "3:2 Pulldown", nullptr, "Nodes/32pulldown.tiff", nullptr},
    {1, "3:2 Pushup", nullptr, "Nodes/32pushup.tiff", nullptr},
    {1, "Add", nullptr, "Nodes/add.tiff", nullptr},
    {1, "Atop", nullptr, "Nodes/atop.tiff", nullptr},
    {1, "Bit Depth", nullptr, "Nodes/bitdepth.tiff", nullptr},
    {1, "Blur", nullptr, "Nodes/blur.tiff", nullptr},
    {1, "Brightness", nullptr, "Nodes/brightness.tiff", nullptr},
    {1, "Bump Map", nullptr, "Nodes/bumpmap.tiff", nullptr},
    {1, "Channel Swap", nullptr, "Nodes/channelswap.tiff", nullptr},
    {1, "ChromaKey", nullptr, "Nodes/chromakey.tiff", nullptr},
    {1, "Color Bars", nullptr, "Nodes/colorbars.tiff", nullptr},
    {1, "Color Correct", nullptr, "Nodes/colorcorrect.tiff", nullptr},
    {1, "Color Curves", nullptr, "Nodes/colorcurves.tiff", nullptr},
    {1, "Color", nullptr, "Nodes/color.tiff", nullptr},
    {1, "Comment", nullptr, "Nodes/comment.tiff", nullptr},
    {1, "Contrast", nullptr, "Nodes/contrast.tiff", nullptr},
    {1, "Convolve", nullptr, "Nodes/convolve.tiff", nullptr},
    {1, "Corner Pin", nullptr, "Nodes/cornerpin.tiff", nullptr},
    {1, "Crop", nullptr, "Nodes/crop.tiff", nullptr},
    {1, "Degrain", nullptr, "Nodes/degrain.tiff", nullptr},
    {1, "Deinterlace", nullptr, "Nodes/deinterlace.tiff", nullptr},
    {1, "Difference", nullptr, "Nodes/diff.tiff", nullptr},
    {1, "Dissolve", nullptr, "Nodes/dissolve.tiff", nullptr},
    {1, "Edge", nullptr, "Nodes/edge.tiff", nullptr},
    {1, "Emboss", nullptr, "Nodes/emboss.tiff", nullptr},
    {1, "Erode Dilate", nullptr, "Nodes/erodedilate.tiff", nullptr},
    {1, "F-Stops", nullptr, "Nodes/fstops.tiff", nullptr},
    {1, "File Group", nullptr, "Nodes/filegroup.tiff", nullptr},
    {1, "Flip Flop", nullptr, "Nodes/flipflop.tiff", nullptr},
    {1, "Gamma", nullptr, "Nodes/gamma.tiff", nullptr},
    {1, "Gradient", nullptr, "Nodes/gradient.tiff", nullptr},
    {1, "Grain", nullptr, "Nodes/grain.tiff", nullptr},
    {1, "Group", nullptr, "Nodes/group.tiff", nullptr},
    {1, "Hue Adjust", nullptr, "Nodes/hueadjust.tiff", nullptr},
    {1, "Image In", nullptr, "Nodes/imagein.tiff", nullptr},
    {1, "Image Out", nullptr, "Nodes/imageout.tiff", nullptr},
    {1, "Indexed Color", nullptr, "Nodes/indexedcolor.tiff", nullptr},
    {1, "Inside", nullptr, "Nodes/inside.tiff", nullptr},
    {1, "Interlace", nullptr, "Nodes/interlace.tiff", nullptr},
    {1, "Invert", nullptr, "Nodes/invert.tiff", nullptr},
    {1, "Lin To Log", nullptr, "Nodes/lintolog.tiff", nullptr},
    {1, "Log To Lin", nullptr, "Nodes/logtolin.tiff", nullptr},
    {1, "Luma Key", nullptr, "Nodes/lumakey.tiff", nullptr},
    {1, "Match Move", nullptr, "Nodes/matchmove.tiff", nullptr},
    {1, "Merge", nullptr, "Nodes/merge.tiff", nullptr},
    {1, "MinMax", nullptr, "Nodes/minmax.tiff", nullptr},
    {1, "Monochrome", nullptr, "Nodes/monochrome.tiff", nullptr},
    {1, "Morph", nullptr, "Nodes/morph.tiff", nullptr},
    {1, "Multi Comp", nullptr, "Nodes/multicomp.tiff", nullptr},
    {1, "Multiply", nullptr, "Nodes/multiply.tiff", nullptr},
    {1, "Outside", nullptr, "Nodes/outside.tiff", nullptr},
    {1, "Over", nullptr, "Nodes/over.tiff", nullptr},
    {1, "Posterize", nullptr, "Nodes/posterize.tiff", nullptr},
    {1, "Premultiply", nullptr, "Nodes/premultiply.tiff", nullptr},
    {1, "Printer Lights", nullptr, "Nodes/printerlights.tiff", nullptr},
    {1, "Rank", nullptr, "Nodes/rank.tiff", nullptr},
    {1, "Resize", nullptr, "Nodes/resize.tiff", nullptr},
    {1, "Roto", nullptr, "Nodes/roto.tiff", nullptr},
    {1, "Screen", nullptr, "Nodes/unknown.tiff", nullptr},
    {1, "Sequence", nullptr, "Nodes/sequence.tiff", nullptr},
    {1, "Sharpen", nullptr, "Nodes/sharpen.tiff", nullptr},
    {1, "Skew", nullptr, "Nodes/skew.tiff", nullptr},
    {1, "Split", nullptr, "Nodes/split.tiff", nullptr},
    {1, "Stabilize", nullptr, "Nodes/stabilize.tiff", nullptr},
    {1, "Subtract", nullptr, "Nodes/subtract.tiff", nullptr},
    {1, "Text", nullptr, "Nodes/text.tiff", nullptr},
    {1, "Time Blur", nullptr, "Nodes/timeblur.tiff", nullptr},
    {1, "Track", nullptr, "Nodes/track.tiff", nullptr},
    {1, "Transform", nullptr, "Nodes/transform.tiff", nullptr},
    {1, "Ultimatte AE", nullptr, "Nodes/ultimatteAE.tiff", nullptr},
    {1, "Ultimatte CC", nullptr, "Nodes/ultimatteCC.tiff", nullptr},
    {1, "Ultimatte CSC", nullptr, "Nodes/ultimatteCSC.tiff", nullptr},
    {1, "Ultimatte GK", nullptr, "Nodes/ultimatteGK.tiff", nullptr},
    {1, "Ultimatte", nullptr, "Nodes/ultimatte.tiff", nullptr},
    {1, "UnPremultiply", nullptr, "Nodes/unpremultiply.tiff", nullptr},
    {1, "Under", nullptr, "Nodes/under.tiff", nullptr},
    {1, "Unsharp Mask", nullptr, "Nodes/unsharpmask.tiff", nullptr},
    {1, "Vector Blur", nullptr, "Nodes/vectorblur.tiff", nullptr},
    {1, "Vector Warp", nullptr, "Nodes/vectorwarp.tiff", nullptr},
    {1, "Video Safe", nullptr, "Nodes/videosafe.tiff", nullptr},
    {1, "Pixmath", nullptr, "Nodes/pixmath.tiff", nullptr},
    {1, "Z Comp", nullptr, "Nodes/zcomp.tiff", nullptr},
    {1, "plugin", nullptr, "Nodes/plugins.tiff", nullptr},
    {1, "unknown", nullptr, "Nodes/unknown.tiff", nullptr},
    {0, "Overlay", nullptr, "OverlayOff.tiff", "OverlayOn.tiff"},
    {0, "Pixel Ratio", nullptr, "pixelratio.tiff", nullptr},
    {0, "ROI Select", nullptr, "roiSel.tiff", nullptr},
    {0, "SVSquare", nullptr, "SVSquare.tiff", nullptr},
    {0, "Scroll", nullptr, nullptr, nullptr},
    {1, "Center", nullptr, "ScrollCenter.tiff", nullptr},
    {1, "Centroid", nullptr, "ScrollCentroid.tiff", nullptr},
    {1, "Home", nullptr, "ScrollHome.tiff", nullptr},
    {0, "Size Menu", nullptr, "SizeMenu.tiff", nullptr},
    {0, "Size Select", nullptr, "sizeSel.tiff", nullptr},
    {0, "Source Select", nullptr, "sourceSel.tiff", nullptr},
    {0, "Spinner01", nullptr, "spinner.0001.tiff", nullptr},
    {0, "Spinner02", nullptr, "spinner.0002.tiff", nullptr},
    {0, "Spinner03", nullptr, "spinner.0003.tiff", nullptr},
    {0, "Spinner04", nullptr, "spinner.0004.tiff", nullptr},
    {0, "Spinner05", nullptr, "spinner.0005.tiff", nullptr},
    {0, "Spinner06", nullptr, "spinner.0006.tiff", nullptr},
    {0, "Spinner07", nullptr, "spinner.0007.tiff", nullptr},
    {0, "Spinner08", nullptr, "spinner.0008.tiff", nullptr},
    {0, "Spinner09", nullptr, "spinner.0009.tiff", nullptr},
    {0, "Spinner10", nullptr, "spinner.0010.tiff", nullptr},
    {0, "Spinner11", nullptr, "spinner.0011.tiff", nullptr},
    {0, "Spinner12", nullptr, "spinner.0012.tiff", nullptr},
    {0, "Spinner13", nullptr, "spinner.0013.tiff", nullptr},
    {0, "Spinner14", nullptr, "spinner.0014.tiff", nullptr},
    {0, "Spinner15", nullptr, "spinner.0015.tiff", nullptr},
    {0, "Spinner16", nullptr, "spinner.0016.tiff", nullptr},
    {0, "Title", nullptr, nullptr, nullptr},
    {1, "Close", nullptr, "TitleClose.tiff", nullptr},
    {1, "Menu", nullptr, "TitleMenu.tiff", nullptr},
    {1, "Split", nullptr, "TitleSplit.tiff", nullptr},
    {0, "Track", nullptr, nullptr, nullptr},
    {1, "Points", nullptr, nullptr, nullptr},
    {2, "Point", nullptr, "trkNewPoint.tiff", nullptr},
    {0, "TrackEdit", nullptr, nullptr, nullptr},
    {1, "Feature", nullptr, "trk_match.tiff", nullptr},
    {1, "Name", nullptr, "trk_name.tiff", nullptr},
    {1, "Path", nullptr, "trk_path.tiff", nullptr},
    {1, "Points", nullptr, "trk_points.tiff", nullptr},
    {1, "Position", nullptr, "trk_XY.tiff", nullptr},
    {1, "Search", nullptr, "trk_search.tiff", nullptr},
    {0, "Update Status", nullptr, "statusNeedExec.tiff", "statusNoExec.tiff"},
    {0, "VCR", nullptr, nullptr, nullptr},
    {1, "Beginning", nullptr, "VCRBegin.tiff", "VCRBeginSel.tiff"},
    {1, "End", nullptr, "VCREnd.tiff", "VCREndSel.tiff"},
    {1, "Play Forward", nullptr, "VCRPlayFwd.tiff", "VCRPlayFwdSel.tiff"},
    {1, "Play Reverse", nullptr, "VCRPlayRev.tiff", "VCRPlayRevSel.tiff"},
    {1, "Step Forward", "VCRStepFwdDis.tiff", "VCRStepFwd.tiff", "VCRStepFwdSel.tiff"},
    {1, "Step Reverse", "VCRStepRevDis.tiff", "VCRStepRev.tiff", "VCRStepRevSel.tiff"},
    {1, "Stop", nullptr, "VCRStop.tiff", "VCRStopSel.tiff"},
    {0, "Wipe", nullptr, nullptr, nullptr},
    {1, "BottomDiagonal", nullptr, "WipeBottomDiagonal.tiff", nullptr},
    {1, "Diamond", nullptr, "WipeDiamond.tiff", nullptr},
    {1, "Dissolve", nullptr, "WipeDissolve.tiff", nullptr},
    {1, "Horizontal", nullptr, "WipeHorizontal.tiff", nullptr},
    {1, "Iris", nullptr, "WipeIris.tiff", nullptr},
    {1, "None", nullptr, "WipeNone.tiff", nullptr},
    {1, "Region", nullptr, "WipeRegion.tiff", nullptr},
    {1, "TopDiagonal", nullptr, "WipeTopDiagonal.tiff", nullptr},
    {1, "Vertical", nullptr, "WipeVertical.tiff", nullptr},
    {0, "Worksheet", nullptr, nullptr, nullptr},
    {1, "Create Group", nullptr, "CreateGroup.tiff", nullptr},
    {1, "Create Underlay", nullptr, "CreateUnderlay.tiff", nullptr},
    {1, "Find", nullptr, "Find.tiff", nullptr},
    {1, "Fit View", nullptr, "FitView.tiff", nullptr},
    {1, "Group Extra Parameters", nullptr, "GroupExtra.tiff", nullptr},
    {1, "Group Input Output", nullptr, "GroupIO.tiff", nullptr},
    {1, "Group Node Panel", nullptr, "GroupNP.tiff", nullptr},
    {1, "Navigator", nullptr, "Navigator.tiff", nullptr},
    {1, "Select View", nullptr, "SelectView.tiff", nullptr},
    {1, "UnGroup", nullptr, "UnGroup.tiff", nullptr},
    {0, "Zoom Select", nullptr, "zoomSel.tiff", nullptr},
};

// Taken from the array itself, so adding or removing a row needs no second edit. The table has no
// end marker: this count bounds the loops in buildRow() and buildCategories() and is what
// getNumRows() reports. It is an int to match the signed row index those loops share.
constexpr int theNumRows = int(sizeof(theRows) / sizeof(theRows[0]));
// Given to each declaration that buildRow() makes, for a single icon as well as for a group of
// icons.
constexpr int theGroupFlags = 8;
// Given to the string declarations of stateTemplate(). It has the same number as theGroupFlags but
// stands on its own, so changing one leaves the other kind of declaration as it is.
constexpr int theValueFlags = 8;
// Given only to the root that makeRootTemplate() makes; the rows below it take theGroupFlags.
constexpr int theRootFlags = 6;

// Makes one leaf: a string setting named after the state, with the image file as its default. The
// row "Fit Range" leads to stateTemplate("Normal", "fit.tiff"). buildRow() calls this only for
// columns that are filled, so file is never null here.
PREF_Template
stateTemplate(const char *state, const char *file)
{
    // The file name goes in just as the table has it, with its subdirectory where there is one, as
    // in "Nodes/add.tiff"; no path is put in front and nothing checks that the file exists. Rows
    // may share a file: "Screen" and "unknown" under "Nodes" both use "Nodes/unknown.tiff".
    return PREF_Template(state, "", PREF_Template::STRING, PRM_DeclDefault(UT_Value(file)),
                         PRM_DeclRange(), theValueFlags);
}

// The declaration of the row at i; i moves past its members.
PREF_Template
buildRow(int &i)
{
    // The step comes first, so i already stands on the next row when members are gathered, and
    // each call uses up at least one row, which lets the calling loops end. row refers to the
    // table and not to i, so it stays good while nested calls move i on. The read is not checked:
    // callers must pass an index below theNumRows.
    const SI_DefaultIcons::Row &row = theRows[i++];
    // Holds either states or member rows, never both. While members are gathered, i is tested
    // against the count before a depth is read, as a group may run to the table's end. Example:
    // "Track" at depth 0 takes "Points" at depth 1, whose own call takes "Point" at depth 2.
    // "TrackEdit" at depth 0 is deeper than neither, so both loops stop and i is left on it for
    // the next category.
    PREF_Template::List children;
    // A normal image is what makes a row an icon. Deeper rows after an icon are not taken as its
    // members; they would end up beside it in the enclosing group. A row without a normal image is
    // a group, and a disabled or selected file given there would be ignored. So each icon in the
    // table needs a normal image, and deeper rows belong only under rows that have no files.
    if (row.normal)
    {
        // In byte order of the state names.
        if (row.disabled)
            children.push_back(stateTemplate("Disabled", row.disabled));
        // "AutoKey" has all three files and gets "Disabled" with "AutoKeyDisabled.tiff", "Normal"
        // with "AutoKeyOff.tiff" and "Selected" with "AutoKeyOn.tiff"; "Help" gets "Normal" alone.
        // A state without a file has no child at all, so a reader of the tree must allow for
        // "Disabled" or "Selected" being missing.
        children.push_back(stateTemplate("Normal", row.normal));
        if (row.selected)
            children.push_back(stateTemplate("Selected", row.selected));
    }
    else
        while (i < theNumRows && theRows[i].depth > row.depth)
            children.push_back(buildRow(i));
    // Made for icons and groups alike: "Nodes" becomes "Nodes List" and "Help" becomes "Help
    // List". The suffix is only in the label; the declaration's name stays the bare row name.
    UT_CharString label(row.name);
    label.append(" List");
    // The name does not include the parents, and names repeat between groups: "Points" stands
    // under "Figure Edit", "Track" and "TrackEdit", and "Color Correct" is both a category and a
    // member of "Nodes". It takes the whole path to tell such rows apart.
    return PREF_Template(row.name, label.buffer(), PREF_Template::GROUP, children,
                         theGroupFlags);
}

// Makes one category from each row it lands on, without looking at the depth, so the table has to
// begin with a row of depth 0. The categories come out in table order. Byte order puts capitals
// before small letters, which is why "CLUSquare" stands before "Channel View"; a new category has
// to be put in its place by hand.
PREF_Template::List
buildCategories()
{
    // The loop below has no step of its own because buildRow() moves i past the category and all
    // its members; a step here would skip rows. The first pass takes row 0, "Animation", and its
    // thirteen members in rows 1 to 13, so the second pass starts at 14 with "CLUSquare".
    PREF_Template::List list;
    for (int i = 0; i < theNumRows;)
        list.push_back(buildRow(i));
    return list;
}

} // namespace

// Points at the first of getNumRows() rows. They are static, so the pointer stays good for the
// whole run and must not be freed. Whoever reads the flat rows has to follow the depths in order,
// as buildRow() does, to know which group a row is in.
const SI_DefaultIcons::Row *
SI_DefaultIcons::getRows()
{
    return theRows;
}

// Counts groups as well as icons, so it is neither the number of icons nor the number of
// categories.
int
SI_DefaultIcons::getNumRows()
{
    return theNumRows;
}

const PREF_Template::List &
SI_DefaultIcons::getCategories()
{
    // Built on the first call, not at program start, and by one thread only even if several arrive
    // together, as the language guarantees for a local static. Later calls do no building and
    // return the same list, so callers may keep the reference.
    static const PREF_Template::List theCategories = buildCategories();
    return theCategories;
}

// Makes a new root on each call, while the categories below it come from the one shared list. If
// nobody has asked for that list yet, this call also builds the whole tree.
PREF_Template
SI_DefaultIcons::makeRootTemplate()
{
    return PREF_Template(getRootName(), "Icons Settings", PREF_Template::GROUP,
                         getCategories(), theRootFlags);
}
