/*
 * Checks that terminal byte streams decode into the expected BIOS key events, and that those
 * events get the right names. Most cases are rows of one table, replayed once as a single read and
 * once byte by byte, so the result must not depend on where a read ends. The other tests drive a
 * decoder by hand where the outcome hangs on time or on state carried between calls, such as a
 * waiting ESC, the Alt prefix or paste mode. Time is passed in as plain numbers, so no test
 * sleeps. Decoded events are appended to a deque the test owns, which is why staged tests clear it
 * between steps.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::terminal {
namespace {

using Events = std::vector<KeyEvent>;

// Arguments run ascii, scan, Ctrl flag, so Ev(3, 46, true) is Ctrl-C.
KeyEvent Ev(uint8_t a, uint8_t s, bool ctrl = false) { return KeyEvent{a, s, ctrl}; }
KeyEvent X(uint8_t s) { return Extended(s); }
// For keys with ascii 0 that also carry the Ctrl flag, such as Ctrl-F1 as (0, 94). Equality
// includes the flag, so X(94) would not match.
KeyEvent XC(uint8_t s) { return KeyEvent{0, s, true}; }

// Feeds all bytes in one read, then lets every timeout run out.
Events Decode(const std::string& bytes, KeyDecoder& d) {
  std::deque<KeyEvent> out;
  d.Feed(bytes, 0, out);
  // 1000 ms is well past the default 50 ms escape timeout, so a trailing lone ESC has become a key
  // before the events are copied.
  d.Tick(1000, out);
  return Events(out.begin(), out.end());
}
Events Decode(const std::string& bytes) {
  // A new decoder for each call keeps an Alt prefix or paste mode from leaking into the next row.
  // Tests that inspect the decoder afterwards use the other overload.
  KeyDecoder d;
  return Decode(bytes, d);
}

// The same bytes one at a time, 1 ms apart: a sequence split across reads.
Events DecodeByteByByte(const std::string& bytes) {
  KeyDecoder d;
  std::deque<KeyEvent> out;
  int64_t t = 0;
  // The view points at the loop variable and is valid only during this call, so the decoder has to
  // keep its own copy of an unfinished sequence. The 1 ms gaps stay far below the 50 ms timeout,
  // so an ESC is still waiting when its next byte comes.
  for (char c : bytes) d.Feed(std::string_view(&c, 1), t++, out);
  d.Tick(t + 1000, out);
  return Events(out.begin(), out.end());
}

std::string Names(const Events& ev) {
  std::string s;
  for (const KeyEvent& e : ev) {
    // The raw codes follow the name, so a failure shows exactly which field differs: Ctrl-Enter
    // prints as "Ctrl-Enter(13,28,c) ". to_string promotes the byte to int and so prints a number,
    // not a character.
    s += KeyName(e) + "(" + std::to_string(e.ascii) + "," + std::to_string(e.scan) +
         (e.ctrl ? ",c" : "") + ") ";
  }
  return s;
}

// One input and the complete list of events it must give; an empty list means the bytes have to
// vanish. The bytes come from C strings, so a row containing a zero byte would need an explicit
// length.
struct Row {
  const char* what;
  std::string bytes;
  Events expect;
};

const std::vector<Row>& Table() {
  // Built on the first call and shared by both table tests. Function key scans start at 59 plain,
  // 84 with Shift, 94 with Ctrl and 104 with Alt, so Shift-F5 is 84 + 4 = 88. A modifier parameter
  // is decoded after subtracting 1: 133 gives 132 = 128 + 4, which is Ctrl once Num Lock is
  // ignored. Some literals are split, as in "\x1b" "a", because a hex escape takes in every hex
  // digit after it and would otherwise swallow the letter.
  static const std::vector<Row> rows = {
      // Function keys: xterm/VTE/kitty/alacritty SS3 and ~ codes, urxvt 11~..14~, console.
      {"F1 xterm", "\x1bOP", {X(59)}},
      {"F4 xterm", "\x1bOS", {X(62)}},
      {"F5", "\x1b[15~", {X(63)}},
      {"F6..F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {X(64), X(65), X(66), X(67), X(68)}},
      {"F1 urxvt", "\x1b[11~", {X(59)}},
      {"F4 urxvt", "\x1b[14~", {X(62)}},
      {"F1 console", "\x1b[[A", {X(59)}},
      {"F5 console", "\x1b[[E", {X(63)}},
      {"S-F1 xterm", "\x1b[1;2P", {X(84)}},
      {"S-F5 xterm", "\x1b[15;2~", {X(88)}},
      {"S-F10 xterm", "\x1b[21;2~", {X(93)}},
      {"S-F1 urxvt/console", "\x1b[23~", {X(84)}},
      {"S-F2 urxvt/console", "\x1b[24~", {X(85)}},
      {"S-F3 urxvt", "\x1b[25~", {X(86)}},
      {"S-F5 urxvt", "\x1b[28~", {X(88)}},
      {"S-F7 urxvt", "\x1b[31~", {X(90)}},
      {"S-F10 urxvt", "\x1b[34~", {X(93)}},
      {"C-F1 xterm", "\x1b[1;5P", {XC(94)}},
      {"C-F9 xterm", "\x1b[20;5~", {XC(102)}},
      {"C-F9 urxvt", "\x1b[20^", {XC(102)}},
      {"C-S-F1 urxvt is Ctrl-F1", "\x1b[23^", {XC(94)}},
      {"M-F1 xterm", "\x1b[1;3P", {X(104)}},
      {"M-F4 xterm", "\x1b[1;3S", {X(107)}},
      {"M-F1 Konsole", "\x1bO3P", {X(104)}},
      {"M-F7 xterm", "\x1b[18;3~", {X(110)}},
      {"M-F10 xterm", "\x1b[21;3~", {X(113)}},
      {"M-F1 urxvt", "\x1b\x1b[11~", {X(104)}},
      {"M-F9 urxvt", "\x1b\x1b[20~", {X(112)}},
      {"M-F1 meta bit", "\x1b[1;9P", {X(104)}},
      {"F11/F12 with modifier", "\x1b[23;2~\x1b[24;5~", {X(135), XC(138)}},
      // Editing keys in every form.
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {X(72), X(80), X(77), X(75)}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {X(72), X(80), X(77), X(75)}},
      {"Home/End xterm", "\x1b[H\x1b[F", {X(71), X(79)}},
      {"Home/End DECCKM", "\x1bOH\x1bOF", {X(71), X(79)}},
      {"Home/End tmux", "\x1b[1~\x1b[4~", {X(71), X(79)}},
      {"Home/End urxvt", "\x1b[7~\x1b[8~", {X(71), X(79)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {X(82), X(83), X(73), X(81)}},
      {"C-Left/Right xterm", "\x1b[1;5D\x1b[1;5C", {XC(115), XC(116)}},
      {"C-Left/Right urxvt", "\x1bOd\x1bOc", {XC(115), XC(116)}},
      {"C-Home/End xterm", "\x1b[1;5H\x1b[1;5F", {XC(119), XC(117)}},
      {"C-Home/End urxvt", "\x1b[7^\x1b[8^", {XC(119), XC(117)}},
      {"C-PgUp/PgDn xterm", "\x1b[5;5~\x1b[6;5~", {XC(132), XC(118)}},
      {"C-PgUp/PgDn urxvt", "\x1b[5^\x1b[6^", {XC(132), XC(118)}},
      {"S-Home urxvt is Home", "\x1b[7$", {X(71)}},
      {"Alt-Up", "\x1b[1;3A", {X(152)}},
      {"Num Lock bit ignored (kitty)", "\x1b[1;133D", {XC(115)}},
      // Tab, Enter, Backspace, Esc and their modified forms.
      {"Tab", "\t", {Ev(9, 15)}},
      {"Shift-Tab", "\x1b[Z", {X(15)}},
      {"Shift-Tab kitty", "\x1b[9;2u", {X(15)}},
      {"Enter", "\r", {Ev(13, 28)}},
      {"Ctrl-J is Ctrl-Enter", "\n", {Ev(13, 28, true)}},
      {"Ctrl-Enter tmux/kitty", "\x1b[13;5u", {Ev(13, 28, true)}},
      {"Ctrl-Enter modifyOtherKeys", "\x1b[27;5;13~", {Ev(13, 28, true)}},
      {"Backspace DEL and BS", "\x7f\x08", {Ev(8, 14), Ev(8, 14)}},
      {"Ctrl-Backspace kitty", "\x1b[127;5u", {Ev(127, 14, true)}},
      {"Esc alone", "\x1b", {Ev(27, 1)}},
      {"Esc kitty", "\x1b[27u", {Ev(27, 1)}},
      {"Ctrl-[ kitty", "\x1b[91;5u", {Ev(27, 26, true)}},
      {"Ctrl-[ modifyOtherKeys", "\x1b[27;5;91~", {Ev(27, 26, true)}},
      {"Ctrl-I / Ctrl-M kitty", "\x1b[105;5u\x1b[109;5u", {Ev(9, 23, true), Ev(13, 50, true)}},
      {"keypad Enter", "\x1bOM", {Ev(13, 28)}},
      // Control bytes.
      {"Ctrl-A, Ctrl-C, Ctrl-Z", "\x01\x03\x1a", {Ev(1, 30, true), Ev(3, 46, true), Ev(26, 44, true)}},
      {"Ctrl-S, Ctrl-Q", "\x13\x11", {Ev(19, 31, true), Ev(17, 16, true)}},
      {"Ctrl-\\", "\x1c", {Ev(28, 43, true)}},
      {"Ctrl-A modifyOtherKeys", "\x1b[27;5;97~", {Ev(1, 30, true)}},
      {"Ctrl-A kitty", "\x1b[97;5u", {Ev(1, 30, true)}},
      {"Ctrl-J kitty", "\x1b[106;5u", {Ev(13, 28, true)}},
      // Alt keys.
      {"Alt-A, Alt-Q, Alt-M", "\x1b" "a\x1bq\x1bm", {X(30), X(16), X(50)}},
      {"Alt-P, Alt-L, Alt-Z", "\x1bp\x1bl\x1bz", {X(25), X(38), X(44)}},
      {"Alt-shift-letter", "\x1b" "A", {X(30)}},
      {"Alt-1, Alt-5, Alt-9", "\x1b" "1\x1b" "5\x1b" "9", {Ev(1, 0), Ev(5, 0), Ev(9, 0)}},
      {"Alt-0, Alt--, Alt-=", "\x1b" "0\x1b-\x1b=", {X(129), X(130), X(131)}},
      {"Alt-A kitty", "\x1b[97;3u", {X(30)}},
      {"Alt-A modifyOtherKeys", "\x1b[27;3;97~", {X(30)}},
      {"Alt-keypad digit kitty", "\x1b[57404;3u", {Ev(5, 0)}},
      {"Alt-keypad digit SS3", "\x1b\x1bOq", {Ev(1, 0)}},
      {"Alt-Enter, Alt-Backspace", "\x1b\r\x1b\x7f", {X(28), X(14)}},
      // Text.
      {"printable", "aZ ~", {Ev('a', 30), Ev('Z', 44), Ev(' ', 57), Ev('~', 41)}},
      {"UTF-8 to CP437", "\u00e9\u2554\u00df", {Ev(0x82, 0), Ev(0xC9, 0), Ev(0xE1, 0)}},
      {"guillemets are the particle marks", "\u00ab\u00bb", {Ev(4, 0), Ev(6, 0)}},
      {"aliases", "\u03b2\u2126", {Ev(0xE1, 0), Ev(0xEA, 0)}},
      {"kitty text with shift", "\x1b[97;2u", {Ev('A', 30)}},
      // Unknown sequences vanish whole; answers to queries are not keys.
      {"unknown CSI", "\x1b[99~x", {Ev('x', 45)}},
      {"unknown final", "\x1b[5;5Jx", {Ev('x', 45)}},
      {"focus event", "\x1b[Ix", {Ev('x', 45)}},
      {"private CSI", "\x1b[?1;2$yx", {Ev('x', 45)}},
      {"kitty private-use key", "\x1b[57441;2u", {}},
      {"kitty answer", "\x1b[?0u", {}},
      {"device attributes", "\x1b[?62;22c", {}},
      {"unknown SS3", "\x1bOzx", {Ev('x', 45)}},
      {"unknown console", "\x1b[[Zx", {Ev('x', 45)}},
      {"control ends a broken sequence", "\x1b[1;\r", {Ev(13, 28)}},
      {"overlong sequence", "\x1b[" + std::string(100, '1') + "~", {}},
  };
  return rows;
}

TEST(KeyDecoder, TableInOneRead) {
  for (const Row& r : Table()) {
    Events got = Decode(r.bytes);
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's label
    // tells which one failed.
    EXPECT_EQ(got, r.expect) << r.what << ": got " << Names(got) << " want " << Names(r.expect);
  }
}

TEST(KeyDecoder, TableSplitAcrossReads) {
  for (const Row& r : Table()) {
    // Position 0 makes rfind match only at the start of the string, so this skips just the rows
    // that open with two ESC bytes.
    if (r.bytes.rfind("\x1b\x1b", 0) == 0) continue;  // urxvt Alt forms need one read
    Events got = DecodeByteByByte(r.bytes);
    EXPECT_EQ(got, r.expect) << r.what << ": got " << Names(got) << " want " << Names(r.expect);
  }
}

TEST(KeyDecoder, EscWaitsOnlyForAStrictPrefix) {
  KeyDecoder d(50);
  std::deque<KeyEvent> out;
  d.Feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  // The ESC arrived at 1000 and expires at 1050, which leaves 40 ms at 1010.
  EXPECT_EQ(d.MsUntilTimeout(1010), 40);
  // One millisecond before the deadline nothing may come out; at exactly 1050 the key is due, so
  // the limit is inclusive.
  d.Tick(1049, out);
  EXPECT_TRUE(out.empty());
  d.Tick(1050, out);
  EXPECT_EQ(Events(out.begin(), out.end()), Events{Ev(27, 1)});
  EXPECT_EQ(d.MsUntilTimeout(1050), -1);

  // A complete key does not wait at all.
  out.clear();
  d.Feed("a", 2000, out);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(d.MsUntilTimeout(2000), -1);
}

TEST(KeyDecoder, EscThenKeyAfterTheTimeoutAreTwoKeys) {
  KeyDecoder d(50);
  std::deque<KeyEvent> out;
  d.Feed("\x1b", 0, out);
  // The ESC expired at 50, so Feed has to complete it as Esc before it looks at the new byte.
  // Joining them first would give Alt-X.
  d.Feed("x", 120, out);  // nobody called Tick in between
  // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
  // further macro arguments.
  EXPECT_EQ(Events(out.begin(), out.end()), (Events{Ev(27, 1), Ev('x', 45)}));
  out.clear();
  d.Feed("\x1b", 200, out);
  // Only 30 ms have passed since the ESC, so both bytes form one key.
  d.Feed("x", 230, out);  // within the timeout: Alt-X
  EXPECT_EQ(Events(out.begin(), out.end()), Events{X(45)});
}

TEST(KeyDecoder, EscapesPressedQuicklyAreEachEsc) {
  // An ESC before another ESC does not turn it into an Alt key, although ESC before a whole
  // sequence does, as in the urxvt rows of the table.
  EXPECT_EQ(Decode("\x1b\x1b\x1b"), (Events{Ev(27, 1), Ev(27, 1), Ev(27, 1)}));
  // Two bytes can still be a typed Alt key, so when time runs out they become one. Once parameters
  // have followed, as in the last case here, the fragment is swallowed instead.
  EXPECT_EQ(Decode("\x1b["), Events{X(26)});  // ESC [ and nothing more: Alt-[
  EXPECT_EQ(Decode("\x1bO"), Events{X(24)});  // Alt-O
  EXPECT_EQ(Decode("\x1b[1;5"), Events{});    // a cut-off sequence is not text
}

// The gaps of 500 ms are ten times the escape timeout, so the prefix must outlive it while each
// lone ESC does not. In "Esc cancels" the ESC is completed when "a" arrives, which clears the
// prefix and leaves "a" a plain letter.
TEST(KeyDecoder, AltPrefixKey) {
  // Each string is one key, typed half a second after the one before.
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    Events expect;
  } cases[] = {
      {"letter", {"\x1d", "x"}, {X(45)}},
      {"F4", {"\x1d", "\x1bOS"}, {X(107)}},
      {"F7", {"\x1d", "\x1b[18~"}, {X(110)}},
      {"digit", {"\x1d", "3"}, {Ev(3, 0)}},
      {"zero", {"\x1d", "0"}, {X(129)}},
      {"twice is Ctrl-]", {"\x1d", "\x1d"}, {Ev(29, 27, true)}},
      {"Esc cancels", {"\x1d", "\x1b", "a"}, {Ev('a', 30)}},
      {"only the next key", {"\x1d", "x", "y"}, {X(45), Ev('y', 21)}},
      {"kitty Ctrl-]", {"\x1b[93;5u", "x"}, {X(45)}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    std::deque<KeyEvent> out;
    int64_t t = 0;
    for (const std::string& k : c.keys) {
      d.Feed(k, t, out);
      t += 500;
    }
    // By now t is 500 ms past the last key, enough to complete an ESC sent as the final one.
    d.Tick(t, out);
    Events got(out.begin(), out.end());
    EXPECT_EQ(got, c.expect) << c.what << ": " << Names(got);
    // Each case ends with the prefix used up or cancelled; a leftover one would turn the user's
    // next key into an Alt key.
    EXPECT_FALSE(d.AltPrefixPending()) << c.what;
  }
}

TEST(KeyDecoder, PrefixWaitsForTheNextKeyWithoutTimeout) {
  KeyDecoder d;
  std::deque<KeyEvent> out;
  d.Feed("\x1d", 0, out);
  EXPECT_TRUE(d.AltPrefixPending());
  // The prefix is not a pending byte, so a caller that sleeps for this time has no reason to wake.
  EXPECT_EQ(d.MsUntilTimeout(0), -1);
  // Parameter 2 means Shift, which alone would give scan 84; with the prefix the result is Alt-F1,
  // 104.
  d.Feed("\x1b[1;2P", 5000, out);  // Shift-F1 after the prefix: Alt wins, as on a PC
  EXPECT_EQ(Events(out.begin(), out.end()), Events{X(104)});
}

TEST(KeyDecoder, BracketedPasteIsText) {
  KeyDecoder d;
  // Inside the paste, byte 1, the whole arrow sequence, the lone ESC and the tab all disappear. CR
  // LF counts as one Enter, and the bare LF is a plain Enter rather than Ctrl-Enter. The last byte
  // follows the end marker, so it is Ctrl-A again.
  Events got = Decode("\x1b[200~a\x01\x1b[A\x1b\tb\r\nc\nd\x1b[201~\x01", d);
  EXPECT_EQ(got, (Events{Ev('a', 30), Ev('b', 48), Ev(13, 28), Ev('c', 46), Ev(13, 28),
                         Ev('d', 32), Ev(1, 30, true)}))
      << Names(got);
  EXPECT_FALSE(d.InPaste());
}

TEST(KeyDecoder, PasteEndMarkerSplitAcrossReads) {
  // The first 0x1d is pasted and must not arm the Alt prefix; the second comes after the end
  // marker and does, giving Alt-A.
  Events got = DecodeByteByByte("\x1b[200~\u00e9\x1d\x1b[201~\x1d" "a");
  EXPECT_EQ(got, (Events{Ev(0x82, 0), X(30)})) << Names(got);
}

TEST(KeyDecoder, PasteWithLostEndMarkerEnds) {
  KeyDecoder d;
  std::deque<KeyEvent> out;
  d.Feed("\x1b[200~ab", 0, out);
  // This arrives 1010 ms after the last pasted byte, past the idle limit. Were the paste still
  // open, the control byte would be dropped and the last event would be the pasted "b".
  d.Feed("\x01", KeyDecoder::kPasteIdleMs + 10, out);
  EXPECT_EQ(out.back(), Ev(1, 30, true));
}

TEST(KeyDecoder, Utf8SplitAndDamaged) {
  KeyDecoder d;
  std::deque<KeyEvent> out;
  d.Feed("\xe2\x95", 0, out);
  EXPECT_TRUE(out.empty());
  d.Feed("\x94", 1, out);  // U+2554 completes across reads
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], Ev(0xC9, 0));
  EXPECT_EQ(d.TakeBeeps(), 0);

  out.clear();
  // Three letters survive and five beeps are due: one each for the bad byte, the cut-short
  // character and the euro sign, which code page 437 lacks, and two for the bytes of the overlong
  // pair. A damaged character must not take the letter after it along.
  d.Feed("\xff" "a\xc3" "b\xe2\x82\xac" "c\xc0\xaf", 10, out);  // bad, cut-short, euro, overlong
  EXPECT_EQ(Events(out.begin(), out.end()), (Events{Ev('a', 30), Ev('b', 48), Ev('c', 46)}));
  EXPECT_EQ(d.TakeBeeps(), 5);

  out.clear();
  d.Feed("\xc3", 20, out);  // a character cut off for good
  // 180 ms later the lone lead byte is given up: it yields no key, only a beep. The count is 1 and
  // not 6 because TakeBeeps resets it.
  d.Tick(200, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(d.TakeBeeps(), 1);
}

TEST(KeyDecoder, AnswersToQueriesAreNoted) {
  KeyDecoder d;
  // The returned events are ignored; the decoder is passed in so that its flags can be read
  // afterwards.
  Decode("\x1b[?1u\x1b[?62;c", d);
  EXPECT_TRUE(d.KittyAnswered());
  EXPECT_TRUE(d.DeviceAttributesSeen());
}

TEST(KeyDecoder, DropPendingKeepsPasteMode) {
  KeyDecoder d;
  std::deque<KeyEvent> out;
  // The read ends inside what could be the end marker, so "\x1b[20" is still undecoded when
  // DropPending runs.
  d.Feed("\x1b[200~ab\x1b[20", 0, out);
  d.DropPending();
  out.clear();
  d.Feed("\x1b[201~\r", 1, out);
  // Only 2 ms have passed, so the idle limit cannot have ended the paste. Ctrl-A coming through
  // shows that the end marker was recognised after the drop.
  d.Feed("\x01", 2, out);  // after the paste: a key again
  EXPECT_EQ(Events(out.begin(), out.end()), (Events{Ev(13, 28), Ev(1, 30, true)}));
}

// Each F10 checked here is its group's base plus 9: 84 + 9 = 93, 94 + 9 = 103 and 104 + 9 = 113.
// An event with ascii 7 and scan 0 is named as Alt with a digit, and the flag on (13, 28) is what
// makes it Ctrl-Enter.
TEST(KeyName, NamesTheTableKeys) {
  EXPECT_EQ(KeyName(X(59)), "F1");
  EXPECT_EQ(KeyName(X(93)), "Shift-F10");
  EXPECT_EQ(KeyName(XC(103)), "Ctrl-F10");
  EXPECT_EQ(KeyName(X(113)), "Alt-F10");
  EXPECT_EQ(KeyName(X(16)), "Alt-Q");
  EXPECT_EQ(KeyName(X(38)), "Alt-L");
  EXPECT_EQ(KeyName(X(50)), "Alt-M");
  EXPECT_EQ(KeyName(Ev(7, 0)), "Alt-7");
  EXPECT_EQ(KeyName(Ev(13, 28, true)), "Ctrl-Enter");
  EXPECT_EQ(KeyName(Ev(26, 44, true)), "Ctrl-Z");
  EXPECT_EQ(KeyName(Ev('q', 16)), "'q'");
}

}  // namespace
}  // namespace platform::terminal
