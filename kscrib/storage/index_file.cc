/*
 * Keeps an ordered index as a B-tree of pages in a record file, each item pairing a key with a
 * data number. Pages are worked on in a pool whose slots name the index that owns them, and a
 * changed page reaches the file when its slot is reused, or at Flush or Close. The path of page
 * and item positions from the root is a cursor: Find sets it, Next and Previous move it, and
 * AddKey and DeleteKey drop it, since they shift items. Both change the tree by recursion, handing
 * a split item or a shortage of items back up to the parent.
 */
#include "kscrib/storage/index_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kscrib/storage/fatal.h"

namespace kscrib {

IndexFile::IndexFile(Storage& storage) : storage_(storage), data_(storage) {}

// Slots point at their owner, so they are let go before the object dies; changes not yet written
// are dropped.
IndexFile::~IndexFile() { FreeSlots(false); }

// Keys that agree in their first keyLen_ bytes count as the same key: with length 3, "ABCD" and
// "ABCE" both become "ABC".
std::string IndexFile::Cut(std::string_view key) const {
  return std::string(key.substr(0, static_cast<size_t>(keyLen_)));
}

// Orders by bytes, then by length ("AB" before "ABC"), then, where duplicates are kept, by data
// number, so that items with equal keys still have a fixed order.
int IndexFile::Compare(std::string_view key, int data, const Item& item) const {
  std::string_view other = item.Key(keyLen_);
  size_t n = std::min(key.size(), other.size());
  int c = n ? std::memcmp(key.data(), other.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (key.size() != other.size()) return key.size() < other.size() ? -1 : 1;
  if (!duplicates_) return 0;
  int d = data - item.data;
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Binary search over items 1 to count. After a miss *r is the last item below the key, or 0, which
// is also the position of the child to go down to: with items A, C, E and key D, mid is 2, then 3,
// and *r ends as 2.
bool IndexFile::SearchPage(const Page& p, std::string_view key, int data, int* k, int* r) const {
  if (p.count == 0) {
    *k = *r = 0;
    return false;
  }
  int lo = 1, hi = p.count, mid = 0;
  do {
    mid = (lo + hi) / 2;
    int c = Compare(key, data, p.items[mid]);
    if (c <= 0) hi = mid - 1;
    if (c >= 0) lo = mid + 1;
  } while (hi >= lo);
  *k = mid;
  *r = hi;
  // An equal comparison moves both bounds and leaves them 2 apart; a miss leaves them 1 apart.
  return lo - hi > 1;
}

// ---- page pool ----

Page& IndexFile::Fetch(int pageNo) {
  // The reference returned holds good until the slot is reused, so callers fetch again by page
  // number after a call that may load other pages.
  PagePool& pool = storage_.pool();
  if (!data_.ValidRecordNumber(pageNo)) data_.Damage();
  int s = pool.Find(this, pageNo);
  if (s < 0) {
    s = pool.LeastRecentlyUsed();
    PoolSlot& slot = pool.slots[static_cast<size_t>(s)];
    // The slot may belong to another index, so its page is written by that owner. The slot then
    // stays unowned until the new page is read and unpacked, and a failure in between leaves
    // nothing that a later lookup could find.
    if (slot.owner && slot.updated) slot.owner->WriteBack(s);
    slot.owner = nullptr;
    slot.updated = false;
    uint8_t buf[PageRecLen(kMaxKeyLen)];  // the longest page: no allocation per read
    data_.Get(pageNo, buf);
    ++pool.pageReads;
    if (!UnpackPage(buf, keyLen_, &slot.page)) data_.Damage();
    slot.owner = this;
    slot.pageNo = pageNo;
  }
  pool.Touch(s);
  return pool.slots[static_cast<size_t>(s)].page;
}

int IndexFile::NewPage() {
  PagePool& pool = storage_.pool();
  int s = pool.LeastRecentlyUsed();
  PoolSlot& slot = pool.slots[static_cast<size_t>(s)];
  if (slot.owner && slot.updated) slot.owner->WriteBack(s);
  slot.owner = nullptr;
  slot.updated = false;
  int n = data_.New();
  slot.page = Page{};
  slot.owner = this;
  slot.pageNo = n;
  // A new page has no image in the file yet, so it counts as changed from the start.
  slot.updated = true;
  pool.Touch(s);
  return n;
}

void IndexFile::Mark(int pageNo) {
  int s = storage_.pool().Find(this, pageNo);
  if (s >= 0) storage_.pool().slots[static_cast<size_t>(s)].updated = true;
}

void IndexFile::ReturnPage(int pageNo) {
  int s = storage_.pool().Find(this, pageNo);
  // The slot is emptied unwritten: the contents are no longer needed, and a later page given the
  // same number must not be mistaken for this one.
  if (s >= 0) {
    PoolSlot& slot = storage_.pool().slots[static_cast<size_t>(s)];
    slot.owner = nullptr;
    slot.updated = false;
  }
  data_.Delete(pageNo);
}

void IndexFile::WriteBack(int s) {
  PoolSlot& slot = storage_.pool().slots[static_cast<size_t>(s)];
  // The page stays marked as changed, but FreeSlots, Fetch and NewPage clear the slot all the
  // same, so the change is dropped.
  if (data_.Damaged() || storage_.ReadOnly()) return;
  std::vector<uint8_t> buf(static_cast<size_t>(data_.RecLen()));
  PackPage(slot.page, keyLen_, buf.data());
  slot.updated = false;
  ++storage_.pool().pageWrites;
  data_.Put(slot.pageNo, buf.data());
}

void IndexFile::FreeSlots(bool write) {
  PagePool& pool = storage_.pool();
  for (size_t s = 0; s < pool.slots.size(); ++s) {
    PoolSlot& slot = pool.slots[s];
    if (slot.owner != this) continue;
    if (write && slot.updated) WriteBack(static_cast<int>(s));
    slot.owner = nullptr;
    slot.updated = false;
  }
}

void IndexFile::SetRoot(int root) {
  root_ = root;
  data_.SetInt1(root);
}

// ---- opening and closing ----

void IndexFile::Create(const std::string& name, int keyLen, bool duplicates) {
  if (storage_.ReadOnly()) return;
  // Slots are looked up by owner and page number, so pages left from a file opened earlier would
  // pass for pages of the new one.
  FreeSlots(false);
  keyLen_ = std::clamp(keyLen, 1, kMaxKeyLen);
  duplicates_ = duplicates;
  pathLen_ = 0;
  root_ = 0;
  data_.Create(name, PageRecLen(keyLen_));
}

void IndexFile::Open(const std::string& name, int keyLen, bool duplicates,
                     platform::Access access) {
  FreeSlots(false);
  keyLen_ = std::clamp(keyLen, 1, kMaxKeyLen);
  duplicates_ = duplicates;
  pathLen_ = 0;
  root_ = 0;
  data_.Open(name, PageRecLen(keyLen_), access);
  if (!storage_.StorageOk()) return;
  root_ = data_.Int1();
  // Root 0 is an empty tree. A root on the free list is refused, because its page could be given
  // out again while the tree still hangs from it.
  if (root_ != 0) {
    if (!data_.ValidRecordNumber(root_)) data_.Damage();
    std::vector<int> free = data_.FreeList();
    if (std::find(free.begin(), free.end(), root_) != free.end()) data_.Damage();
  }
  storage_.SetStorageOk(true);
}

void IndexFile::Flush() {
  if (!data_.IsOpen()) return;
  PagePool& pool = storage_.pool();
  for (size_t s = 0; s < pool.slots.size(); ++s) {
    if (pool.slots[s].owner == this && pool.slots[s].updated) WriteBack(static_cast<int>(s));
  }
  data_.SetInt1(root_);
  data_.Flush();
}

void IndexFile::Close() {
  pathLen_ = 0;
  if (!data_.IsOpen()) {
    FreeSlots(false);
    return;
  }
  // The slots are written before data_ closes, since WriteBack goes through it.
  FreeSlots(!data_.Damaged() && !storage_.ReadOnly());
  data_.SetInt1(root_);
  data_.Close();
}

// ---- positioning ----

void IndexFile::Push(int page, int index) {
  // Links in a damaged file can form a ring; the depth limit ends a descent that would go round
  // it.
  if (pathLen_ >= kMaxDepth) {
    pathLen_ = 0;
    data_.Damage();
  }
  path_[pathLen_++] = {page, index};
}

bool IndexFile::Find(std::string_view key, int data, int* found) {
  pathLen_ = 0;
  bool hit = false;
  int next = root_;
  while (next != 0 && !hit) {
    const Page& p = Fetch(next);
    int k = 0, r = 0;
    hit = SearchPage(p, key, data, &k, &r);
    if (hit) {
      *found = p.items[k].data;
      r = k;
    }
    int ref = p.Ref(r);
    Push(next, r);
    next = ref;
  }
  // After a miss the path is cut back to the nearest page with an item below the key. Next then
  // gives the first item above the key. If no item is below it, the path is empty and Next starts
  // from the root.
  if (!hit && pathLen_ > 0) {
    while (pathLen_ > 1 && path_[pathLen_ - 1].index == 0) --pathLen_;
    if (path_[pathLen_ - 1].index == 0) pathLen_ = 0;
  }
  return hit;
}

bool IndexFile::FindExact(int& data, std::string_view key) {
  std::string k = Cut(key);
  int found = 0;
  bool hit = Find(k, 0, &found);
  if (hit) {
    data = found;
    return Ok(true);
  }
  // With duplicates, data 0 sorts before the positive numbers, so Find stops just before the first
  // item of the key and Next reaches it. For ("AB", 3) and ("AB", 7), a search for "AB" gives 3.
  if (!duplicates_) return Ok(false);
  int d = 0;
  std::string nextKey;
  bool ok = Next(d, nextKey) && nextKey == k;
  if (ok) data = d;
  return Ok(ok);
}

bool IndexFile::Search(int& data, std::string& key) {
  std::string k = Cut(key);
  int found = 0;
  if (Find(k, 0, &found)) {
    data = found;
    const PathEntry& e = path_[pathLen_ - 1];
    key = std::string(Fetch(e.page).items[e.index].Key(keyLen_));
    return Ok(true);
  }
  // Gives the first item of the key itself in an index with duplicates, otherwise the next greater
  // key.
  return Next(data, key);
}

// The item after the current one is the leftmost item below its right-hand child or, when there is
// no child, the next one on this page or on the nearest ancestor not yet used up. An empty path
// starts at the first key, so a call after the end begins again.
bool IndexFile::Next(int& data, std::string& key) {
  int next = root_;
  if (pathLen_ > 0) {
    const PathEntry& e = path_[pathLen_ - 1];
    const Page& p = Fetch(e.page);
    next = e.index <= p.count ? p.Ref(e.index) : 0;
  }
  while (next != 0) {
    int back = Fetch(next).back;
    Push(next, 0);
    next = back;
  }
  if (pathLen_ > 0) {
    while (pathLen_ > 1 && path_[pathLen_ - 1].index >= Fetch(path_[pathLen_ - 1].page).count) {
      --pathLen_;
    }
    PathEntry& e = path_[pathLen_ - 1];
    const Page& p = Fetch(e.page);
    if (e.index < p.count) {
      ++e.index;
      data = p.items[e.index].data;
      key = std::string(p.items[e.index].Key(keyLen_));
    } else {
      pathLen_ = 0;
    }
  }
  return Ok(pathLen_ > 0);
}

// Mirrors Next: steps left of the current item, goes down the last children, then climbs past
// pages entered at position 0. An empty path starts at the last key.
bool IndexFile::Previous(int& data, std::string& key) {
  int next = root_;
  if (pathLen_ > 0) {
    PathEntry& e = path_[pathLen_ - 1];
    const Page& p = Fetch(e.page);
    if (e.index <= 0 || e.index > p.count) {
      pathLen_ = 0;
      return Ok(false);
    }
    --e.index;
    next = p.Ref(e.index);
  }
  while (next != 0) {
    const Page& p = Fetch(next);
    int last = p.count;
    int ref = p.Ref(last);
    Push(next, last);
    next = ref;
  }
  if (pathLen_ > 0) {
    while (pathLen_ > 1 && path_[pathLen_ - 1].index == 0) --pathLen_;
    const PathEntry& e = path_[pathLen_ - 1];
    if (e.index == 0) {
      pathLen_ = 0;
    } else {
      const Page& p = Fetch(e.page);
      data = p.items[e.index].data;
      key = std::string(p.items[e.index].Key(keyLen_));
    }
  }
  return Ok(pathLen_ > 0);
}

int IndexFile::CurrentDataRef() {
  if (pathLen_ == 0) return 0;
  const PathEntry& e = path_[pathLen_ - 1];
  if (e.index == 0) return 0;
  const Page& p = Fetch(e.page);
  return e.index <= p.count ? p.items[e.index].data : 0;
}

void IndexFile::SetCurrentDataRef(int data) {
  if (pathLen_ == 0 || storage_.ReadOnly()) return;
  const PathEntry& e = path_[pathLen_ - 1];
  if (e.index == 0) return;
  Page& p = Fetch(e.page);
  if (e.index > p.count) return;
  // The item is not moved, so in an index with duplicates the new number must keep its place among
  // equal keys.
  p.items[e.index].data = static_cast<int16_t>(data);
  Mark(e.page);
}

// ---- insertion ----

bool IndexFile::AddKey(int data, std::string_view key) {
  pathLen_ = 0;
  std::string k = Cut(key);
  if (storage_.ReadOnly()) {
    // Nothing may change: only tell whether the key would have been taken.
    int found = 0;
    bool exists = Find(k, data, &found);
    pathLen_ = 0;
    return Ok(!exists);
  }
  duplicateFound_ = false;
  Item up;
  bool handUp = Insert(root_, k, data, &up, 0);
  // Insert also returns false when no split reached the root, so a refused key is told by this
  // flag. With duplicates allowed, just the same key with the same data is refused.
  if (duplicateFound_) return Ok(false);
  if (handUp) {
    int oldRoot = root_;
    int n = NewPage();
    Page& r = Fetch(n);
    r.count = 1;
    // The old root becomes the child left of the single item; for an empty tree it is 0, which
    // makes the new root a leaf.
    r.back = static_cast<int16_t>(oldRoot);
    r.items[1] = up;
    Mark(n);
    SetRoot(n);
  }
  Ok(true);
  if (storage_.WriteVerification()) Flush();
  return true;
}

// Returns true when *up must be placed in the parent. Below a leaf the page number is 0 and the
// new item itself is handed up, so the leaf takes it in the same way as an inner page takes the
// middle item of a split child.
bool IndexFile::Insert(int pageNo, std::string_view key, int data, Item* up, int depth) {
  if (pageNo == 0) {
    up->data = static_cast<int16_t>(data);
    up->page = 0;
    up->SetKey(key);
    return true;
  }
  if (depth >= kMaxDepth) data_.Damage();
  int r = 0;
  int child = 0;
  {
    const Page& p = Fetch(pageNo);
    int k = 0;
    if (SearchPage(p, key, data, &k, &r)) {
      duplicateFound_ = true;
      return false;
    }
    child = p.Ref(r);
  }
  Item x;
  if (!Insert(child, key, data, &x, depth + 1)) return false;

  Page* p = &Fetch(pageNo);  // again: the recursion may have reused its slot
  if (p->count < kPageItems) {
    for (int i = p->count; i > r; --i) p->items[i + 1] = p->items[i];
    p->items[r + 1] = x;
    ++p->count;
    Mark(pageNo);
    return false;
  }
  // Split: the full page keeps 16 items, a new page B takes 16, the middle one goes up.
  int bNo = NewPage();
  // NewPage may have reused the slot of the full page.
  p = &Fetch(pageNo);
  Page& b = Fetch(bNo);
  Item mid;
  // The 32 items and x make 33. With r = 16, x is the middle; with r below 16, item 16 goes up and
  // x joins the left page; with r = 20, item 17 goes up and the new page gets 18 to 20, x, then 21
  // to 32.
  if (r <= kOrder) {
    if (r == kOrder) {
      mid = x;
    } else {
      mid = p->items[kOrder];
      for (int i = kOrder - 1; i >= r + 1; --i) p->items[i + 1] = p->items[i];
      p->items[r + 1] = x;
    }
    for (int i = 1; i <= kOrder; ++i) b.items[i] = p->items[i + kOrder];
  } else {
    int rr = r - kOrder;
    mid = p->items[kOrder + 1];
    for (int i = 1; i <= rr - 1; ++i) b.items[i] = p->items[i + kOrder + 1];
    b.items[rr] = x;
    for (int i = rr + 1; i <= kOrder; ++i) b.items[i] = p->items[i + kOrder];
  }
  p->count = kOrder;
  b.count = kOrder;
  // The child right of the middle item holds keys below those of the new page, so it becomes that
  // page's leftmost child; the middle item then points at the new page.
  b.back = mid.page;
  mid.page = static_cast<int16_t>(bNo);
  Mark(pageNo);
  Mark(bNo);
  *up = mid;
  return true;
}

// ---- deletion ----

bool IndexFile::DeleteKey(int& data, std::string_view key) {
  pathLen_ = 0;
  std::string k = Cut(key);
  // Without duplicates the data number plays no part in the comparison, and the caller learns it
  // from the removed item.
  int arg = duplicates_ ? data : 0;
  if (storage_.ReadOnly()) {
    int found = 0;
    bool hit = Find(k, arg, &found);
    pathLen_ = 0;
    if (hit) data = found;
    return Ok(hit);
  }
  bool found = false;
  int removed = 0;
  Remove(root_, k, arg, &removed, &found, 0);
  if (!found) return Ok(false);
  data = removed;
  if (root_ != 0) {
    const Page& r = Fetch(root_);
    // A merge of the root's last two children leaves it without items, and the merged page becomes
    // the root. An emptied leaf has back 0, so the tree is then empty.
    if (r.count == 0) {
      int old = root_;
      SetRoot(r.back);
      ReturnPage(old);
    }
  }
  Ok(true);
  if (storage_.WriteVerification()) Flush();
  return true;
}

bool IndexFile::ChangeKey(int data, std::string_view oldKey, std::string_view newKey) {
  // DeleteKey overwrites its argument with the number it removed, so it works on a copy.
  int d = data;
  DeleteKey(d, oldKey);
  return AddKey(data, newKey);
}

// Returns true when the page pageNo was left with fewer than 16 items.
bool IndexFile::Remove(int pageNo, std::string_view key, int data, int* out, bool* found,
                       int depth) {
  if (pageNo == 0) {
    *found = false;
    return false;
  }
  if (depth >= kMaxDepth) data_.Damage();
  Page& p = Fetch(pageNo);
  int k = 0, r = 0;
  if (SearchPage(p, key, data, &k, &r)) {
    *found = true;
    *out = p.items[k].data;
    if (p.Leaf()) {
      for (int i = k; i < p.count; ++i) p.items[i] = p.items[i + 1];
      --p.count;
      Mark(pageNo);
      return p.count < kOrder;
    }
    // An inner item is replaced by its predecessor, the last item of the leaf below.
    if (RemovePredecessor(p.Ref(k - 1), pageNo, k, depth + 1)) return Rebalance(pageNo, k - 1);
    return false;
  }
  // The page is not touched through p after the recursion, which may have reused its slot;
  // Rebalance fetches it by number.
  if (Remove(p.Ref(r), key, data, out, found, depth + 1)) return Rebalance(pageNo, r);
  return false;
}

bool IndexFile::RemovePredecessor(int pageNo, int target, int k, int depth) {
  if (depth >= kMaxDepth) data_.Damage();
  Page& q = Fetch(pageNo);
  if (q.count == 0) data_.Damage();
  int last = q.count;
  int below = q.items[last].page;
  if (below != 0) {
    if (RemovePredecessor(below, target, k, depth + 1)) return Rebalance(pageNo, last);
    return false;
  }
  // Copied by value, because fetching the target may reuse this page's slot. The moved item takes
  // over the child link of the item it replaces.
  Item moved = q.items[last];
  Page& t = Fetch(target);
  moved.page = t.items[k].page;
  t.items[k] = moved;
  Mark(target);
  Page& q2 = Fetch(pageNo);
  --q2.count;
  Mark(pageNo);
  return q2.count < kOrder;
}

// Page parent's child at position s has fewer than 16 items: borrow from a sibling through
// the parent item between them, or merge the two with it. Returns true when the parent is
// then too small in turn.
bool IndexFile::Rebalance(int parent, int s) {
  Page& c = Fetch(parent);
  int mc = c.count;
  if (mc == 0) data_.Damage();
  int aNo = c.Ref(s);
  if (s < mc) {
    int bNo = c.items[s + 1].page;
    Page& a = Fetch(aNo);
    Page& b = Fetch(bNo);
    // Three different pages are changed through references held at once; a link that names one
    // page twice would make them overlap.
    if (aNo == bNo || aNo == parent || bNo == parent) data_.Damage();
    int am = a.count, mb = b.count;
    // Half of what the sibling can spare. With 16 items k is 0 and the pages merge: 15 + 1 + 16
    // fills a page of 32 exactly. With 20 items k is 2: the parent item and one sibling item move
    // to this page, and the sibling's second goes up, leaving 17 and 18.
    int k = (mb - (kOrder - 1)) / 2;
    a.items[am + 1] = c.items[s + 1];
    a.items[am + 1].page = b.back;
    if (k > 0) {
      for (int i = 1; i <= k - 1; ++i) a.items[am + 1 + i] = b.items[i];
      c.items[s + 1] = b.items[k];
      c.items[s + 1].page = static_cast<int16_t>(bNo);
      b.back = b.items[k].page;
      mb -= k;
      for (int i = 1; i <= mb; ++i) b.items[i] = b.items[i + k];
      b.count = static_cast<uint8_t>(mb);
      a.count = static_cast<uint8_t>(am + k);
      Mark(aNo);
      Mark(bNo);
      Mark(parent);
      return false;
    }
    for (int i = 1; i <= mb; ++i) a.items[am + 1 + i] = b.items[i];
    a.count = static_cast<uint8_t>(am + 1 + mb);
    for (int i = s + 1; i <= mc - 1; ++i) c.items[i] = c.items[i + 1];
    c.count = static_cast<uint8_t>(mc - 1);
    Mark(aNo);
    Mark(parent);
    bool small = c.count < kOrder;
    ReturnPage(bNo);
    return small;
  }
  // The last child has no right sibling, so it works with the left one. There the merge empties
  // this page into the sibling, and this page is the one given back.
  int bNo = c.Ref(s - 1);
  Page& a = Fetch(aNo);
  Page& b = Fetch(bNo);
  if (aNo == bNo || aNo == parent || bNo == parent) data_.Damage();
  int am = a.count, mb = b.count;
  int k = (mb - (kOrder - 1)) / 2;
  if (k > 0) {
    for (int i = am; i >= 1; --i) a.items[i + k] = a.items[i];
    a.items[k] = c.items[s];
    a.items[k].page = a.back;
    int m = mb + 1 - k;
    for (int i = k - 1; i >= 1; --i) a.items[i] = b.items[i + m];
    a.back = b.items[m].page;
    c.items[s] = b.items[m];
    c.items[s].page = static_cast<int16_t>(aNo);
    b.count = static_cast<uint8_t>(m - 1);
    a.count = static_cast<uint8_t>(am + k);
    Mark(aNo);
    Mark(bNo);
    Mark(parent);
    return false;
  }
  b.items[mb + 1] = c.items[s];
  b.items[mb + 1].page = a.back;
  for (int i = 1; i <= am; ++i) b.items[mb + 1 + i] = a.items[i];
  b.count = static_cast<uint8_t>(mb + 1 + am);
  c.count = static_cast<uint8_t>(mc - 1);
  Mark(bNo);
  Mark(parent);
  bool small = c.count < kOrder;
  ReturnPage(aNo);
  return small;
}

// ---- checking ----

bool IndexFile::ReadForVerify(int pageNo, Page* page) {
  // A pooled copy may be newer than the file. Other pages are read past the pool, so a check
  // pushes out no slots.
  int s = storage_.pool().Find(this, pageNo);
  if (s >= 0) {
    *page = storage_.pool().slots[static_cast<size_t>(s)].page;
    return true;
  }
  uint8_t buf[PageRecLen(kMaxKeyLen)];  // the longest page: no allocation per page
  data_.Get(pageNo, buf);
  return UnpackPage(buf, keyLen_, page);
}

std::vector<Fault> IndexFile::Verify() {
  std::vector<Fault> faults = data_.Verify();
  if (!data_.IsOpen()) return faults;
  const int numRec = data_.Length();
  std::vector<bool> used(static_cast<size_t>(numRec), false);
  int usedCount = 0;
  int leafDepth = -1;
  bool havePrev = false;
  Item prev;

  auto checkOrder = [&](int pageNo, const Item& it) {
    // The walk visits items in key order, so comparing with the one before is enough; an equal
    // item is a fault too.
    if (havePrev && Compare(it.Key(keyLen_), it.data, prev) <= 0) {
      faults.push_back({pageNo, "key \"" + ShowKey(std::string(it.Key(keyLen_))) + "\" is out of order"});
    }
    havePrev = true;
    prev = it;
  };

  auto walk = [&](auto& self, int pageNo, int depth, bool isRoot) -> void {
    if (!data_.ValidRecordNumber(pageNo)) {
      faults.push_back({pageNo, "page reference outside the file"});
      return;
    }
    if (used[static_cast<size_t>(pageNo)]) {
      faults.push_back({pageNo, "page is reached twice"});
      return;
    }
    if (depth >= kMaxDepth) {
      faults.push_back({pageNo, "tree is deeper than any index can be"});
      return;
    }
    used[static_cast<size_t>(pageNo)] = true;
    ++usedCount;
    Page p;
    if (!ReadForVerify(pageNo, &p)) {
      faults.push_back({pageNo, "page holds " + std::to_string(p.count) +
                                    " items or a key longer than the key length"});
      return;
    }
    // AddKey makes a root with one item, so the lower limit of kOrder holds for the other pages.
    int lo = isRoot ? 1 : kOrder;
    if (p.count < lo || p.count > kPageItems) {
      faults.push_back({pageNo, "page holds " + std::to_string(p.count) + " items"});
    }
    bool leaf = p.back == 0;
    if (leaf) {
      if (leafDepth < 0) leafDepth = depth;
      if (depth != leafDepth) faults.push_back({pageNo, "leaf at a different depth"});
      for (int i = 1; i <= p.count; ++i) {
        if (p.items[i].page != 0) faults.push_back({pageNo, "leaf item refers to a page"});
        checkOrder(pageNo, p.items[i]);
      }
      return;
    }
    for (int i = 0; i <= p.count; ++i) {
      if (p.Ref(i) == 0) {
        faults.push_back({pageNo, "inner page lacks a page reference"});
      } else {
        self(self, p.Ref(i), depth + 1, false);
      }
      if (i < p.count) checkOrder(pageNo, p.items[i + 1]);
    }
  };

  if (root_ != 0) walk(walk, root_, 0, true);
  std::vector<int> free = data_.FreeList();
  for (int n : free) {
    if (n < numRec && used[static_cast<size_t>(n)]) faults.push_back({n, "page is in the tree and free"});
  }
  // The 1 stands for the header record: with 10 records, 7 pages in the tree and 2 free ones
  // account for the file.
  if (usedCount + static_cast<int>(free.size()) + 1 != numRec) {
    faults.push_back({0, std::to_string(numRec - 1 - usedCount - static_cast<int>(free.size())) +
                             " pages are neither in the tree nor free"});
  }
  return faults;
}

// Bytes outside printable ASCII, the backslash and the quote become a hex escape, so a carriage
// return shows as \x0D and the quoted key in a message stays unambiguous.
std::string ShowKey(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    if (c >= 32 && c < 127 && c != '\\' && c != '"') {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace kscrib
