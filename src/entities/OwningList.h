#pragma once
// A doubly linked list that owns its records. Records keep their address while they live, and a
// walk started with Walk() survives the removal of the record it is on, of the one after it, or
// of any other, and meets records appended while it runs.
#include <cstddef>
#include <memory>
#include <vector>

namespace orbane {

template <typename T, T* T::*PrevLink, T* T::*NextLink>
class OwningList {
 public:
  OwningList() = default;
  OwningList(const OwningList&) = delete;
  OwningList& operator=(const OwningList&) = delete;
  ~OwningList() { Clear(); }

  T* First() const { return first_; }
  T* Last() const { return last_; }
  bool Empty() const { return first_ == nullptr; }
  size_t Size() const { return size_; }

  // Appends at the last end and returns the record.
  T* Append(std::unique_ptr<T> node) {
    T* n = node.release();
    n->*PrevLink = last_;
    n->*NextLink = nullptr;
    if (last_ != nullptr) {
      last_->*NextLink = n;
    } else {
      first_ = n;
    }
    last_ = n;
    ++size_;
    return n;
  }

  // Unlinks and frees node; null does nothing.
  void Remove(T* node) {
    if (node == nullptr) return;
    for (Cursor* c : cursors_) {
      if (c->current == node) {
        c->currentRemoved = true;
        c->next = node->*NextLink;
      } else if (c->currentRemoved && c->next == node) {
        c->next = node->*NextLink;
      }
    }
    Unlink(node);
    --size_;
    delete node;
  }

  void Clear() {
    while (first_ != nullptr) Remove(first_);
  }

  // Exchanges a with its next neighbour b (a->Next == b).
  void SwapWithNext(T* a) {
    T* b = a->*NextLink;
    if (b == nullptr) return;
    T* before = a->*PrevLink;
    T* after = b->*NextLink;
    if (before != nullptr) {
      before->*NextLink = b;
    } else {
      first_ = b;
    }
    if (after != nullptr) {
      after->*PrevLink = a;
    } else {
      last_ = a;
    }
    b->*PrevLink = before;
    b->*NextLink = a;
    a->*PrevLink = b;
    a->*NextLink = after;
  }

  // Takes node out of its place and puts it back right after `after` (a record of the list other
  // than node), or first when `after` is null: what a run of SwapWithNext would do, in one step.
  void MoveAfter(T* node, T* after) {
    if (after == node || node->*PrevLink == after) return;
    Unlink(node);
    T* next = after != nullptr ? after->*NextLink : first_;
    node->*PrevLink = after;
    node->*NextLink = next;
    if (after != nullptr) {
      after->*NextLink = node;
    } else {
      first_ = node;
    }
    if (next != nullptr) {
      next->*PrevLink = node;
    } else {
      last_ = node;
    }
  }
  // The same, right before `before`, or last when it is null.
  void MoveBefore(T* node, T* before) {
    if (before == node || (before != nullptr && before->*PrevLink == node)) return;
    MoveAfter(node, before != nullptr ? before->*PrevLink : last_);
  }

  // Calls f(T*) for every record from the first to the last. f may remove records and append new
  // ones; an appended record is met when the walk reaches it.
  template <typename F>
  void Walk(F&& f) {
    Cursor c;
    c.current = first_;
    cursors_.push_back(&c);
    struct Pop {
      std::vector<Cursor*>& v;
      ~Pop() { v.pop_back(); }
    } pop{cursors_};
    while (c.current != nullptr) {
      c.currentRemoved = false;
      c.next = nullptr;
      f(c.current);
      c.current = c.currentRemoved ? c.next : c.current->*NextLink;
    }
  }

  // Plain iteration for passes that remove nothing.
  class Iterator {
   public:
    explicit Iterator(T* n) : n_(n) {}
    T* operator*() const { return n_; }
    Iterator& operator++() {
      n_ = n_->*NextLink;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return n_ != o.n_; }

   private:
    T* n_;
  };
  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  // Takes node out of the chain, keeping the record.
  void Unlink(T* node) {
    T* prev = node->*PrevLink;
    T* next = node->*NextLink;
    if (prev != nullptr) {
      prev->*NextLink = next;
    } else {
      first_ = next;
    }
    if (next != nullptr) {
      next->*PrevLink = prev;
    } else {
      last_ = prev;
    }
  }

  struct Cursor {
    T* current = nullptr;
    T* next = nullptr;
    bool currentRemoved = false;
  };
  T* first_ = nullptr;
  T* last_ = nullptr;
  size_t size_ = 0;
  std::vector<Cursor*> cursors_;
};

}  // namespace orbane
