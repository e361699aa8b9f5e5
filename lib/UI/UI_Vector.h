#ifndef UI_Vector_h
#define UI_Vector_h

#include "UI_Value.h"

#include <vector>

// A vector value that owns one value per entry and keeps both in step: an
// element announced by a feel is gathered into the vector, which then
// tells its own observers; a vector announced by anyone else is pushed
// into its elements, which tell theirs.
class UI_Vector : public UI_Value
{
public:
    // Float elements, none.
    UI_Vector();
    explicit UI_Vector(bool intElements);
    UI_Vector(int count, bool intElements);
    explicit UI_Vector(const std::vector<float> &values);
    explicit UI_Vector(const std::vector<int> &values);
    ~UI_Vector() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    using UI_Value::setValue;
    void setValue(const UT_Value &value) override;
    // From an element: gathers the elements. From a vector at least as long:
    // copies element by element and gathers them. Anything else: nothing.
    void setValue(const UI_Value &other) override;
    // Gathers when the source is an element, else pushes into the elements;
    // then tells the vector's own observers.
    void changed(UI_Object *source, int reason) override;

    int getSize() const { return int(myElements.size()); }
    UI_Value *getElement(int index) const
    {
        return index >= 0 && index < getSize() ? myElements[size_t(index)] : nullptr;
    }
    bool isIntVector() const { return myIntElements; }
    bool isElement(const UI_Value *value) const;
    // count new zero elements in place of the old ones.
    void resize(int count);

private:
    void onValueChange(UI_Event *event);
    static const MSG_Handlers<UI_Vector> theHandlers;

    void makeElements(int count);
    void deleteElements();
    // The vector value becomes the elements' values.
    void pull();

    bool myIntElements = false;
    std::vector<UI_Value *> myElements;
};

#endif
