/*
 * Sorts file names, folds runs of numbered names into frame patterns, and expands home, variable
 * and frame references in text. Names come from a PI_FileIDList, which must be sorted first,
 * because PIfindSequences compares neighbours only; it appends patterns with frame metadata, and
 * single names, to a PI_FileIDSeqList. The patterns are written so that PIexpandFrameVars can turn
 * them back into a file name for a given time. The fpi functions at the end offer the same code to
 * plug-ins, with null checks and caller-sized output buffers. A metadata record belongs to the
 * sequence list once added.
 */
#include "PI_FileID.h"

#include "OS_Env.h"
#include "OS_File.h"
#include "PI_EvalContext.h"
#include "PI_FileIDList.h"
#include "PI_FileIDSeqList.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "PI_PluginMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "UT_String.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Tests the ASCII range itself, so a digit run holds only characters from which PIexpandFrameVars
// can subtract '0'.
bool
isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The cast is needed because std::isalpha is undefined for negative values other than EOF, which
// bytes above 127 become where char is signed. isAlnum and lower cast for the same reason.
bool
isAlpha(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool
isAlnum(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

int
lower(char c)
{
    return std::tolower(static_cast<unsigned char>(c));
}

// The natural comparison of the default order: <0, 0 or >0, with the first
// difference in the length of equal-valued digit runs in runTie (negative
// when a's run is the longer).
int
compareNatural(const char *a, const char *b, int &runTie)
{
    runTie = 0;
    while (*a && *b)
    {
        // Both names are at a digit run, so the runs are compared as numbers of any length without
        // converting them. For img9 and img10 that is one significant digit against two, so img9
        // comes first.
        if (isDigit(*a) && isDigit(*b))
        {
            // sa and sb move past leading zeros while a and b stay at the start of the whole run,
            // which the tie test below needs. A run of zeros alone keeps no significant digits and
            // so counts as zero.
            const char *sa = a, *sb = b;
            while (*sa == '0')
                ++sa;
            while (*sb == '0')
                ++sb;
            const char *ea = sa, *eb = sb;
            while (isDigit(*ea))
                ++ea;
            while (isDigit(*eb))
                ++eb;
            // More significant digits: the larger number.
            if (ea - sa != eb - sb)
                return (ea - sa) < (eb - sb) ? -1 : 1;
            // With equally many significant digits, character order is also numeric order.
            int c = strncmp(sa, sb, size_t(ea - sa));
            if (c != 0)
                return c;
            // Only the first difference is kept, and it decides nothing yet: a01 and a1 have runs
            // of 2 and 1, so runTie becomes -1, but any later difference in the names outranks it.
            if (runTie == 0 && (ea - a) != (eb - b))
                runTie = (ea - a) > (eb - b) ? -1 : 1;
            a = ea;
            b = eb;
            continue;
        }
        int ca = lower(*a), cb = lower(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++a;
        ++b;
    }
    // At most one name has text left here, and the one that ran out sorts first.
    if (*a)
        return 1;
    if (*b)
        return -1;
    return 0;
}

//---------------------------------------------------------------------------
// Sequences.

struct Sequence
{
    // True from a successful formPair until closeSequence resets the whole struct.
    bool active = false;
    std::string pattern;
    // Length of the literal text before the frame number. The same characters open pattern, so
    // extendSequence reads the prefix from there.
    size_t prefixLength = 0;
    std::string suffix;
    // Wider than the parsed int frames, so subtracting two of them cannot overflow.
    long long start = 0;
    long long end = -1;
    // The largest gap by which the range has grown, not a common step: frames 1, 2, 5 give 3.
    long long increment = 0;
};

// The pattern of a sequence from the first file's prefix, frame digits and
// suffix.
std::string
makePattern(const std::string &prefix, const std::string &digits, const std::string &suffix)
{
    // A letter straight after the number would be read as part of the variable name, so
    // img001b.pic becomes img${F3}b.pic, while img001.pic needs no braces.
    bool brace = !suffix.empty() && isAlnum(suffix[0]);
    std::string pattern = prefix;
    pattern += '$';
    if (brace)
        pattern += '{';
    pattern += 'F';
    // A leading zero shows a padded width: 001 gives $F3, while 9, 100 and a single 0 give plain
    // $F.
    if (digits.size() > 1 && digits[0] == '0')
        pattern += std::to_string(digits.size());
    if (brace)
        pattern += '}';
    pattern += suffix;
    return pattern;
}

// Whether x and y are two frames of one sequence; fills the sequence.
bool
formPair(const char *x, const char *y, Sequence &seq)
{
    // For shot2_001.exr and shot2_002.exr, the equal 2 is passed over as constant, i stops at 6,
    // and the runs 001 and 002 give the pattern shot2_$F3.exr with range 1 to 2 and increment 1.
    size_t i = 0;
    for (;;)
    {
        while (x[i] && !isDigit(x[i]))
        {
            if (x[i] != y[i])
                return false;
            ++i;
        }
        // If x ends here no number differs, as with two identical names. Reading y[i] stays in
        // bounds because everything before it matched x.
        if (!x[i] || !isDigit(y[i]))
            return false;
        size_t nx = 0, ny = 0;
        while (isDigit(x[i + nx]))
            ++nx;
        while (isDigit(y[i + ny]))
            ++ny;
        if (nx == ny && strncmp(x + i, y + i, nx) == 0)
        {
            // A constant number (a take, a shot) before the frame number.
            i += nx;
            continue;
        }
        std::string rx(x + i, nx), ry(y + i, ny);
        int a, b;
        // A run that does not parse as an int prevents the pair, and PIfindSequences then adds x
        // as a single file.
        if (!UTparseInt(rx.c_str(), &a) || !UTparseInt(ry.c_str(), &b))
            return false;
        const char *sx = x + i + nx;
        const char *sy = y + i + ny;
        // Only one number may differ, so the rest must match exactly, including case.
        if (strcmp(sx, sy) != 0)
            return false;
        seq.active = true;
        seq.prefixLength = i;
        seq.suffix = sx;
        seq.pattern = makePattern(std::string(x, i), rx, seq.suffix);
        seq.start = a < b ? a : b;
        seq.end = a < b ? b : a;
        seq.increment = seq.end - seq.start;
        return true;
    }
}

// Whether the name is one more frame of the sequence; widens its range.
bool
extendSequence(Sequence &seq, const char *name)
{
    size_t n = strlen(name);
    if (n <= seq.prefixLength || strncmp(name, seq.pattern.c_str(), seq.prefixLength) != 0)
        return false;
    const char *digits = name + seq.prefixLength;
    size_t count = 0;
    while (isDigit(digits[count]))
        ++count;
    if (count == 0)
        return false;
    int frame;
    if (!UTparseInt(std::string(digits, count).c_str(), &frame))
        return false;
    // Nothing in seq has been changed up to here, so a refused name leaves it ready for
    // closeSequence.
    if (strcmp(digits + count, seq.suffix.c_str()) != 0)
        return false;
    // The range can grow at either end; a frame already inside it is accepted and changes nothing.
    if (frame < seq.start)
    {
        long long gap = seq.start - frame;
        seq.start = frame;
        if (gap > seq.increment)
            seq.increment = gap;
    }
    else if (frame > seq.end)
    {
        long long gap = frame - seq.end;
        seq.end = frame;
        if (gap > seq.increment)
            seq.increment = gap;
    }
    return true;
}

// Saturates instead of letting the cast change the value: 3000000000 becomes 2147483647.
int
clampToInt(long long value)
{
    if (value > 2147483647LL)
        return 2147483647;
    if (value < -2147483647LL - 1)
        return int(-2147483647LL - 1);
    return int(value);
}

// Passes a new record to the list, which owns it from then on, and resets seq so that another
// sequence can be opened.
void
closeSequence(PI_FileIDSeqList &sequences, Sequence &seq)
{
    PI_Metadata *metadata = new PI_Metadata;
    metadata->setInt32("IMG_SEQ_STARTFRAME", clampToInt(seq.start));
    metadata->setInt32("IMG_SEQ_ENDFRAME", clampToInt(seq.end));
    metadata->setInt32("IMG_SEQ_INCR", clampToInt(seq.increment));
    sequences.add(seq.pattern.c_str(), metadata);
    seq = Sequence();
}

//---------------------------------------------------------------------------
// Variables.

// The value of a variable: a global of the current project, else the
// environment.
bool
lookUpVariable(const std::string &name, UT_CharString &value)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PREF_Manager *prefs = PREF_Manager::get();
    if (mgr && prefs)
    {
        // When there is a context its project name is the one used, even if empty; the manager's
        // name serves only without a context.
        PI_EvalContext *context = mgr->getContext();
        const char *project = context ? context->getProjectName() : mgr->getProjectName();
        if (project && *project)
        {
            // For a project named demo the group is demo/Globals. A missing group, a missing value
            // or a failed getString falls through to the environment.
            UT_CharString path(project);
            path.append("/Globals");
            if (PREF_Group *globals = prefs->findGroup(path.buffer()))
                if (PREF_Value *found = globals->findValue(name.c_str()))
                    if (found->getString(value))
                        return true;
        }
    }
    OS_Env *env = OS_Env::get();
    return env && env->getString(name.c_str(), value);
}

// Copies the text into buffer, cut to size - 1 characters and terminated.
void
copyCut(const UT_CharString &text, char *buffer, int size)
{
    // size must be at least 1, or size - 1 would wrap when converted to size_t. With size 5, the
    // text abcdef is stored as abcd and a terminator.
    size_t n = size_t(text.length());
    if (n > size_t(size - 1))
        n = size_t(size - 1);
    if (n)
        memcpy(buffer, text.buffer(), n);
    buffer[n] = '\0';
}

// Only letters and digits belong to a name, so $SHOT_v2 refers to SHOT. makePattern relies on this
// same rule when it decides whether braces are needed.
size_t
identifierEnd(const char *text, size_t at)
{
    while (isAlnum(text[at]))
        ++at;
    return at;
}
} // namespace

//---------------------------------------------------------------------------
// Order and sequences.

bool
PIfileIDLess(const char *a, const char *b)
{
    // Null sorts before any text, and two nulls are equal, which keeps the order strict.
    if (!a || !b)
        return !a && b;
    int tie;
    int c = compareNatural(a, b, tie);
    if (c != 0)
        return c < 0;
    if (tie != 0)
        return tie < 0;
    return strcmp(a, b) < 0;
}

void
PIsortFileIDs(PI_FileIDList &list)
{
    PIstableSort(list.getNames(), [](const UT_CharString &a, const UT_CharString &b) {
        return PIfileIDLess(a.buffer() ? a.buffer() : "", b.buffer() ? b.buffer() : "");
    });
}

void
PIfindSequences(PI_FileIDSeqList &sequences, const PI_FileIDList &files)
{
    // One pass with at most one open sequence. The sorted names a1, a2, a3, b give a$F with range
    // 1 to 3, then b as a single file.
    Sequence seq;
    int n = files.size();
    for (int i = 0; i < n; ++i)
    {
        const char *name = files.get(i);
        if (seq.active)
        {
            if (extendSequence(seq, name))
                continue;
            // The name that ended the sequence is not consumed: it goes on to the pair test below
            // and may open the next one.
            closeSequence(sequences, seq);
        }
        if (i + 1 < n && formPair(name, files.get(i + 1), seq))
        {
            // formPair has used the following name too, so it must be skipped as well.
            ++i;
            continue;
        }
        sequences.add(name, nullptr);
    }
    if (seq.active)
        closeSequence(sequences, seq);
}

//---------------------------------------------------------------------------
// Expansion.

bool
PIfindGlobalVar(const char *name, UT_CharString &value)
{
    return name && *name && lookUpVariable(name, value);
}

void
PIexpandGlobalVars(const char *text, UT_CharString &out)
{
    // out is emptied before text is read, so text must not point into out.
    out = "";
    if (!text)
        return;
    size_t i = 0;
    // A home directory is named only at the very start of the text: a "~"
    // anywhere else is part of a file name (backup names end with one).
    if (text[0] == '~')
    {
        size_t end = 1;
        UT_CharString home;
        bool found;
        if (isAlpha(text[1]))
        {
            end = identifierEnd(text, 1);
            std::string login(text + 1, end - 1);
            found = OSgetHomeDirectory(login.c_str(), home);
        }
        else
            // The running user's home follows HOME, as the preferences do.
            found = OSgetUserHome(home);
        // Without a home directory the name stays as written, rather than
        // turning into a path from the root.
        if (found)
        {
            // i moves past the part replaced by the home directory. If none was found it stays 0,
            // and the loop below copies the "~" like any other character.
            out.append(home);
            i = end;
        }
    }
    while (text[i])
    {
        char c = text[i];
        if (c != '$')
        {
            out.append(c);
            ++i;
            continue;
        }
        std::string name;
        if (text[i + 1] == '{')
        {
            // Without a closing brace the rest of the text is taken as the name, and i stops on
            // the terminator so that the loop ends.
            size_t end = i + 2;
            while (text[end] && text[end] != '}')
                ++end;
            name.assign(text + i + 2, end - i - 2);
            i = text[end] ? end + 1 : end;
        }
        else if (isAlpha(text[i + 1]))
        {
            size_t end = identifierEnd(text, i + 1);
            name.assign(text + i + 1, end - i - 1);
            i = end;
        }
        else
        {
            // A "$" that starts no name, as in "$5" or at the end of the text, is kept literally.
            out.append('$');
            ++i;
            continue;
        }
        UT_CharString value;
        // The value is appended and never scanned again, so a "$" inside it is not expanded and a
        // variable cannot recurse.
        if (lookUpVariable(name, value))
            out.append(value);
        else
        {
            out.append('$');
            out.append(name.c_str());
        }
    }
}

void
PIexpandFrameVars(const char *text, float time, UT_CharString &out)
{
    // As in PIexpandGlobalVars, text must not point into out.
    out = "";
    if (!text)
        return;
    int frame = fpiRound(time);
    size_t i = 0;
    while (text[i])
    {
        if (text[i] != '$')
        {
            out.append(text[i]);
            ++i;
            continue;
        }
        ++i;
        bool braced = text[i] == '{';
        if (braced)
            ++i;
        size_t end = identifierEnd(text, i);
        std::string name(text + i, end - i);
        i = end;
        // The brace only marks where the name ends, so it is dropped from the output: ${F3}b at
        // frame 7 keeps the b directly after the padded number.
        if (braced && text[i] == '}')
            ++i;
        if (!name.empty() && name[0] == 'F')
        {
            if (name.size() > 1 && isDigit(name[1]))
            {
                int width = 0;
                // Digits are read only while width is below 1000, so it cannot exceed 9999 and the
                // int cannot overflow.
                for (size_t k = 1; k < name.size() && isDigit(name[k]) && width < 1000; ++k)
                    width = width * 10 + (name[k] - '0');
                out.append(UTintToTextPadded(frame, width));
            }
            else
                out.append(UTintToText(frame));
        }
        else
        {
            // An empty name arrives here too, so a lone "$" is written back unchanged.
            out.append('$');
            out.append(name.c_str());
        }
    }
}

//---------------------------------------------------------------------------
// Sequence lists.

PI_FileIDSeqList::~PI_FileIDSeqList()
{
    // Elements hold plain pointers that do not free their records, so the list has to.
    clear();
}

const char *
PI_FileIDSeqList::getName(int index) const
{
    return index >= 0 && index < size() ? myElements[size_t(index)].name.buffer() : nullptr;
}

PI_Metadata *
PI_FileIDSeqList::getMetadata(int index) const
{
    return index >= 0 && index < size() ? myElements[size_t(index)].metadata : nullptr;
}

void
PI_FileIDSeqList::add(const char *name, PI_Metadata *metadata)
{
    if (!name || !*name)
    {
        // Ownership passes on every call, even a refused one, so a caller must not touch the
        // record afterwards.
        delete metadata;
        return;
    }
    Element element;
    element.name = name;
    element.metadata = metadata;
    myElements.push_back(std::move(element));
}

void
PI_FileIDSeqList::clear()
{
    for (Element &element : myElements)
        delete element.metadata;
    myElements.clear();
}

//---------------------------------------------------------------------------
// Host functions.

PI_FileIDList *
fpiCreateFileIDList()
{
    return new PI_FileIDList;
}

void
fpiDeleteFileIDList(PI_FileIDList *list)
{
    delete list;
}

void
fpiAddFileIDToList(PI_FileIDList *list, const char *name)
{
    if (list)
        list->add(name);
}

void
fpiSortFileIDList(PI_FileIDList *list, CPI_CompareFunc compare)
{
    if (!list)
        return;
    if (!compare)
    {
        PIsortFileIDs(*list);
        return;
    }
    // Only a negative answer counts as less, so names the plug-in calls equal keep their order.
    PIstableSort(list->getNames(), [compare](const UT_CharString &a, const UT_CharString &b) {
        return compare(a.buffer(), b.buffer()) < 0;
    });
}

int
fpiGetFileIDListSize(PI_FileIDList *list)
{
    return list ? list->size() : 0;
}

const char *
fpiGetFileIDFromList(PI_FileIDList *list, int index)
{
    // The pointer refers to the list's own string, so it must not be freed or used once the list
    // is changed or deleted.
    return list ? list->get(index) : nullptr;
}

PI_FileIDSeqList *
fpiCreateFileIDSeqList()
{
    return new PI_FileIDSeqList;
}

void
fpiDeleteFileIDSeqList(PI_FileIDSeqList *list)
{
    // The destructor also releases every metadata record still in the list.
    delete list;
}

void
fpiAddFileIDToSeqList(PI_FileIDSeqList *list, const char *name, PI_Metadata *metadata)
{
    // A name that is not added leaves the record with its caller.
    if (list && name && *name)
        list->add(name, metadata);
}

void
fpiSortFileIDSeqList(PI_FileIDSeqList *list, CPI_CompareFunc compare)
{
    if (!list)
        return;
    using Element = PI_FileIDSeqList::Element;
    // Sorting moves elements through a scratch vector and leaves copies of the metadata pointers
    // behind. That is harmless because destroying an Element does not delete its record.
    if (!compare)
        PIstableSort(list->getElements(), [](const Element &a, const Element &b) {
            return a.name.compare(b.name) < 0;
        });
    else
        PIstableSort(list->getElements(), [compare](const Element &a, const Element &b) {
            return compare(a.name.buffer(), b.name.buffer()) < 0;
        });
}

int
fpiGetFileIDSeqListSize(PI_FileIDSeqList *list)
{
    return list ? list->size() : 0;
}

const char *
fpiGetFileIDFromSeqList(PI_FileIDSeqList *list, int index)
{
    return list ? list->getName(index) : nullptr;
}

PI_Metadata *
fpiGetMetadataFromSeqList(PI_FileIDSeqList *list, int index)
{
    // The record stays owned by the list; null also stands for a single file.
    return list ? list->getMetadata(index) : nullptr;
}

int
fpiDefaultSeqSearch(PI_FileIDSeqList *sequences, PI_FileIDList *files)
{
    if (!sequences || !files)
        return 0;
    // Results are appended to what the list already holds; PI_FileMgr::findSequences empties it
    // beforehand.
    PIfindSequences(*sequences, *files);
    return 1;
}

int
fpiDefaultGlobalVarExpand(const char *text, char *buffer, int size)
{
    // Below two bytes there is no room for a character and the terminator, so the buffer is left
    // untouched.
    if (!text || !buffer || size < 2)
        return 0;
    UT_CharString out;
    PIexpandGlobalVars(text, out);
    copyCut(out, buffer, size);
    return 0;
}

int
fpiDefaultFrameVarExpand(const char *text, char *buffer, int size, float time)
{
    if (!text || !buffer || size < 2)
        return 0;
    UT_CharString out;
    PIexpandFrameVars(text, time, out);
    // A longer result is cut silently, and the return value does not tell.
    copyCut(out, buffer, size);
    return 1;
}
