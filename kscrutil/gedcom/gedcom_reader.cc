/*
 * Turns GEDCOM bytes into trees of nodes in one forward pass. Bytes collect in a pending buffer,
 * the character set is judged from the first fill, and then blocks of whole lines are decoded,
 * parsed and hung on a stack that holds the open node of each level. Xrefs get numbers as they are
 * met, and unresolved ones are reported only after the last line, since a pointer may come before
 * its record. The overloads that take a string_view feed the same reader through a small byte
 * source, so there is one set of rules.
 */
#include "kscrutil/gedcom/gedcom_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "kscrutil/gedcom/ascii_text.h"

namespace kscrutil {

namespace {

// The cast matters: isalnum is undefined for negative values, which UTF-8 bytes above 0x7F have
// where char is signed.
bool IsTagChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// "@I1@" passes. "@#DJULIAN@" fails on its second character, and "@#DJULIAN@ 1700" already on its
// last.
bool LooksLikePointer(std::string_view v) {
  if (v.size() < 3 || v.front() != '@' || v.back() != '@' || v[1] == '#') return false;
  return v.substr(1, v.size() - 2).find_first_of("@ ") == std::string_view::npos;
}

// "@@" stands for one "@" in a value that is not a pointer.
std::string Unescaped(std::string_view v) {
  if (LooksLikePointer(v)) return std::string(v);
  std::string out;
  out.reserve(v.size());
  // Each pair is consumed as it is found, so "a@@@b" becomes "a@@b": the first two signs give one,
  // and the third stands alone and is kept.
  for (size_t i = 0; i < v.size(); ++i) {
    out.push_back(v[i]);
    if (v[i] == '@' && i + 1 < v.size() && v[i + 1] == '@') ++i;
  }
  return out;
}

// The views point into the text handed to ParseLine, so whatever outlives that text must be copied
// into a string.
struct ParsedLine {
  int level = 0;
  std::string_view xref, tag, value;
};

// One line (without its line end, not blank). Returns an error message, or empty.
std::string ParseLine(std::string_view text, ParsedLine* out) {
  size_t p = text.find_first_not_of(" \t");
  size_t digits = 0;
  int level = 0;
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
    // Digits are counted, not the value, so "007" is refused too, and level can't overflow however
    // long the number is.
    if (++digits > 2) return "the level is not a number from 0 to 99";
    level = level * 10 + (text[p++] - '0');
  }
  if (digits == 0) return "the line does not begin with a level number";
  if (p >= text.size() || (text[p] != ' ' && text[p] != '\t')) return "no tag after the level";
  p = text.find_first_not_of(" \t", p);
  if (p == std::string_view::npos) return "no tag after the level";
  if (text[p] == '@') {
    size_t end = text.find('@', p + 1);
    if (end == std::string_view::npos || end == p + 1) return "an xref without its closing @";
    out->xref = text.substr(p, end - p + 1);
    p = text.find_first_not_of(" \t", end + 1);
    // When p equals end + 1 the tag touches the closing @, as in "0 @I1@INDI", which is refused
    // like a missing tag.
    if (p == std::string_view::npos || p == end + 1) return "no tag after the xref";
  }
  size_t tagEnd = p;
  while (tagEnd < text.size() && IsTagChar(text[tagEnd])) ++tagEnd;
  if (tagEnd == p) return "no tag after the level";
  if (tagEnd < text.size() && text[tagEnd] != ' ' && text[tagEnd] != '\t')
    return "the tag holds a character other than letters, digits and _";
  out->level = level;
  out->tag = text.substr(p, tagEnd - p);
  // The value begins after one delimiter; any further spaces belong to it.
  out->value = tagEnd < text.size() ? text.substr(tagEnd + 1) : std::string_view();
  return {};
}

constexpr size_t kBlock = 1 << 20;  // the bytes decoded at a time

// The end of the first block of whole lines of raw: about kBlock bytes, ending after a line
// end (LF, else CR; in UTF-16 an LF code unit); all of raw at the end of the file; npos
// when raw holds no whole line and more bytes are to come.
size_t BlockEnd(std::string_view raw, GedcomCharset charset, bool eof) {
  if (eof && raw.size() <= kBlock) return raw.size();
  const bool utf16 = charset == GedcomCharset::kUtf16Le || charset == GedcomCharset::kUtf16Be;
  // Gives the offset just past the last line end within the first limit bytes, or npos.
  auto lastEnd = [&](size_t limit) -> size_t {
    if (utf16) {
      const char first = charset == GedcomCharset::kUtf16Le ? '\n' : '\0';
      const char second = charset == GedcomCharset::kUtf16Le ? '\0' : '\n';
      // Steps by whole code units from an even offset. In little-endian text the bytes 41 0A 00 42
      // hold 0A 00 across two characters, and an odd offset would take that for a line end.
      for (size_t i = limit - limit % 2; i >= 2; i -= 2)
        if (raw[i - 2] == first && raw[i - 1] == second) return i;
      return std::string_view::npos;
    }
    const std::string_view block = raw.substr(0, limit);
    size_t end = block.rfind('\n');
    if (end != std::string_view::npos) return end + 1;
    end = block.rfind('\r');  // a file with CR alone
    if (end == std::string_view::npos) return end;
    // Cutting here could put the CR in one block and its LF in the next, where the LF would count
    // as an extra blank line and shift every later line number.
    if (end + 1 == raw.size() && !eof) return std::string_view::npos;  // its LF may follow
    if (end + 1 < raw.size() && raw[end + 1] == '\n') ++end;
    return end + 1;
  };
  // A block normally stays within kBlock. Only when the first line is longer than that is
  // everything held so far searched.
  size_t end = lastEnd(std::min(raw.size(), kBlock));
  if (end == std::string_view::npos && raw.size() > kBlock) end = lastEnd(raw.size());
  if (end != std::string_view::npos) return end;
  return eof ? raw.size() : std::string_view::npos;
}

}  // namespace

