// The compositing viewer state's saved lines and the commands that set
// its per-buffer values.

#include "CIV_State.h"

#include "CIV_UpdateMode.h"
#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "IS_ImgGenerator.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UT_String.h"

#include <cstring>
#include <string>

namespace {

// The follow and overlay names are saved whole, while the update, buffer and source bases get a
// letter from bufferKey(). The per-buffer bases, with the auto-key one, also serve as prefixes
// that recognise a name no row took.
const char *const theFollowName = "follow_selection_mode";
const char *const theOverlaysName = "node_overlays";
const char *const theAutoKeyBase = "auto_key_mode";
const char *const theUpdateBase = "auto_update_mode";
const char *const theBufferBase = "buffer";
const char *const theSourceBase = "viewer_source";

// Gives null when the environment, its project or the project's network is missing, so callers
// test one pointer only.
OP_Node *
topOf(const COPUI_Environment *environment)
{
    PJ_Project *project = environment ? environment->getProject() : nullptr;
    return project ? project->getNetwork() : nullptr;
}

} // namespace

// --- Saving ------------------------------------------------------------------

UT_CharString
CIV_State::bufferKey(const char *base, int index)
{
    // Index 0 with the base "buffer" gives "buffer_a", and index 2 gives "buffer_c". The index is
    // not checked, so callers must pass a real buffer number, never the -1 that stands for a bare
    // name.
    UT_CharString key(base);
    key.append("_");
    key.append(char('a' + index));
    return key;
}

// Writes the buffers' nodes first, then the follow flag, update modes, sources and overlay flag,
// and the base state's lines last. The first write that fails ends the save with false, leaving
// the lines already written in the stream.
bool
CIV_State::saveState(int level, OS_Stream &os)
{
    const int n = int(myBuffers.size());
    OP_Node *top = topOf(myEnvironment);
    // Node paths are relative to the top network, so without one no buffer line is written, though
    // the later settings still are. A buffer without a node is skipped and its letter stays
    // unused: with only buffers 0 and 2 filled, the keys are "buffer_a" and "buffer_c".
    for (int i = 0; i < n && top; ++i)
    {
        OP_Node *node = getBufferNode(i);
        if (!node)
            continue;
        UT_CharString path;
        node->getRelativePath(top, path);
        if (!saveString(level, os, bufferKey(theBufferBase, i).buffer(), path.buffer(), ""))
            return false;
    }
    if (!saveBool(level, os, theFollowName, myFollowSelection, true))
        return false;
    for (int i = 0; i < n; ++i)
    {
        // A mode without a name is written as "automatic", the same text that is passed as the
        // default.
        const char *mode = CIV_UpdateMode::getName(myBuffers[size_t(i)].updateMode);
        if (!mode)
            mode = "automatic";
        if (!saveString(level, os, bufferKey(theUpdateBase, i).buffer(), mode, "automatic"))
            return false;
    }
    for (int i = 0; i < n; ++i)
    {
        OP_Node *node = getBufferNode(i);
        // The default source is the one the buffer's node proposes, or SOURCE_NONE with index 0
        // when there is no node. Mind the argument order: getViewerDefault() takes the index
        // before the kind, viewerSourceToString() the kind before the index.
        int kind = SOURCE_NONE, index = 0;
        if (node)
            node->getViewerDefault(index, kind);
        const UT_CharString value =
            viewerSourceToString(myBuffers[size_t(i)].sourceKind, myBuffers[size_t(i)].sourceIndex);
        const UT_CharString def = viewerSourceToString(kind, index);
        if (!saveString(level, os, bufferKey(theSourceBase, i).buffer(), value.buffer(),
                        def.buffer()))
            return false;
    }
    if (!saveBool(level, os, theOverlaysName, myNodeOverlays, true))
        return false;
    return IV_State::saveState(level, os);
}

// --- Commands ----------------------------------------------------------------


void
CIV_State::onFollowSelectionMode(const UI_ActionToggleValue &action)
{
    // The toggle works on a copy of the flag, so the member changes only through its setter, and
    // the setter runs only when toggleBool() reports a change.
    bool flag = myFollowSelection, changed = false;
    toggleBool(action, nullptr, flag, changed);
    if (changed)
        setFollowSelection(flag);
}

