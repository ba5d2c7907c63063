/*
 * Checks fw::TList, a list whose walks stay valid while the walk body changes the list. Walks
 * records the names each walk visits, with nested walks in brackets. Every case runs once with
 * range-for and once with TList::Walk and expects the same log. Further tests cover keeping
 * removed elements alive until the outermost walk ends, stopping a walk early, removing by
 * identity, typed walks, independent copies, ordinal sorting, and a version counter that every
 * change moves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/TList.h"
#include "framework/Text.h"

namespace {

struct Item {
    explicit Item(std::string n) : name(std::move(n)) {}
    // The virtual destructor makes Item polymorphic, so Special objects can be told apart at run
    // time in a list of Item pointers.
    virtual ~Item() = default;
    std::string name;
};
struct Special : Item {
    using Item::Item;
};
using ItemPtr = std::shared_ptr<Item>;

// A list of named items whose walks write the visited names to a log;
// a nested walk is logged in brackets. The walks are range-for walks, or
// TList::Walk when byWalk is set.
struct Walks {
    fw::TList<ItemPtr> list;
    // Maps each name to its object, so Remove can pass the very pointer that was added, since
    // TList::Remove matches by identity.
    std::map<std::string, ItemPtr> items;
    std::string log;
    bool byWalk = false;
    using Action = std::function<void(Walks&, int depth, char visited)>;

    // Adding a name again replaces its map entry, so a later Remove finds the newer object.
    void Add(char name) {
        auto item = std::make_shared<Item>(std::string(1, name));
        items[item->name] = item;
        list.AddLast(item);
    }
    void Remove(char name) { list.Remove(items.at(std::string(1, name))); }
    void Walk(const Action& action, int depth = 0) {
        if (depth > 0) log += '[';
        // The name is logged before the action runs, so a nested walk started by the action
        // appears after the outer element's name.
        auto visit = [&](const ItemPtr& item) {
            log += item->name;
            action(*this, depth, item->name[0]);
        };
        if (byWalk) {
            list.Walk(visit);
        } else {
            for (const ItemPtr& item : list) visit(item);
        }
        if (depth > 0) log += ']';
    }
};

TEST(TList, WalkRules) {
    using W = Walks;
    // The cases pin these rules: an element removed before the walk reaches it is skipped; the
    // element a walk stands on can be removed and the walk goes on to what follows; appended
    // elements are visited; Clear ends the walk, so elements added after it are not visited, while
    // removing every element one by one and then appending does reach the new one.
    const struct {
        const char* label;
        const char* initial;
        W::Action action;
        const char* visits;
    } cases[] = {
        {"plain walk", "ABC", [](W&, int, char) {}, "ABC"},
        {"remove the visited element", "ABC", [](W& w, int, char v) { if (v == 'B') w.Remove('B'); }, "ABC"},
        {"remove one already visited", "ABC", [](W& w, int, char v) { if (v == 'B') w.Remove('A'); }, "ABC"},
        {"remove one ahead", "ABC", [](W& w, int, char v) { if (v == 'A') w.Remove('B'); }, "AC"},
        {"remove the visited and the next", "ABCD",
         [](W& w, int, char v) { if (v == 'B') { w.Remove('C'); w.Remove('B'); } }, "ABD"},
        {"remove the next, then the visited", "ABCD",
         [](W& w, int, char v) { if (v == 'B') { w.Remove('B'); w.Remove('C'); } }, "ABD"},
        {"append during the walk", "ABC", [](W& w, int, char v) { if (v == 'A') w.Add('D'); }, "ABCD"},
        {"append at the last element, twice", "ABC",
         [](W& w, int, char v) { if (v == 'C') w.Add('D'); if (v == 'D') w.Add('E'); }, "ABCDE"},
        {"remove the visited last element, then append", "ABC",
         [](W& w, int, char v) { if (v == 'C') { w.Remove('C'); w.Add('D'); } }, "ABCD"},
        {"remove the visited and the rest, then append", "ABC",
         [](W& w, int, char v) { if (v == 'B') { w.Remove('B'); w.Remove('C'); w.Add('D'); } }, "ABD"},
        {"clear", "ABC", [](W& w, int, char v) { if (v == 'B') w.list.Clear(); }, "AB"},
        {"clear, then append", "ABC",
         [](W& w, int, char v) { if (v == 'B') { w.list.Clear(); w.Add('D'); } }, "AB"},
        {"nested walk removes one ahead of the outer walk", "ABCD",
         [](W& w, int depth, char v) {
             // The inner walk removes C before the outer walk reaches it, so after A the outer
             // walk goes to B and then D.
             if (depth == 0 && v == 'A') w.Walk([](W& in, int, char iv) { if (iv == 'B') in.Remove('C'); }, 1);
         },
         "A[ABD]BD"},
        {"nested walk removes the outer walk's element", "ABC",
         [](W& w, int depth, char v) {
             // The inner walk removes B, where the outer walk stands; the outer walk still moves
             // on to C.
             if (depth == 0 && v == 'B') w.Walk([](W& in, int, char iv) { if (iv == 'B') in.Remove('B'); }, 1);
         },
         "AB[ABC]C"},
        {"nested walk appends", "ABC",
         [](W& w, int depth, char v) {
             if (depth == 0 && v == 'A') w.Walk([](W& in, int, char iv) { if (iv == 'C') in.Add('D'); }, 1);
         },
         "A[ABCD]BCD"},
        {"nested walk clears", "ABC",
         [](W& w, int depth, char v) {
             // The inner walk clears the list at B, which ends the outer walk too, right after A.
             if (depth == 0 && v == 'A') w.Walk([](W& in, int, char iv) { if (iv == 'B') in.list.Clear(); }, 1);
         },
         "A[AB]"},
        {"nested walk removes the outer's last element and appends", "ABC",
         [](W& w, int depth, char v) {
             // At A the inner walk removes C and appends D, so it sees A, B, D; the outer walk,
             // standing on the removed C, moves on to D.
             if (depth == 0 && v == 'C')
                 w.Walk([](W& in, int, char iv) { if (iv == 'A') { in.Remove('C'); in.Add('D'); } }, 1);
         },
         "ABC[ABD]D"},
    };
    for (bool byWalk : {false, true})
        for (const auto& c : cases) {
            Walks w;
            w.byWalk = byWalk;
            for (const char* p = c.initial; *p; ++p) w.Add(*p);
            w.Walk(c.action);
            EXPECT_EQ(w.log, c.visits) << c.label << (byWalk ? " (Walk)" : " (range-for)");
        }
}

// Walk holds no reference per step: an element that the walk's own body
// removes, and whose last other owner lets go, stays alive until the
// outermost walk ends; after Clear too.
TEST(TList, WalkKeepsRemovedElementsUntilItEnds) {
    // Counts living instances through the shared counter, so the test sees exactly when an element
    // is destroyed.
    struct Tracked {
        explicit Tracked(int& alive) : alive(alive) { ++alive; }
        ~Tracked() { --alive; }
        int& alive;
    };
    for (bool clear : {false, true}) {
        int alive = 0;
        fw::TList<std::shared_ptr<Tracked>> list;
        // The make_shared temporary is gone after AddLast, so the list holds the only owner of
        // each element.
        for (int i = 0; i < 3; ++i) list.AddLast(std::make_shared<Tracked>(alive));
        int visits = 0;
        list.Walk([&](const std::shared_ptr<Tracked>& t) {
            ++visits;
            // The inner walk acts on its first step and returns false to stop there; it removes t,
            // where the outer walk stands, or clears the list.
            list.Walk([&](const std::shared_ptr<Tracked>&) {
                if (clear) list.Clear(); else list.Remove(t);
                return false;
            });
            EXPECT_EQ(&t->alive, &alive);  // still readable
            // All three are still alive although t, and with Clear the other two as well, have
            // left the list.
            EXPECT_EQ(alive, 3);
        });
        // Remove takes one element per outer step, so all 3 are visited; Clear empties the list at
        // the first step, so the walk ends after 1.
        EXPECT_EQ(visits, clear ? 1 : 3);
        EXPECT_EQ(alive, 0) << (clear ? "clear" : "remove");
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST(TList, WalkStopsWhenTheBodySaysFalse) {
    fw::TList<int> list;
    for (int i = 1; i <= 5; ++i) list.AddLast(i);
    std::vector<int> seen;
    list.Walk([&](int v) {
        seen.push_back(v);
        // The body first returns false at v = 3, which is still recorded; 4 and 5 are never
        // visited.
        return v < 3;
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(TList, TypedWalkRemoveAndEnds) {
    fw::TList<ItemPtr> list;
    EXPECT_EQ(list.First(), nullptr);  // an empty list has no first or last element
    EXPECT_EQ(list.Last(), nullptr);

    auto a = std::make_shared<Item>("a");
    auto twin = std::make_shared<Item>("a");
    auto s1 = std::make_shared<Special>("s1");
    auto s2 = std::make_shared<Special>("s2");
    // a is added twice, and twin is a separate object with an equal name.
    for (const ItemPtr& item : std::vector<ItemPtr>{a, s1, twin, a, s2}) list.AddLast(item);

    std::string specials;
    // Only the two Special entries reach the body, in list order.
    fw::ForEachOf<Special>(list, [&](const std::shared_ptr<Special>& s) { specials += s->name + " "; });
    EXPECT_EQ(specials, "s1 s2 ");

    // Remove takes the first entry that is that very object, not an equal one.
    EXPECT_TRUE(list.Remove(twin));
    EXPECT_EQ(list.ToArray(), (std::vector<ItemPtr>{a, s1, a, s2}));
    EXPECT_TRUE(list.Remove(a));
    EXPECT_EQ(list.ToArray(), (std::vector<ItemPtr>{s1, a, s2}));
    // twin was already removed and only a's entry holds that name, so a second Remove(twin) finds
    // nothing.
    EXPECT_FALSE(list.Remove(twin));
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.First(), s1);
    EXPECT_EQ(list.Last(), s2);
}

TEST(TList, RemoveLastAndCopy) {
    auto list = fw::CreateList<ItemPtr>();
    EXPECT_EQ(list->RemoveLast(), nullptr);  // an empty list gives nothing
    auto a = std::make_shared<Item>("a"), b = std::make_shared<Item>("b"), c = std::make_shared<Item>("c");
    for (const ItemPtr& item : {a, b, c}) list->AddLast(item);

    // A copy is a list of its own: changing one leaves the other.
    auto copy = list->Copy();
    copy->Remove(a);
    EXPECT_EQ(list->ToArray(), (std::vector<ItemPtr>{a, b, c}));
    EXPECT_EQ(copy->ToArray(), (std::vector<ItemPtr>{b, c}));

    // Taking the last element off while a walk stands on it keeps the walk going.
    std::string visited;
    for (const ItemPtr& item : *list) {
        visited += item->name;
        if (item == c) {
            // RemoveLast takes c off and returns it while the range-for stands on it; the loop
            // then ends normally.
            EXPECT_EQ(list->RemoveLast(), c);
        }
    }
    EXPECT_EQ(visited, "abc");
    EXPECT_EQ(list->ToArray(), (std::vector<ItemPtr>{a, b}));
    EXPECT_EQ(list->Last(), b);
    EXPECT_EQ(list->Count(), 2u);
}

TEST(TList, SortIsOrdinal) {
    fw::TList<std::string> names;
    for (const char* n : {"2.mmp", "a.mmp", "10.mmp", "B.mmp", "1.mmp"}) names.AddLast(n);
    // StringCompare orders by byte value: digits before capitals before lower case, and "10.mmp"
    // before "2.mmp" because '1' < '2'.
    names.Sort([](const std::string& x, const std::string& y) { return fw::StringCompare(x, y); });
    EXPECT_EQ(names.ToArray(), (std::vector<std::string>{"1.mmp", "10.mmp", "2.mmp", "B.mmp", "a.mmp"}));
}

}  // namespace

namespace {

// Every change of the entries moves the version on; walks and reads do not.
TEST(TList, VersionMovesWithEveryChange) {
    fw::TList<int> list;
    // Traced from an empty list: [1], [2,1], [2,3,1], [3,1], [3], [], then AddLast(4) and Clear
    // back to [], then Clear on an empty list; the last two show that a change that ends with the
    // same contents, or none, still moves the version.
    const std::function<void(fw::TList<int>&)> changes[] = {
        [](fw::TList<int>& l) { l.AddLast(1); },
        [](fw::TList<int>& l) { l.AddFirst(2); },
        [](fw::TList<int>& l) { l.InsertBeforeLink(3, l.FindLink(1)); },
        [](fw::TList<int>& l) { l.Remove(2); },
        [](fw::TList<int>& l) { l.RemoveLast(); },
        [](fw::TList<int>& l) { l.RemoveLink(l.FindLink(3)); },
        [](fw::TList<int>& l) { l.AddLast(4); l.Clear(); },
        [](fw::TList<int>& l) { l.Clear(); },
    };
    for (const auto& change : changes) {
        const uint64_t before = list.Version();
        int sum = 0;
        // Walk, range-for, Count and First all run before the check, so none of them may move the
        // version.
        list.Walk([&](int v) { sum += v; });
        for (int v : list) sum += v;
        (void)list.Count();
        (void)list.First();
        EXPECT_EQ(list.Version(), before);
        change(list);
        EXPECT_NE(list.Version(), before);
    }
}

}  // namespace
