#ifndef UT_Scratch_h
#define UT_Scratch_h

#include <memory>
#include <utility>
#include <vector>

// Working storage kept from one use to the next on the calling thread, so
// that a loop of many short uses (a walk per node of a long chain, a list
// read at every node) makes its containers once. A use nested inside
// another gets an item of its own: the spares form a stack, each use takes
// the top one or a new one and gives it back, emptied, when it ends.
//
// T has clear(), which empties it and keeps its storage. The spares of a
// thread go with its thread-local storage; a use after that (a destructor
// run at exit) gets an item made for it alone.
template <class T>
class UT_Scratch
{
public:
    UT_Scratch() : myItem(take()) {}
    ~UT_Scratch()
    {
        myItem->clear();
        if (Spares *spares = sparesOfThread())
            spares->items.push_back(std::move(myItem));
    }
    UT_Scratch(const UT_Scratch &) = delete;
    UT_Scratch &operator=(const UT_Scratch &) = delete;

    T &operator*() const { return *myItem; }
    T *operator->() const { return myItem.get(); }

    // How many items wait on this thread for the next use.
    static size_t spareCount()
    {
        Spares *spares = sparesOfThread();
        return spares ? spares->items.size() : 0;
    }

private:
    struct Spares
    {
        std::vector<std::unique_ptr<T>> items;
        ~Spares() { gone() = true; }
    };

    // Trivially destructible, so that it can still be read once the
    // thread's spares are destroyed.
    static bool &gone()
    {
        thread_local bool theGone = false;
        return theGone;
    }
    static Spares *sparesOfThread()
    {
        if (gone())
            return nullptr;
        thread_local Spares theSpares;
        return &theSpares;
    }
    static std::unique_ptr<T> take()
    {
        Spares *spares = sparesOfThread();
        if (!spares || spares->items.empty())
            return std::make_unique<T>();
        std::unique_ptr<T> item = std::move(spares->items.back());
        spares->items.pop_back();
        return item;
    }

    std::unique_ptr<T> myItem;
};

#endif