void
CIV_State::onNodeOverlays(const UI_ActionToggleValue &action)
{
    bool flag = myNodeOverlays, changed = false;
    toggleBool(action, nullptr, flag, changed);
    if (changed)
        setNodeOverlays(flag);
}

// Reads the flag for the given buffer, lets the action alter the copy, and stores it under the
// same index only if applyToggle() accepts.
void
CIV_State::toggleAutoKey(const UI_ActionToggleValue &action, int index)
{
    bool flag = getAutoKey(index);
    if (action.applyToggle(flag))
        setAutoKey(flag, index);
}

bool
CIV_State::takeUnknownAutoKeyName(const UI_ActionToggleValue &action) const
{
    // No row took the name: one that begins with the auto-key base has
    // text after it that names no buffer.
    const char *name = action.getName();
    // Only the prefix is compared, so "auto_key_mode_z" is reported and counted as taken.
    // Returning false leaves any other name to whoever is asked next.
    if (std::strncmp(name, theAutoKeyBase, std::strlen(theAutoKeyBase)) != 0)
        return false;
    reportError(2, name);
    return true;
}

// Each per-buffer name set_value sets or toggle_value toggles has a row for
// the bare name and one for each lettered name, one per buffer of the viewer.
static_assert(IV_State::NUM_BUFFERS == 3, "a row for each lettered value name");
// The subtraction proves that the bare name and its lettered ones follow each other without gaps:
// with the bare name at 10, the C name must be at 13 for three buffers.
static_assert(UI_ValueName::AUTO_UPDATE_MODE_C - UI_ValueName::AUTO_UPDATE_MODE ==
                      IV_State::NUM_BUFFERS &&
                  UI_ValueName::BUFFER_C - UI_ValueName::BUFFER == IV_State::NUM_BUFFERS &&
                  UI_ValueName::VIEWER_SOURCE_C - UI_ValueName::VIEWER_SOURCE ==
                      IV_State::NUM_BUFFERS &&
                  UI_ValueName::AUTO_KEY_MODE_C - UI_ValueName::AUTO_KEY_MODE ==
                      IV_State::NUM_BUFFERS,
              "a lettered value name for each buffer");

using Values = MSG_Handlers<CIV_State>;
// The template argument is the buffer index a row passes on, with -1 for the bare name. Adding a
// buffer needs a new row in each of the four lettered groups, and the assertions above stop the
// build until NUM_BUFFERS and the names are revisited.
const Values CIV_State::theValues = {
    Values::on<&CIV_State::onAutoUpdateModeOf<-1>>(UI_ValueName::getTable(),
                                                   UI_ValueName::AUTO_UPDATE_MODE),
    Values::on<&CIV_State::onAutoUpdateModeOf<0>>(UI_ValueName::getTable(),
                                                  UI_ValueName::AUTO_UPDATE_MODE_A),
    Values::on<&CIV_State::onAutoUpdateModeOf<1>>(UI_ValueName::getTable(),
                                                  UI_ValueName::AUTO_UPDATE_MODE_B),
    Values::on<&CIV_State::onAutoUpdateModeOf<2>>(UI_ValueName::getTable(),
                                                  UI_ValueName::AUTO_UPDATE_MODE_C),
    Values::on<&CIV_State::onBufferOf<-1>>(UI_ValueName::getTable(), UI_ValueName::BUFFER),
    Values::on<&CIV_State::onBufferOf<0>>(UI_ValueName::getTable(), UI_ValueName::BUFFER_A),
    Values::on<&CIV_State::onBufferOf<1>>(UI_ValueName::getTable(), UI_ValueName::BUFFER_B),
    Values::on<&CIV_State::onBufferOf<2>>(UI_ValueName::getTable(), UI_ValueName::BUFFER_C),
    Values::on<&CIV_State::onViewerSourceOf<-1>>(UI_ValueName::getTable(),
                                                 UI_ValueName::VIEWER_SOURCE),
    Values::on<&CIV_State::onViewerSourceOf<0>>(UI_ValueName::getTable(),
                                                UI_ValueName::VIEWER_SOURCE_A),
    Values::on<&CIV_State::onViewerSourceOf<1>>(UI_ValueName::getTable(),
                                                UI_ValueName::VIEWER_SOURCE_B),
    Values::on<&CIV_State::onViewerSourceOf<2>>(UI_ValueName::getTable(),
                                                UI_ValueName::VIEWER_SOURCE_C),
    // The names toggle_value toggles.
    Values::on<&CIV_State::onFollowSelectionMode>(UI_ValueName::getTable(),
                                                  UI_ValueName::FOLLOW_SELECTION_MODE),
    Values::on<&CIV_State::onAutoKeyModeOf<-1>>(UI_ValueName::getTable(),
                                                UI_ValueName::AUTO_KEY_MODE),
    Values::on<&CIV_State::onAutoKeyModeOf<0>>(UI_ValueName::getTable(),
                                               UI_ValueName::AUTO_KEY_MODE_A),
    Values::on<&CIV_State::onAutoKeyModeOf<1>>(UI_ValueName::getTable(),
                                               UI_ValueName::AUTO_KEY_MODE_B),
    Values::on<&CIV_State::onAutoKeyModeOf<2>>(UI_ValueName::getTable(),
                                               UI_ValueName::AUTO_KEY_MODE_C),
    Values::on<&CIV_State::onNodeOverlays>(UI_ValueName::getTable(), UI_ValueName::NODE_OVERLAYS),
};

