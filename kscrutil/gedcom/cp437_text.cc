#include "kscrutil/gedcom/cp437_text.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>

#include "kscrutil/gedcom/gedcom_charset.h"
#include "platform/cp437.h"

namespace kscrutil {

namespace {

// The code page 437 byte of a character, or -1 (the control glyphs are not text).
int Cp437Byte(char32_t cp) {
  if (cp == '\n') return '\n';
  return platform::UnicodeToCp437(cp);
}

// text in Unicode's composed (NFC) or decomposed (NFD) form; as it stands should ICU's data
// lack the form.
std::u32string CodePoints(const icu::UnicodeString& s);
icu::UnicodeString FromCodePoints(std::u32string_view cps);

std::u32string Normalized(std::u32string_view text, bool composed) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* form = composed ? icu::Normalizer2::getNFCInstance(status)
                                          : icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status) || form == nullptr) return std::u32string(text);
  icu::UnicodeString out = form->normalize(FromCodePoints(text), status);
  if (U_FAILURE(status)) return std::u32string(text);
  return CodePoints(out);
}

// Any script in Latin letters, then the Latin letters in ASCII; made once (nullptr should
// ICU's data lack it: then nothing is spelled and "?" stands for what the code page lacks).
icu::Transliterator* ToLatin() {
  static const std::unique_ptr<icu::Transliterator> latin = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
        "Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) t.reset();
    return t;
  }();
  return latin.get();
}

std::u32string CodePoints(const icu::UnicodeString& s) {
  std::u32string out;
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) out.push_back(char32_t(s.char32At(i)));
  return out;
}

icu::UnicodeString FromCodePoints(std::u32string_view cps) {
  icu::UnicodeString s;
  for (char32_t c : cps) s.append(static_cast<UChar32>(c));
  return s;
}

// The code page 437 text of ICU's Latin spelling of text; "?" for what stays outside it.
std::string Spelled(std::u32string_view text) {
  icu::UnicodeString s = FromCodePoints(text);
  if (icu::Transliterator* latin = ToLatin()) latin->transliterate(s);
  std::string out;
  for (char32_t c : CodePoints(s)) {
    const int b = Cp437Byte(c);
    out.push_back(b >= 0 && c != '\n' ? static_cast<char>(b) : '?');
  }
  return out.empty() ? "?" : out;
}

bool IsMark(char32_t cp) {
  const int8_t type = u_charType(static_cast<UChar32>(cp));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool IsWordCharacter(char32_t cp) {
  return u_isalpha(static_cast<UChar32>(cp)) || IsMark(cp);
}

// True when a letter of the word is of a script other than the Latin one.
bool OtherScript(std::u32string_view word) {
  for (char32_t c : word) {
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_SUCCESS(status) && script != USCRIPT_LATIN && script != USCRIPT_COMMON &&
        script != USCRIPT_INHERITED)
      return true;
  }
  return false;
}

// One character (with the marks that follow it) of a Latin word or outside words, into out:
// itself when code page 437 has it; else the same letter with fewer marks when the code page
// has that (ế: ê); else ICU's Latin spelling.
void PutCluster(std::u32string_view cluster, std::string& out, std::vector<TextChange>* changes) {
  const char32_t first = cluster.front();
  if (first == '\t') {
    out.push_back(' ');
    if (changes) changes->push_back({first, " ", {}});
    return;
  }
  const int b = Cp437Byte(first);
  if (b >= 0 && !IsMark(first)) {
    out.push_back(static_cast<char>(b));
    for (size_t i = 1; i < cluster.size(); ++i)  // marks no letter of the code page holds
      if (changes) changes->push_back({cluster[i], "", {}});
    return;
  }
  if (IsMark(first)) {  // a mark with no letter before it
    if (changes) changes->push_back({first, "", {}});
    for (size_t i = 1; i < cluster.size(); ++i)
      if (changes) changes->push_back({cluster[i], "", {}});
    return;
  }
  const std::u32string parts = Normalized(cluster, false);
  for (size_t keep = parts.size(); keep >= 1; --keep) {
    const std::u32string composed = Normalized(std::u32string_view(parts).substr(0, keep), true);
    if (composed.size() == 1 && !IsMark(composed[0])) {
      const int c = Cp437Byte(composed[0]);
      if (c >= 0 && c != '\n') {
        out.push_back(static_cast<char>(c));
        if (changes) changes->push_back({first, std::string(1, static_cast<char>(c)), {}});
        return;
      }
    }
  }
  std::string spelled = Spelled(cluster);
  if (first >= 0x2000 && first <= 0x200A) spelled = " ";  // the typographic spaces
  out += spelled;
  if (changes) changes->push_back({first, spelled, {}});
}

}  // namespace

std::string Utf8ToCp437(std::string_view utf8, std::vector<TextChange>* changes) {
  // The common case: every character is one code page 437 has as it stands.
  std::string out;
  out.reserve(utf8.size());
  std::u32string cps;
  bool plain = true;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = NextUtf8(utf8, &pos);
    cps.push_back(cp);
    const int b = Cp437Byte(cp);
    if (b < 0 || IsMark(cp)) plain = false;
    else out.push_back(static_cast<char>(b));
  }
  if (plain) return out;
  out.clear();
  const std::u32string text = Normalized(cps, true);
  for (size_t i = 0; i < text.size();) {
    if (IsWordCharacter(text[i])) {
      size_t end = i;
      while (end < text.size() && IsWordCharacter(text[end])) ++end;
      const std::u32string_view word = std::u32string_view(text).substr(i, end - i);
      if (OtherScript(word)) {
        // A word of another script is spelled in Latin letters as a whole (Зыков: Zykov),
        // also where the code page has a few of its letters.
        const std::string spelled = Spelled(word);
        out += spelled;
        if (changes) {
          std::string from;
          for (char32_t c : word) platform::AppendUtf8(from, c);
          changes->push_back({word.front(), spelled, from});
        }
        i = end;
        continue;
      }
    }
    size_t end = i + 1;
    while (end < text.size() && IsMark(text[end])) ++end;
    PutCluster(std::u32string_view(text).substr(i, end - i), out, changes);
    i = end;
  }
  return out;
}

std::string ComposeMarks(std::u32string_view letterAndMarks) {
  std::string out;
  for (char32_t c : Normalized(letterAndMarks, true)) platform::AppendUtf8(out, c);
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (unsigned char c : cp437) {
    if (c == '\n') {
      out.push_back('\n');
    } else {
      platform::AppendCellUtf8(out, c);
    }
  }
  return out;
}

std::string DescribeChange(const TextChange& change) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(change.from));
  std::string out = code;
  if (IsMark(change.from)) return out + "(combining mark) dropped";
  if (!change.word.empty()) out += change.word;
  else platform::AppendUtf8(out, change.from);
  return out + " -> " + (change.to.empty() ? "(nothing)" : Cp437ToUtf8(change.to));
}

bool IsCombiningMark(char32_t cp) { return IsMark(cp); }

}  // namespace kscrutil
