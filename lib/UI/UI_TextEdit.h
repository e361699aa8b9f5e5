#ifndef UI_TextEdit_h
#define UI_TextEdit_h

#include "UI_TextFeel.h"

#include <string>
#include <vector>

// The editable text feel: shows its value's text by input type (0 and 1
// any text, 2 float, 3 integer), filters typed and pasted characters by
// that type, and writes the text back into the value when it loses the
// keyboard focus (one announcement, only when the text changed). Escape
// restores the value's text, Return commits, Tab moves the focus on.
class UI_TextEdit : public UI_TextFeel
{
public:
    UI_TextEdit(int inputType, bool multiLine, int visibleLines, LO_Look *look, int width,
                int height);
    ~UI_TextEdit() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void valueChanged(int reason) override;
    void getNaturalSize(int &width, int &height) override;
    void leftPress(RE_Event &event) override;
    // With a reason set, the field says it on the status line and takes
    // the focus, so that what is typed next is refused here instead of
    // reaching the hot keys.
    void disabledPress(RE_Event &event) override;
    bool explainsWhenDisabled() const override { return !myDisabledReason.empty(); }
    void focusIn() override;
    void focusOut() override;
    bool handleKey(RE_Event *event) override;
    // An open and enabled text edit is a focus target itself.
    UI_Feel *findNextFeel(UI_Feel *from) override;
    UI_Feel *findPreviousFeel(UI_Feel *from) override;

    // A type outside 0-3 is refused with a warning; the old one stays.
    void setInputType(int type);
    int getInputType() const { return myInputType; }
    void setShowInfinityAsDashes(bool on) { myShowInfinityAsDashes = on; }
    bool getShowInfinityAsDashes() const { return myShowInfinityAsDashes; }
    void setPassConfirmActions(bool on) { myPassConfirmActions = on; }
    bool getPassConfirmActions() const { return myPassConfirmActions; }
    // A number field whose value can also be given as an expression takes
    // every character; a committed text that does not read as a number
    // goes to this string value (announced with reason 1, this field the
    // source) instead of the field's own value. Not owned; null for a
    // field of numbers only.
    void setExpressionValue(UI_Value *value) { myExpressionValue = value; }
    UI_Value *getExpressionValue() const { return myExpressionValue; }
    // The name the field's messages give it (its row's label).
    void setFieldName(const char *name) { myFieldName = name ? name : ""; }
    // Why the field takes no input while it is disabled; empty: it does
    // not say.
    void setDisabledReason(const std::string &why) { myDisabledReason = why; }
    const std::string &getDisabledReason() const { return myDisabledReason; }
    const std::string &getFieldName() const { return myFieldName; }
    // Whether the whole text reads as a number of the input type (always
    // true for the text types).
    static bool readsAsNumber(int inputType, const char *text);
    // The text of the whole number nearest to a number with a fraction
    // typed into an integer field (type 3); "" for any other text or type.
    static std::string wholeNumberOf(int inputType, const char *text);
    // Puts a message on the status line, naming the field when it has a
    // name.
    void tellUser(const std::string &message);

    // Removes the text of a selection this feel shows; whether it did.
    bool deleteSelection();
    // Inserts the primary X selection at the caret.
    void paste();
    // Inserts a text at the caret as a paste does; a text the input type
    // refuses rings the bell and changes nothing. Whether it went in.
    bool insertPasted(const char *text);
    void updateDisplay();
    int getRedrawState() const { return myRedrawState; }

    // Whether the input type takes character c typed at the caret into
    // the text (the first line of the field).
    static bool acceptsCharacter(int inputType, const char *text, int caret, char c);

    // The field's own history of the edit in progress, which the keys of
    // the "Undo" and "Redo" commands walk while the field holds the focus:
    // a run of typed characters is one step, every erase, cut, paste or
    // new line one more. It starts empty when the field's text is loaded
    // from its value or committed. undoTyping takes the text back one
    // step and redoTyping forward again; each says whether there was a
    // step. Once the text is back where the edit began, the keys run the
    // project's commands again.
    bool undoTyping();
    bool redoTyping();
    bool canUndoTyping() const { return !myUndo.empty(); }
    bool canRedoTyping() const { return !myRedo.empty(); }

private:
    MSG_Message *onCut(const UI_Action &action);
    MSG_Message *onPaste(const UI_Action &action);
    MSG_Message *onConfirmYes(UI_Action *action);
    MSG_Message *onConfirmCancel(UI_Action *action);
    // The end of an edit by a confirmation: the field gives up the focus.
    MSG_Message *endEdit(UI_Action *action);
    static const MSG_Handlers<UI_TextEdit> theHandlers;

    // The field's first line as it would be with a selection shown on it
    // removed, and the caret there.
    void firstLineWithoutSelection(std::string &line, int &caret) const;
    void typeCharacter(char c);
    // A typed or pasted character the input type does not take: the bell,
    // and the status line names the character and the field.
    void refuseCharacter(char c);
    void forgetMessage();
    // A key pressed while the field is disabled and holds the focus:
    // printable keys are refused here; whether the key was used.
    bool refuseKey(RE_Event &event);
    // Deletes a shown selection before an erasing key; whether the key
    // has nothing more to do.
    bool deleteBeforeKey();
    void eraseCharacter(int n, int column);
    // Line n + 1 appended to line n.
    void joinWithNext(int n);
    void backspace();
    void deleteForward();
    void newLine();
    void lessRedraw(int state)
    {
        if (myRedrawState != 0)
            myRedrawState = state;
    }
    void ringBell();
    void traverse(bool backwards);

    // The text and caret of one step of the field's history.
    struct Snapshot
    {
        std::vector<UT_CharString> lines;
        int line = 0, column = 0;
    };
    enum class EditKind
    {
        NONE,
        TYPING,
        OTHER
    };
    Snapshot snapshot() const;
    void restore(const Snapshot &state);
    // After an edit that began from the state before: a step of the
    // history when the text changed (a typed character that follows the
    // last one typed joins its step).
    void rememberEdit(const Snapshot &before, EditKind kind);
    void forgetHistory();
    // A key bound to "Undo" or "Redo": walks the field's history when it
    // has a step that way (or, for "Redo", an edit in progress that must
    // not be lost to the project's redo); whether the key was used.
    bool historyKey(const RE_Event &event);

    int myInputType = 0;
    bool myShowInfinityAsDashes = false;
    bool myPassConfirmActions = false;
    int myRedrawState = 3;
    UI_Value *myExpressionValue = nullptr;
    std::string myFieldName;
    std::string myDisabledReason;
    // The last message the field put on the status line; a valid entry
    // takes it back when it still stands there.
    std::string myToldText;
    std::vector<Snapshot> myUndo, myRedo;
    EditKind myLastEdit = EditKind::NONE;
    // Where the caret stood after the last remembered edit.
    int myLastLine = -1, myLastColumn = -1;
};

#endif