// Offers the table's names first, then the two catch-all functions for names no row took, and the
// base state's names last. The lambdas capture this state, so the holders must not call them after
// it is gone.
void
CIV_State::addValueHolders(UI_ValueHolders &holders)
{
    UI_ValueHolders::After update = [this] { updateAllGenerators(); };
    holders.add(theValues, *this, update);
    holders.addNames(
        this, [this](const UI_ActionSetValue &action) { return takeUnknownBufferName(action); },
        [this](const UI_ActionToggleValue &action) { return takeUnknownAutoKeyName(action); },
        true, update);
    IV_State::addValueHolders(holders);
}

bool
CIV_State::takeUnknownBufferName(const UI_ActionSetValue &action) const
{
    // No row took the name: one that begins with a per-buffer base has
    // text after it that names no buffer. The update mode's and the viewer
    // source's are taken then; a buffer's may be the generic state's.
    const char *name = action.getName();
    // The bases are compared as prefixes and the first match decides. The return line compares
    // pointers, not text, which works because the list holds copies of the same constants:
    // "viewer_source_q" gives true, "buffer_q" gives false so that the search can go on.
    for (const char *base : {theUpdateBase, theSourceBase, theBufferBase})
        if (std::strncmp(name, base, std::strlen(base)) == 0)
        {
            reportError(2, name);
            return base != theBufferBase;
        }
    return false;
}

void
CIV_State::applyAutoUpdateMode(const UI_ActionSetValue &action, int index)
{
    const char *text = action.getValueText(0);
    int mode = 0;
    // An unknown mode name is reported with its text and the buffer keeps the mode it had.
    if (!CIV_UpdateMode::fromName(text, mode))
    {
        reportError(3, text);
        return;
    }
    setAutoUpdateMode(mode, index);
}

// Finds the named node below the top network and shows it in the buffer. A missing environment or
// value is ignored silently, whereas a name that leads to no node is reported.
void
CIV_State::applyBuffer(const UI_ActionSetValue &action, int index)
{
    if (!myEnvironment)
        return;
    const char *text = action.getValueText(0);
    if (!text)
        return;
    OP_Node *shown = getBufferNode(index);
    // Naming the node already shown by its full path ends here without a search. A relative path
    // to the same node gets past this test and is caught by the comparison with the shown node at
    // the end.
    if (shown && shown->getFullPath().compare(text) == 0)
        return;
    OP_Node *top = topOf(myEnvironment);
    OP_Node *found = nullptr;
    if (top)
    {
        // A full path is taken below the top network as well as a relative
        // one.
        UT_CharString prefix = top->getFullPath();
        // The slash keeps a sibling with a longer name from matching: with the top at
        // "/img/comp1", the text "/img/comp1/blur1" becomes "blur1", but "/img/comp10/blur1" is
        // left whole.
        prefix.append("/");
        const char *path = text;
        if (std::strncmp(path, prefix.buffer(), size_t(prefix.length())) == 0)
            path += prefix.length();
        // A text that is just the prefix leaves an empty path. It counts as not found, as does any
        // text when there is no top network.
        found = *path ? top->findNodeByPath(path) : nullptr;
    }
    if (!found)
    {
        reportError(4, text);
        return;
    }
    if (found != shown)
        setBufferNode(found, index);
}

