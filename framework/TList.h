// TList: the registry list of both games. A linked list on stable nodes whose
// walks keep these rules while the list changes under them:
//  - removing the element being visited, or one already visited, does not
//    disturb the walk;
//  - an element removed before the walk reaches it is not visited;
//  - elements appended during the walk are visited in the same walk;
//  - after Clear during a walk, nothing more is visited in that walk.
// Elements are values: shared pointers for objects (Remove compares the
// pointer, so it removes that very object) or strings.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace fw {

template <typename T>
class TList {
    struct Node {
        T value{};
        std::shared_ptr<Node> next;
        Node* prev = nullptr;
        bool removed = false;
        uint64_t order = 0;  // append order, used when a walk falls off a removed tail
    };
    using NodePtr = std::shared_ptr<Node>;

public:
    // A handle on one entry (FindLink, InsertBeforeLink).
    class Link {
    public:
        Link() = default;
        explicit operator bool() const { return node_ && !node_->removed; }
        const T& Value() const { return node_->value; }

    private:
        friend class TList;
        explicit Link(NodePtr n) : node_(std::move(n)) {}
        NodePtr node_;
    };

    class Iterator {
    public:
        Iterator() = default;
        const T& operator*() const { return cur_->value; }
        Iterator& operator++() {
            cur_ = list_->NextLive(cur_, clears_);
            return *this;
        }
        bool operator==(const Iterator& other) const { return cur_ == other.cur_; }
        bool operator!=(const Iterator& other) const { return cur_ != other.cur_; }

    private:
        friend class TList;
        Iterator(const TList* list, NodePtr cur, uint64_t clears) : list_(list), cur_(std::move(cur)), clears_(clears) {}
        const TList* list_ = nullptr;
        NodePtr cur_;
        uint64_t clears_ = 0;
    };

    TList() = default;
    ~TList() { Clear(); }
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    Iterator begin() const { return Iterator(this, NextLive(nullptr, clears_), clears_); }
    Iterator end() const { return Iterator(this, nullptr, clears_); }

    // The same walk as begin()/end(), for hot loops: it takes no reference
    // per step. Entries unlinked while any such walk runs are parked until
    // the outermost one ends, so the element being visited stays alive.
    // f(element) returns nothing, or a bool where false ends the walk.
    template <typename F>
    void Walk(F&& f) const {
        WalkScope scope(*this);
        const uint64_t clears = clears_;
        for (Node* n = head_.get(); n; n = NextLiveRaw(n, clears)) {
            if constexpr (std::is_same_v<std::invoke_result_t<F&, const T&>, bool>) {
                if (!f(n->value)) return;
            } else {
                f(n->value);
            }
        }
    }

    Link AddLast(const T& value) {
        auto n = std::make_shared<Node>();
        n->value = value;
        n->order = ++orderCounter_;
        ++version_;
        n->prev = tail_;
        if (tail_) tail_->next = n; else head_ = n;
        tail_ = n.get();
        ++count_;
        return Link(n);
    }

    Link AddFirst(const T& value) {
        auto n = std::make_shared<Node>();
        n->value = value;
        n->order = ++orderCounter_;
        ++version_;
        n->next = head_;
        if (head_) head_->prev = n.get(); else tail_ = n.get();
        head_ = n;
        ++count_;
        return Link(n);
    }

    // Puts value just before the entry of link (which must be in this list).
    Link InsertBeforeLink(const T& value, const Link& link) {
        if (!link) return AddLast(value);
        Node* at = link.node_.get();
        auto n = std::make_shared<Node>();
        n->value = value;
        n->order = ++orderCounter_;
        ++version_;
        n->prev = at->prev;
        n->next = link.node_;
        if (at->prev) at->prev->next = n; else head_ = n;
        at->prev = n.get();
        ++count_;
        return Link(n);
    }

    // The first live entry equal to value, or an empty link.
    Link FindLink(const T& value) const {
        for (Node* n = head_.get(); n; n = n->next.get())
            if (n->value == value) return Link(SharedOf(n));
        return Link();
    }

    // Removes the first entry equal to value. Returns whether one was found.
    bool Remove(const T& value) {
        for (Node* n = head_.get(); n; n = n->next.get())
            if (n->value == value) {
                Unlink(n);
                return true;
            }
        return false;
    }

    // Removes the last entry and gives its value (the empty value when the
    // list is empty).
    T RemoveLast() {
        if (!tail_) return T{};
        T value = tail_->value;
        Unlink(tail_);
        return value;
    }

    void RemoveLink(const Link& link) {
        if (link) Unlink(link.node_.get());
    }

