#ifndef DOCK_TiledChildren_h
#define DOCK_TiledChildren_h

#include <functional>

class SI_Split;
class UI_Container;
class UI_Feel;
class UI_LayoutPercent;

// The child list of a container whose views alternate with split bars:
// a view at every even position, a bar at every odd one, and one share per
// raw child in the container's percentage layout (a fraction per view, -1
// per bar, which keeps its natural thickness). Tiled containers and the
// containers of docking areas keep their lists this way.
class DOCK_TiledChildren
{
public:
    using SplitMaker = std::function<SI_Split *()>;

    // The number of views in a raw list of the given length.
    static int shownCount(int rawCount) { return rawCount >= 2 ? (rawCount + 1) / 2 : rawCount; }

    // Appends the view, with a bar in front of it unless the list is empty
    // or raw children are asked for. The view takes its share from the
    // others. The bar that was added, or null.
    static bool add(UI_Container &c, UI_LayoutPercent *layout, UI_Feel *view, bool raw,
                    const SplitMaker &make, SI_Split **added = nullptr);
    // Inserts the view at shown index i (raw index i with raw children).
    static bool insert(UI_Container &c, UI_LayoutPercent *layout, int index, UI_Feel *view,
                       bool raw, const SplitMaker &make, SI_Split **added = nullptr);
    // Removes the view; its share is spread over the others and the bar
    // after it (before it, for the last view) is deleted.
    static bool remove(UI_Container &c, UI_LayoutPercent *layout, UI_Feel *view, bool raw);

    // The child-list queries of such a container: with raw children as
    // for any container, otherwise with the bars hidden.
    static bool hasShown(const UI_Container &c, const UI_Feel *feel, bool raw);
    static UI_Feel *shownChild(const UI_Container &c, int index, bool raw);
    static bool shownIndex(const UI_Container &c, const UI_Feel *feel, bool raw, int &index);
    static int shownTotal(const UI_Container &c, bool raw);

    // Whether the layout holds one share per raw child, -1 for every bar.
    static bool sharesMatch(const UI_Container &c, const UI_LayoutPercent *layout);
    // Raises the windows of the bars above those of the views.
    static void raiseSplits(UI_Container &c);
};

#endif
