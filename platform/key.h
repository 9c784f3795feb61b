// A key as the program reads it. Whether a key is extended is part of its value, so a typed
// character can never be taken for the extended key whose scan code has the same number ("."
// and Alt-C are both 46, "V" and Shift-F3 both 86).
//
// Three kinds share one 16-bit value, each in its own range:
//   character  0x000 + code: a typed character or control character (13 Enter, 27 Esc, ...)
//   Ctrl code  0x100 + code: a control character typed with Ctrl down, numbered as the
//                            program numbers it (Ctrl-A is 191, Ctrl-\ is 218)
//   extended   0x200 + scan: a key the BIOS gives as 0 and then its scan code
// A key compares equal only with a key, or with a character literal, which is the character
// key of that character; comparing a key with a bare number does not compile.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace platform {

enum class Key : uint16_t {};

inline constexpr uint16_t kCharKeys = 0x000, kCtrlKeys = 0x100, kExtendedKeys = 0x200;
// The number of distinct key values, for tables indexed by KeyIndex.
inline constexpr size_t kKeyCount = 0x300;

constexpr Key CharKey(uint8_t c) { return static_cast<Key>(kCharKeys | c); }
constexpr Key CharKey(char c) { return CharKey(static_cast<uint8_t>(c)); }
constexpr Key CtrlKey(uint8_t code) { return static_cast<Key>(kCtrlKeys | code); }
constexpr Key ExtendedKey(uint8_t scan) { return static_cast<Key>(kExtendedKeys | scan); }

constexpr uint16_t KeyKind(Key k) { return static_cast<uint16_t>(k) & 0x300; }
constexpr bool IsCharKey(Key k) { return KeyKind(k) == kCharKeys; }
constexpr bool IsCtrlKey(Key k) { return KeyKind(k) == kCtrlKeys; }
constexpr bool IsExtendedKey(Key k) { return KeyKind(k) == kExtendedKeys; }
// The key's byte: the character, the Ctrl code or the scan code.
constexpr uint8_t KeyCode(Key k) { return static_cast<uint8_t>(static_cast<uint16_t>(k) & 0xFF); }
constexpr size_t KeyIndex(Key k) { return static_cast<uint16_t>(k); }
// A typed character from the space on (CP437 letters and symbols included), not Rubout.
constexpr bool IsPrintableKey(Key k) {
  return IsCharKey(k) && KeyCode(k) >= 32 && KeyCode(k) != 127;
}

// A typed capital letter, A to Z (a command read gives every letter so).
constexpr bool IsCapitalKey(Key k) { return IsCharKey(k) && KeyCode(k) >= 'A' && KeyCode(k) <= 'Z'; }

constexpr bool operator==(Key k, char c) { return k == CharKey(c); }
bool operator==(Key, int) = delete;
bool operator==(Key, unsigned) = delete;

// A set of keys. The extended key of scan code 0, which no key has, stands in a set for every
// extended key.
class KeySet {
 public:
  // An element: a key, or a character literal for its character key.
  struct Element {
    constexpr Element(Key k) : key(k) {}  // NOLINT(google-explicit-constructor)
    constexpr Element(char c) : key(CharKey(c)) {}  // NOLINT(google-explicit-constructor)
    Key key;
  };
  KeySet() = default;
  KeySet(std::initializer_list<Element> keys) {
    for (Element e : keys) set(e.key);
  }
  bool operator[](Key k) const {
    return bits_[KeyIndex(k)] || (IsExtendedKey(k) && bits_[kExtendedKeys]);
  }
  // Every key.
  KeySet& set() {
    bits_.set();
    return *this;
  }
  KeySet& set(Key k) {
    bits_.set(KeyIndex(k));
    return *this;
  }
  KeySet& operator|=(const KeySet& o) {
    bits_ |= o.bits_;
    return *this;
  }
  friend KeySet operator+(KeySet a, const KeySet& b) { return a |= b; }
  bool operator==(const KeySet&) const = default;

 private:
  std::bitset<kKeyCount> bits_;
};

}  // namespace platform