    void Clear() {
        // Every node is marked removed; a walk standing on one of them ends at
        // its next step because the clear counter changed. The chain is taken
        // apart one node at a time so that a long list never recurses.
        NodePtr n = std::move(head_);
        while (n) {
            n->removed = true;
            n->prev = nullptr;
            NodePtr next = std::move(n->next);
            if (walks_ > 0) parked_.push_back(std::move(n));
            n = std::move(next);
        }
        tail_ = nullptr;
        count_ = 0;
        ++clears_;
        ++version_;
    }

    bool Contains(const T& value) const { return static_cast<bool>(FindLink(value)); }
    std::size_t Count() const { return count_; }
    // Changes with every entry added or removed and with Clear, so that a
    // copy made of the list can tell whether it still matches.
    uint64_t Version() const { return version_; }
    bool IsEmpty() const { return count_ == 0; }
    // An empty list gives the empty value (a null pointer for objects).
    const T& First() const { return head_ ? head_->value : Empty(); }
    const T& Last() const { return tail_ ? tail_->value : Empty(); }

    // A new list of the same elements in the same order.
    std::shared_ptr<TList> Copy() const {
        auto copy = std::make_shared<TList>();
        for (Node* n = head_.get(); n; n = n->next.get()) copy->AddLast(n->value);
        return copy;
    }

    std::vector<T> ToArray() const {
        std::vector<T> out;
        out.reserve(count_);
        for (Node* n = head_.get(); n; n = n->next.get()) out.push_back(n->value);
        return out;
    }

    // Stable ascending sort with a comparison giving negative, 0 or positive.
    void Sort(const std::function<int(const T&, const T&)>& compare) {
        std::vector<T> values = ToArray();
        std::stable_sort(values.begin(), values.end(),
                         [&](const T& a, const T& b) { return compare(a, b) < 0; });
        Clear();
        for (const T& v : values) AddLast(v);
    }

private:
    static const T& Empty() {
        static const T empty{};
        return empty;
    }

    NodePtr SharedOf(Node* n) const {
        if (!n) return nullptr;
        if (n->prev) return n->prev->next;
        return head_;
    }

    void Unlink(Node* n) {
        NodePtr keep = SharedOf(n);  // the node itself stays alive for walks standing on it
        n->removed = true;
        if (n->prev) n->prev->next = n->next; else head_ = n->next;
        if (n->next) n->next->prev = n->prev; else tail_ = n->prev;
        // n->next is kept: a walk that stands on n goes on from there.
        --count_;
        ++version_;
        if (walks_ > 0) parked_.push_back(std::move(keep));
    }

    NodePtr NextLive(const NodePtr& cur, uint64_t clears) const {
        if (clears != clears_) return nullptr;
        if (!cur) return head_;
        NodePtr n = cur->next;
        while (n && n->removed) {
            if (!n->next) {
                // Fell off a chain of removed nodes at the old tail: continue
                // with the first live entry appended after the visited one.
                return FirstAppendedAfter(cur->order);
            }
            n = n->next;
        }
        if (!n && cur->removed) return FirstAppendedAfter(cur->order);
        return n;
    }

    NodePtr FirstAppendedAfter(uint64_t order) const { return SharedOf(FirstAppendedAfterRaw(order)); }

    Node* FirstAppendedAfterRaw(uint64_t order) const {
        Node* found = nullptr;
        for (Node* n = tail_; n && n->order > order; n = n->prev) found = n;
        return found;
    }

    // NextLive on plain pointers, for Walk.
    Node* NextLiveRaw(Node* cur, uint64_t clears) const {
        if (clears != clears_) return nullptr;
        Node* n = cur->next.get();
        while (n && n->removed) {
            if (!n->next) return FirstAppendedAfterRaw(cur->order);
            n = n->next.get();
        }
        if (!n && cur->removed) return FirstAppendedAfterRaw(cur->order);
        return n;
    }

    struct WalkScope {
        const TList& list;
        explicit WalkScope(const TList& l) : list(l) { ++list.walks_; }
        ~WalkScope() {
            if (--list.walks_ == 0 && !list.parked_.empty()) {
                std::vector<NodePtr> done;
                done.swap(list.parked_);  // freeing may run destructors that touch the list
            }
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
    };

    NodePtr head_;
    Node* tail_ = nullptr;
    std::size_t count_ = 0;
    uint64_t clears_ = 0;
    uint64_t orderCounter_ = 0;
    uint64_t version_ = 0;
    mutable int walks_ = 0;                 // Walk calls running
    mutable std::vector<NodePtr> parked_;   // entries unlinked meanwhile
};

// Lists are shared: the games hold them by reference.
template <typename T>
std::shared_ptr<TList<T>> CreateList() {
    return std::make_shared<TList<T>>();
}

// Walks the list and calls f on each element that is a D (a type filter).
template <typename D, typename B, typename F>
void ForEachOf(const TList<std::shared_ptr<B>>& list, F&& f) {
    for (const auto& item : list)
        if (auto d = std::dynamic_pointer_cast<D>(item)) f(d);
}

}  // namespace fw
