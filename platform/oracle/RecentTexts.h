// What the engine keeps by statement text for the texts used last (translations, prepared
// statements): a text found or added becomes the most recent one, and beyond `kept` texts the
// least recently used goes first.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace ora::detail {

// How many texts a session keeps what it learned of (translations, prepared statements).
constexpr std::size_t kKeptTexts = 2000;

template <class V>
class RecentTexts {
 public:
  using Entry = std::pair<std::string, V>;

  explicit RecentTexts(std::size_t kept) : kept_(kept) {}
  RecentTexts(const RecentTexts&) = delete;
  RecentTexts& operator=(const RecentTexts&) = delete;

  // The value kept for `text`, now the most recent; null when none is.
  V* find(std::string_view text) {
    auto it = index_.find(text);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  // Adds a text not kept yet as the most recent, leaving it to the caller to drop what is over.
  V& add(std::string text, V value) {
    order_.emplace_front(std::move(text), std::move(value));
    index_.emplace(order_.front().first, order_.begin());
    return order_.front().second;
  }
  // Adds it and drops the least recently used beyond `kept`.
  V& put(std::string text, V value) {
    V& added = add(std::move(text), std::move(value));
    while (over()) dropOldest();
    return added;
  }

  bool full() const { return order_.size() >= kept_; }
  bool over() const { return order_.size() > kept_; }
  std::size_t size() const { return order_.size(); }
  // The least recently used; only while something is kept.
  Entry& oldest() { return order_.back(); }
  void dropOldest() {
    index_.erase(order_.back().first);
    order_.pop_back();
  }
  // The least recently used stays, as the most recent now.
  void keepOldest() { order_.splice(order_.begin(), order_, std::prev(order_.end())); }
  void clear() {
    index_.clear();
    order_.clear();
  }

 private:
  std::size_t kept_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string_view, typename std::list<Entry>::iterator> index_;  // into order_
};

}  // namespace ora::detail
