#ifndef FC_Expression_h
#define FC_Expression_h

#include "FC_Interp.h"

#include "UT_CharString.h"

#include <atomic>
#include <mutex>

class XPR_EvalContext;
class XPR_ExprNode;

// A segment whose value is an expression of the time ($F) and of whatever
// the context below it offers (other parameters, globals, the node's
// image sizes), instead of a blend of the two keys.
//
// The text is compiled on first use and kept. Evaluation pushes an
// FC_EvalContext for the time on the calling thread's context stack. The
// executioner thread and the main thread may evaluate one segment at the
// same time: the thread that holds the segment's compiled tree evaluates
// it, another one compiles a tree of its own for that evaluation, since
// evaluation writes into the tree.
class FC_Expression : public FC_Interp
{
public:
    // The text "0", compiled on first use.
    FC_Expression();
    // Compiled at once; a syntax error is reported when it is evaluated.
    explicit FC_Expression(const char *text);
    ~FC_Expression() override;

    bool getText(UT_CharString &out) const;
    // Stores the text; it is compiled again on its next use. Not while this
    // segment is being evaluated on the calling thread; evaluations on
    // other threads see the old text or the new one.
    void setText(const char *text);
    // Compiles the text now; a syntax error goes to the context's addError
    // (when one is given) with the parser's message and position.
    void compile(XPR_EvalContext *errors);
    // Whether the text compiles, without keeping the tree; when it does
    // not, the parser's message and the offset at which it found the error.
    bool reads(UT_CharString &message, int &position) const;

    // Equal texts, character for character.
    bool operator==(const FC_Interp &other) const override;
    int getType() const override { return FC_INTERP_EXPRESSION; }
    // The expression's value at time as a float; the keys are not used.
    // Fails with the parser's error, "Recursive expressions are not
    // allowed!" (out becomes 0) when the expression reaches this segment
    // again, or "Expression is not a number".
    bool evaluate(UT_Value &out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
                  const UT_Frame &t1, const UT_Value &v1) const override;
    // The same expression.
    void split(FC_Interp *&out, const UT_Frame &time, const UT_Frame &t0, const UT_Value &v0,
               const UT_Frame &t1, const UT_Value &v1) const override;

    void getParmReferences(std::set<XPR_NodeParm> &refs) const override;
    void getVariableReferences(std::vector<UT_CharString> &names) const override;
    // Rewrites the references to the renamed node or parameter (paths such
    // as "/g1/blur1", dotted names) and takes the printed expression as the
    // new text.
    void renameReferences(const char *oldPath, const char *newPath, const char *oldName,
                          const char *newName) override;

    FC_Interp *clone() const override;
    // expression "text"; a text that a quoted word cannot hold as it is
    // (double quotes, backslashes, line breaks) is written with the escapes
    // of the text formats, which FC_Interp::createByName resolves.
    void save(UT_CharString &out) const override;
    // Exactly "expression" and the text.
    bool load(const std::vector<char *> &words) override;
    // expression( "text" ); a text that a quoted word cannot hold as it is
    // (double quotes, backslashes, line breaks) is written with the escapes
    // of the text formats.
    bool write(OS_Stream &stream) const override;

private:
    // A new tree of the text, or null after reporting the syntax error.
    static XPR_ExprNode *compileText(const char *text, XPR_EvalContext *errors);
    // Calls f with the compiled tree (the kept one when this thread can
    // take it, else a tree of its own); nothing when the text does not
    // compile.
    template <typename F> void withTree(XPR_EvalContext *errors, F f) const;

    // The kept tree's lock: one atomic exchange to take it and a store to
    // give it back, since every evaluation of the segment takes it. Writers
    // (setText, compile) wait for it; evaluators only try.
    bool tryLock() const
    {
        return !myLocked.load(std::memory_order_relaxed)
            && !myLocked.exchange(true, std::memory_order_acquire);
    }
    void lock() const;
    void unlock() const { myLocked.store(false, std::memory_order_release); }
    // Gives a lock that has been taken back when it goes.
    class Held
    {
    public:
        explicit Held(const FC_Expression &segment) : mySegment(segment) {}
        ~Held() { mySegment.unlock(); }
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;

    private:
        const FC_Expression &mySegment;
    };

    // The text, copied under its own lock by every reader but the thread
    // that holds the tree (setText takes both locks).
    UT_CharString textCopy() const;
    UT_CharString myText;
    mutable std::mutex myTextMutex;
    // The kept tree; null until compiled.
    mutable XPR_ExprNode *myTree = nullptr;
    mutable std::atomic<bool> myLocked{false};
};

#endif