void
CIV_State::applyViewerSource(const UI_ActionSetValue &action, int index)
{
    if (action.isStep())
    {
        stepSource(action, index);
        return;
    }
    // The source is kept under the buffer that sourceBufferIndex() gives, so the reads here and
    // the final write must all use that number rather than the raw index.
    const int buffer = sourceBufferIndex(index);
    int kind = getViewerSourceKind(buffer);
    int sourceIndex = getViewerSourceIndex(buffer);
    const char *value = action.getValueText(0);
    if (!value || viewerSourceToString(kind, sourceIndex).compare(value) == 0)
        return;
    // The whole text is checked before anything changes: bad input leaves
    // the source as it was.
    const std::string text(value);
    // Splitting at the last underscore lets a kind name contain underscores itself: "abc_de_3"
    // splits into the kind name "abc_de" and the number "3".
    const size_t split = text.rfind('_');
    std::string kindName = text;
    bool ok = true;
    // Without an underscore the whole text is still tried as a kind name below, so one bad value
    // can report both errors 6 and 7.
    if (split == std::string::npos)
    {
        reportError(6, value);
    }
    else
    {
        const std::string number = text.substr(split + 1);
        unsigned n = 0;
        // Numbers in the text count from 1 and the stored index from 0, so "3" gives 2, and "0" is
        // refused because it has no index.
        if (!UTparseUInt(number.c_str(), &n) || n == 0)
        {
            reportError(5, number.c_str());
            ok = false;
        }
        else
            sourceIndex = int(n - 1);
        kindName = text.substr(0, split);
    }
    if (!viewerSourceKind(kindName.c_str(), kind))
    {
        reportError(7, kindName.c_str());
        ok = false;
    }
    // A known kind name alone is not enough: a value without a number is refused here even when
    // the kind lookup succeeded.
    if (split == std::string::npos)
        ok = false;
    if (ok)
        setViewerSource(kind, sourceIndex, getViewerSourceFlag(buffer), true, buffer);
}

void
CIV_State::stepSource(const UI_ActionSetValue &action, int index)
{
    // Steps through the inputs, outputs and extra viewer outputs of the
    // node, wrapping at both ends.
    const int buffer = sourceBufferIndex(index);
    int kind = getViewerSourceKind(buffer);
    int sourceIndex = getViewerSourceIndex(buffer);
    OP_Node *node = getBufferNode(index);
    const int total = sourceCount(node);
    if (!node || total == 0)
        return;
    // Kind and index are flattened into one position across all the node's sources, so that a
    // single step can cross from one kind to the next.
    int position = sourcePosition(node, kind, sourceIndex);
    if (!action.applyValue(position, 0))
        return;
    // Of five sources, stepping up from 4 gives 5 and lands on 0, and stepping down from 0 gives
    // -1 and lands on 4. A larger overshoot also lands on the end source, since the excess is not
    // carried over: 7 becomes 0 as well.
    if (position < 0)
        position = total - 1;
    else if (position >= total)
        position = 0;
    sourceFromPosition(node, position, kind, sourceIndex);
    setViewerSource(kind, sourceIndex, getViewerSourceFlag(buffer), true, buffer);
}

void
CIV_State::updateAllGenerators()
{
    // Runs as the follow-up handed to the value holders, and passes over buffers that have no
    // generator.
    for (int i = 0; i < getNumBuffers(); ++i)
        if (IS_ImgGenerator *generator = getImageGenerator(i))
            generator->update();
}