// Tags are stored upper-cased and compared exactly, so t must be upper case. Among repeated tags
// the earliest in the file wins.
const GedcomNode* GedcomNode::Child(std::string_view t) const {
  for (const GedcomNode& c : children)
    if (c.tag == t) return &c;
  return nullptr;
}

// An absent child and a child with an empty value both give an empty string; use Child to tell
// them apart.
std::string GedcomNode::ChildValue(std::string_view t) const {
  const GedcomNode* c = Child(t);
  return c ? c->value : std::string();
}

bool GedcomNode::IsPointer() const { return LooksLikePointer(value); }

// byXref holds indexes, not addresses, so it stays right when records grows and moves its nodes.
const GedcomNode* GedcomFile::Record(std::string_view xref) const {
  auto it = byXref.find(std::string(xref));
  return it == byXref.end() ? nullptr : &records[it->second];
}

std::string DescribeProblem(const GedcomProblem& problem) {
  if (problem.line <= 0) return problem.message;
  return "line " + std::to_string(problem.line) + ": " + problem.message;
}

GedcomReadResult ReadGedcom(std::string_view bytes) { return ReadGedcom(bytes, {}); }

GedcomReadResult ReadGedcom(std::string_view bytes, const GedcomReadOptions& options) {
  // The lambda holds this by reference and advances it on each call. Once it reaches bytes.size(),
  // n is 0, which tells the reader that the input has ended.
  size_t at = 0;
  return ReadGedcom(
      [&](char* buffer, size_t size) {
        const size_t n = std::min(size, bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return n;
      },
      options);
}

// The source may return fewer bytes than asked for and is simply called again; a single 0 ends the
// input for good.
GedcomReadResult ReadGedcom(const GedcomByteSource& source, const GedcomReadOptions& options) {
  GedcomReadResult result;
  // Records and byXref are emptied together, since the indexes mean nothing without the records.
  // Warnings stay, and so does whatever a caller's links had gathered up to the failure.
  auto fail = [&](int line, std::string message) {
    result.ok = false;
    result.error = {line, std::move(message)};
    result.file.records.clear();
    result.file.byXref.clear();
    return result;
  };

  // The bytes not decoded yet, read from the source a block at a time.
  std::string pending;
  bool eof = false;
  bool blank = true;  // no byte but spaces and line ends so far
  // Makes pending hold at least want bytes unless the source ends first. The buffer is enlarged
  // for each read and then shrunk to what arrived, so no unfilled bytes are left in it.
  auto fill = [&](size_t want) {
    constexpr size_t kRead = 1 << 16;  // read in pieces: a small file costs what it holds
    while (!eof && pending.size() < want) {
      const size_t old = pending.size();
      pending.resize(old + kRead);
      const size_t got = source(pending.data() + old, kRead);
      pending.resize(old + got);
      if (got == 0) eof = true;
      if (blank && std::string_view(pending).substr(old).find_first_not_of(" \t\r\n\x1A") !=
                       std::string_view::npos)
        blank = false;
    }
  };
  fill(kBlock);
  // Both conditions are needed: a file that starts with a whole block of blanks may still have
  // text further on. If it turns out blank to the end, the check after the loop catches it.
  if (blank && eof) return fail(0, "the file is empty");

  const CharsetGuess guess = DetectCharset(pending);
  if (!guess.unknownName.empty())
    return fail(guess.charLine, "the character set " + guess.unknownName +
                                    " is not one that can be read (UTF-8, UNICODE, ANSEL, "
                                    "ANSI, ASCII, IBMPC)");
  GedcomFile& file = result.file;
  file.charset = guess.charset;
  pending.erase(0, guess.skip);
  size_t undefined = 0;

  // A line of level L leaves L + 1 entries, so the size of the stack is also the deepest level the
  // next line may have.
  std::vector<GedcomNode*> stack;  // stack[L] is the open node of level L (nullptr: not kept)
  // Every xref of the file with the pointers between records: a pointer must name a record,
  // kept or not.
  GedcomLinks ownLinks;
  GedcomLinks& links = options.links ? *options.links : ownLinks;
  // A caller's struct is cleared even when pointersChecked is set, and in that case it stays
  // empty.
  links = GedcomLinks{};
  const bool linking = !options.pointersChecked;
  // Gives the id of an xref, adding it on first sight. Ids count up from 0 and index the parallel
  // vectors, so all four must grow together. The line stored is that of the first mention, until
  // the record itself is found.
  auto idOf = [&](std::string_view xref, int line) {
    if (auto known = links.ids.find(xref); known != links.ids.end()) return known->second;
    auto [it, added] = links.ids.emplace(std::string(xref), static_cast<int>(links.kinds.size()));
    if (added) {
      // The address of a map key survives rehashing, so these pointers hold while ids grows. A
      // copy of the struct would still point at the keys of the map it was copied from.
      links.xrefs.push_back(&it->first);
      links.kinds.push_back(GedcomLinks::kNamedOnly);
      links.lines.push_back(line);
      links.spans.emplace_back(0, 0);
    }
    return it->second;
  };
  std::string recordTag, recordXref;  // of the record being read
  int recordId = -1;
  GedcomLinks::LinkTag levelOneTag = GedcomLinks::kLinkOther;
  int lineNo = 0;
  int undefinedLine = 0;
  bool trailer = false;
  bool first = true;
  int previousLevel = 0;
  bool afterContinuation = false;
  // The file is decoded a block of lines at a time, so that its text is never held whole
  // beside its bytes.
  bool stop = false;
  while (!stop) {
  fill(kBlock);
  if (pending.empty()) break;
  size_t blockEnd = BlockEnd(pending, guess.charset, eof);
  // The loop ends because each round either adds bytes or reaches the end of the input, where
  // BlockEnd returns a length instead of npos.
  while (blockEnd == std::string_view::npos) {  // a line longer than a block
    fill(pending.size() + kBlock);
    blockEnd = BlockEnd(pending, guess.charset, eof);
  }
  DecodedText decoded =
      DecodeGedcomBytes(std::string_view(pending).substr(0, blockEnd), guess.charset);
  pending.erase(0, blockEnd);
  undefined += decoded.undefined;
  // This view, and each line and parsed part taken from it, lasts only for this round of the loop.
  // Record tags, xrefs and node values are therefore copied into strings.
  std::string_view text = decoded.utf8;
  // A DOS end-of-file mark (Ctrl-Z) may close the file.
  if (eof && pending.empty())
    while (!text.empty() && text.back() == '\x1A') text.remove_suffix(1);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') {
      pos = end + 2;
    } else {
      pos = end < text.size() ? end + 1 : end;
    }
    // Counted before any line is skipped, so blank, continuation and unkept lines all advance the
    // number and messages match the file.
    ++lineNo;

    for (char c : line) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 && c != '\t') {
        char code[8];
        std::snprintf(code, sizeof code, "%02X", u);
        return fail(lineNo, std::string("control byte ") + code +
                                ": this is a binary file, not GEDCOM text");
      }
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // These bytes are U+FFFD in UTF-8, the replacement character. Its first line is remembered so
    // that the warning about undefined bytes can point to it.
    if (!undefinedLine && line.find("\xEF\xBF\xBD") != std::string_view::npos)
      undefinedLine = lineNo;
    // Blank lines after TRLR never get here. The first other line gives one warning and ends both
    // loops, leaving the rest of the input unread.
    if (trailer) {
      file.warnings.push_back({lineNo, "lines after TRLR were not read"});
      stop = true;
      break;
    }

    ParsedLine parsed;
    if (std::string error = ParseLine(line, &parsed); !error.empty()) {
      // On the first line a complaint about levels or tags would mislead, since the text is
      // probably not GEDCOM at all.
      if (first) return fail(lineNo, "this is not a GEDCOM file: it does not begin with 0 HEAD");
      return fail(lineNo, error);
    }
    const std::string tag = AsciiUpper(parsed.tag);
    if (first) {
      if (parsed.level != 0 || tag != "HEAD")
        return fail(lineNo, "this is not a GEDCOM file: it does not begin with 0 HEAD");
      first = false;
    }
    if (parsed.level > kMaxGedcomLevel) return fail(lineNo, "a level above 99");
    // After "1 NOTE" the stack holds two entries, so level 2 is allowed. A "2 CONT" pushes nothing
    // and leaves it at two, so a "3 CONC" below it is refused here, with its own message.
    if (static_cast<size_t>(parsed.level) > stack.size()) {
      if (afterContinuation && parsed.level == previousLevel + 1)
        return fail(lineNo, "a CONT or CONC line has no lines under it");
      return fail(lineNo, "level " + std::to_string(parsed.level) + " follows level " +
                              std::to_string(previousLevel) +
                              " (a line may go only one level deeper than the line before)");
    }
    // Closing deeper levels before adding a node also keeps the stack valid: growing a vector of
    // nodes can move the siblings already in it, and by now no entry points at one of them.
    stack.resize(parsed.level);
    previousLevel = parsed.level;
    afterContinuation = tag == "CONT" || tag == "CONC";

    if (tag == "CONT" || tag == "CONC") {
      if (parsed.level == 0) return fail(lineNo, tag + " on level 0 continues nothing");
      // The last entry is the node one level up, even when other children came in between. It is
      // null inside a record that is not kept, and the text is then dropped.
      if (GedcomNode* owner = stack.back()) {
        if (tag == "CONT") owner->value.push_back('\n');
        owner->value += Unescaped(parsed.value);
      }
      continue;  // continuation lines have no children
    }
    if (parsed.level == 0 && tag == "TRLR") {
      trailer = true;
      continue;
    }

    if (!parsed.xref.empty() && parsed.level != 0) {
      file.warnings.push_back({lineNo, "an xref on level " + std::to_string(parsed.level) +
                                           " was left out"});
    }
    if (parsed.level == 0) {
      recordTag = tag;
      recordXref = parsed.xref;
      recordId = -1;
      if (linking && tag != "HEAD") {
        ++links.records;
        if (tag == "INDI" && recordXref.empty()) links.unnamedPersons.push_back(lineNo);
      }
      if (linking && !recordXref.empty()) {
        recordId = idOf(recordXref, lineNo);
        // A kind of kNamedOnly means that only pointers have mentioned the xref so far, which is
        // fine. Anything else means an earlier record already owns it.
        if (links.kinds[recordId] != GedcomLinks::kNamedOnly) {
          return fail(lineNo, recordXref + " is the xref of the record at line " +
                                  std::to_string(links.lines[recordId]) + " too");
        }
        links.kinds[recordId] = tag == "INDI"  ? GedcomLinks::kPerson
                                : tag == "FAM" ? GedcomLinks::kFamily
                                               : GedcomLinks::kOther;
        links.lines[recordId] = lineNo;
        // The span starts empty at the end of pointers and is stretched as the record's pointers
        // arrive; they stay adjacent because records are read one after another. If the first
        // record has one pointer and the second has one, their spans are {0, 1} and {1, 2}.
        const auto at = static_cast<uint32_t>(links.pointers.size());
        links.spans[recordId] = {at, at};
        if (tag == "INDI") links.persons.push_back(recordId);
      }
    } else if (parsed.level == 1) {
      levelOneTag = tag == "FAMC"   ? GedcomLinks::kFamc
                    : tag == "FAMS" ? GedcomLinks::kFams
                    : tag == "HUSB" ? GedcomLinks::kHusb
                    : tag == "WIFE" ? GedcomLinks::kWife
                    : tag == "CHIL" ? GedcomLinks::kChil
                                    : GedcomLinks::kLinkOther;
    }
    // Runs before the choice of what to keep, so pointers in skipped records are gathered and
    // checked too. In a record without an xref, recordId is -1: the target must still exist, but
    // the link is not stored.
    if (linking && LooksLikePointer(parsed.value)) {
      const int target = idOf(parsed.value, lineNo);
      if (recordId >= 0) {
        links.pointers.push_back({target, parsed.level == 1 ? levelOneTag : GedcomLinks::kLinkOther});
        links.spans[recordId].second = static_cast<uint32_t>(links.pointers.size());
      }
    }
    GedcomNode* parent = parsed.level == 0 ? nullptr : stack.back();
    // keepRecord is asked on level 0 only. Below that a line follows its parent, so a refused
    // record takes its whole subtree with it.
    const bool keep = parsed.level == 0
                          ? !options.keepRecord || tag == "HEAD" ||
                                options.keepRecord(tag, recordXref)
                          : parent != nullptr;
    if (!keep) {
      // The null entry keeps the depth right, so level checks work the same in records that are
      // not kept.
      stack.push_back(nullptr);
      continue;
    }
    GedcomNode node;
    node.line = lineNo;
    node.level = parsed.level;
    node.tag = tag;
    node.value = Unescaped(parsed.value);
    if (parsed.level == 0) {
      node.xref = recordXref;
      // The size before the push is the index the node is about to get, so this must come before
      // push_back.
      if (!node.xref.empty()) file.byXref.emplace(node.xref, file.records.size());
      file.records.push_back(std::move(node));
      stack.push_back(&file.records.back());
    } else {
      parent->children.push_back(std::move(node));
      stack.push_back(&parent->children.back());
    }
  }
  }
  if (first && blank) return fail(0, "the file is empty");
  if (first) return fail(0, "this is not a GEDCOM file: it does not begin with 0 HEAD");
  if (!trailer) file.warnings.push_back({0, "the file has no TRLR line: it may be cut short"});
  if (undefined > 0) {
    file.warnings.push_back(
        {undefinedLine, std::to_string(undefined) + " bytes are not characters of " +
                            std::string(CharsetName(file.charset)) + " and were read as ?"});
  }
  if (!guess.named) {
    file.warnings.push_back({0, "the header names no character set (1 CHAR): read as ANSEL"});
  }

  GedcomProblem missing;
  // An id still at kNamedOnly was pointed to but never defined, and its line is that of the first
  // such pointer. The lowest line is reported; 0 can mean "none yet" because lines count from 1.
  for (size_t id = 0; linking && id < links.kinds.size(); ++id) {
    if (links.kinds[id] == GedcomLinks::kNamedOnly &&
        (missing.line == 0 || links.lines[id] < missing.line))
      missing = {links.lines[id], *links.xrefs[id] + " names no record of the file"};
  }
  if (missing.line && !trailer) {
    // A pointer to nothing in a file without TRLR: most likely the file was cut short.
    return fail(missing.line, missing.message +
                                  "; the file ends inside a record without a TRLR line: "
                                  "was it cut short?");
  }
  if (missing.line) return fail(missing.line, missing.message);
  result.ok = true;
  return result;
}

}  // namespace kscrutil
