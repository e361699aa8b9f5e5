/*
 * Keeps a parameter's references to nodes and other parameters up to date and lists them.
 * updateReferences() rewrites the stored text of a reference parameter, or the expressions in the
 * curve of another one, and then rebuilds the dependencies. collectReferences() reads the same two
 * sources, and also scans the text of parameters that may contain variables. Both work with the
 * owner's expression context pushed while curves are handled.
 */
#include "PRM_Parm.h"

#include "FC_Curve.h"
#include "FC_CurveTree.h"
#include "FRD_Value.h"
#include "MSG_Address.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PRM_Decl.h"
#include "PRM_DeclRange.h"
#include "PRM_LoadFixups.h"
#include "PRM_Owner.h"
#include "PRM_ParmPrivate.h"
#include "UT_CharString.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_EvalContext.h"
#include "XPR_NodeParm.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Replaces a leading part of text that equals prefix and ends at a name
// boundary (the end, or one of the stop characters) by replacement.
bool
replaceLeading(UT_CharString &text, int from, const UT_CharString &prefix,
               const UT_CharString &replacement, const char *stops)
{
    // With prefix "/comp/blur", replacement "/comp/soft" and stops ":/", "/comp/blur:size" becomes
    // "/comp/soft:size", while "/comp/blur1:size" is left alone because "1" is no stop.
    int n = prefix.length();
    const char *s = text.buffer();
    if (!s || n == 0 || text.length() - from < n
        || std::strncmp(s + from, prefix.buffer(), size_t(n)) != 0)
        return false;
    // The length check above keeps this index within the text or on its terminator.
    char next = s[from + n];
    if (next != '\0' && !std::strchr(stops, next))
        return false;
    // The result is built separately because s points into text until the assignment.
    UT_CharString result(s, from);
    result.append(replacement.buffer());
    result.append(s + from + n);
    text = result;
    return true;
}

// The node path from its second "/" on: the path without the name of the
// root network.
UT_CharString
pathBelowRoot(const char *path)
{
    // "/a/b/c" gives "/b/c"; a null path or one with fewer than two slashes leaves second null.
    const char *first = path ? std::strchr(path, '/') : nullptr;
    const char *second = first ? std::strchr(first + 1, '/') : nullptr;
    return UT_CharString(second);
}

bool
isIdentifierChar(char c, bool first)
{
    // The casts are needed because the character tests are undefined for negative char values.
    return c == '_' || std::isalpha((unsigned char)c) || (!first && std::isdigit((unsigned char)c));
}

} // namespace

void
PRM_Parm::updateReferences(const char *oldNodePath, const char *newNodePath,
                           const char *oldName, const char *newName)
{
    if (getDecl()->getFlags() & PRM_FLAG_PARM_REFERENCE)
    {
        UT_CharString text;
        getString(text, theFrameOne);
        UT_CharString oldBase = pathBelowRoot(oldNodePath);
        UT_CharString newBase = pathBelowRoot(newNodePath);
        // Whole names only: the path must end at ":" or "/", the name at "."
        // or the end, so that renaming blur leaves blur1 alone.
        bool pathMatches = oldBase.isEmpty()
            || (text.buffer() && std::strncmp(text.buffer(), oldBase.buffer(),
                                              size_t(oldBase.length())) == 0
                && std::strchr(":/", text.buffer()[oldBase.length()]));
        // A text that ends right after the path matches as well, since strchr also finds the
        // terminator.
        if (pathMatches)
        {
            if (oldBase.compare(newBase) != 0)
                replaceLeading(text, 0, oldBase, newBase, ":/");
            int colon = text.findChar(':');
            if (colon >= 0)
                replaceLeading(text, colon + 1, UT_CharString(oldName),
                               UT_CharString(newName), ".");
        }
        // The text is written back even if nothing was replaced, and before the rebuild, which has
        // to see the new names.
        setString(text.buffer(), theFrameOne, false, false);
        rebuildDependencies();
        return;
    }
    PRM_Owner *owner = getOwner();
    // The context stays pushed until the method returns, so the renaming and the rebuild both run
    // in it.
    ContextPush push(owner ? owner->getExprContext() : nullptr);
    if (myCurve)
    {
        // Expressions name nodes by their path below the project's top
        // network, as the reference parameters above do.
        UT_CharString oldBase = pathBelowRoot(oldNodePath);
        UT_CharString newBase = pathBelowRoot(newNodePath);
        myCurve->renameReferences(oldBase.buffer(), newBase.buffer(), oldName, newName);
        rebuildDependencies();
    }
}

// Adds to both collections without clearing them. The cases exclude each other: the reference flag
// wins over the variables flag, and the curve is asked only when neither is set.
void
PRM_Parm::collectReferences(PRM_NodeRefSet &refs, PRM_VarNameList &variables)
{
    PRM_Owner *owner = getOwner();
    ContextPush push(owner ? owner->getExprContext() : nullptr);
    unsigned flags = getDecl()->getFlags();
    if (flags & PRM_FLAG_PARM_REFERENCE)
    {
        UT_CharString text;
        XPR_NodeParm ref;
        if (getString(text, theFrameOne) && !text.isEmpty() && ref.setFromText(text))
            refs.insert(ref);
    }
    else if (flags & PRM_FLAG_VARIABLES)
    {
        UT_CharString text;
        getString(text, theFrameOne);
        const char *s = text.buffer();
        // The search resumes right after each "$", so "$$F" skips the first sign and yields F.
        // "$A/$B2.x" yields A and B2, and "$4" yields nothing because a name cannot start with a
        // digit.
        for (const char *p = s ? std::strchr(s, '$') : nullptr; p; p = std::strchr(p + 1, '$'))
        {
            const char *q = p + 1;
            while (*q && isIdentifierChar(*q, q == p + 1))
                ++q;
            if (q > p + 1)
                variables.emplace_back(p + 1, int(q - p - 1));
        }
    }
    else if (myCurve)
    {
        myCurve->getParmReferences(refs);
        myCurve->getVariableReferences(variables);
    }
}
