/*
 * Publishes a database as a folder of static web pages. PublishCommand parses the arguments and
 * calls Publish, which checks the folders, loads the settings and lets SiteBuilder turn the
 * database into a map from relative path to file text. The GEDCOM export joins that map after
 * WithoutHidden has cut it down. Only then is anything written: into a temporary folder that takes
 * the target's place at the end, so a failure before that leaves the old site standing. The hidden
 * flag set in Collect governs what the pages and the GEDCOM file tell of a person.
 */
#include "kscrutil/publish/site.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "kscrib/output/researcher.h"
#include "kscrib/relationship/lineage.h"
#include "kscrib/relationship/relationship_words.h"
#include "kscrib/reports/event_sheet_records.h"
#include "kscrib/reports/family_tree.h"
#include "kscrib/text/names.h"
#include "kscrib/settings/config_defaults.h"
#include "kscrib/settings/settings.h"
#include "kscrib/storage/fatal.h"
#include "kscrib/storage/file_opener.h"
#include "kscrutil/exit_status.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_export.h"
#include "kscrutil/publish/person_text.h"
#include "kscrutil/publish/site_assets.h"
#include "kscrutil/publish/svg_pictures.h"
#include "kscrutil/publish/svg_text.h"
#include "kscrutil/read_only_database.h"
#include "platform/batch/memory_files.h"
#include "platform/dos_error.h"
#include "platform/paths.h"

namespace kscrutil {

namespace {

namespace stdfs = std::filesystem;

// Build writes this file into the site, and Publish replaces a folder that is not empty only if it
// finds the file there. With another name, sites published earlier would be refused.
constexpr char kMarker[] = ".kinscribe-site";  // names a folder as a site of ours
// Used for the calculation, the drawing and the description in Pedigree, which must agree on the
// number.
constexpr int kPagePedigree = 4;

// The path is relative to the site's root, so pages in a subfolder put "../" before it. Publish
// counts the persons by the "persons/" prefix.
std::string PersonPage(int n) { return "persons/" + std::to_string(n) + ".html"; }

// A JSON string, safe inside a script element: no "<", "&" or line separators as they are.
std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Without the unsigned type, bytes of 0x80 and above could be negative and would pass the test
    // for control characters below.
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      // U+2028 and U+2029 are the bytes E2 80 A8 and E2 80 A9. The mask FE drops the last bit, so
      // one comparison matches both; the length test comes first to keep the look ahead inside the
      // text.
      out += buffer;
    } else if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xA8) {
      out += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A person of the site, in the order of the lists: by surname, then given names.
struct Entry {
  int number = 0;
  kscrib::PersonRecord record;
  // Used for ordering only; the pages show name and surname.
  std::string sortKey;
  std::string name, surname;
  // Decided once in Collect, so that all pages and the list from Hidden agree.
  bool hidden = false;
};

// The pages of the site, made from the report view and the sheets' records.
class SiteBuilder {
 public:
  // Everything but the researcher's line is held by reference and must outlive the builder. The
  // source is taken from texts, so texts and pages read the same view.
  SiteBuilder(PersonTexts& texts, kscrib::SheetRecords& sheets, kscrib::RecordSort& sort,
              const PublishOptions& options, std::string researcher)
      : t_(texts), src_(texts.source()), sheets_(sheets), sort_(sort), o_(options),
        researcher_(std::move(researcher)) {}

  // Collect must run first, since all the pages draw on the lists it fills. It adds to those lists
  // without clearing them, so Build is meant for one call per builder.
  SiteFiles Build() {
    Collect();
    SiteFiles files;
    files["style.css"] = std::string(kChartStyle) + "\n" + kSiteStyle;
    files["search.js"] = kSiteSearch;
    files[kMarker] = "A web site written by kscrutil publish; it is replaced as a whole.\n";
    files["index.html"] = Index();
    files["places.html"] = Places();
    // Files are numbered from 1 by position in surnames_. Index uses the same k + 1, and
    // surnameOf_ holds the same number for the link on a person's page.
    for (size_t k = 0; k < surnames_.size(); ++k) {
      files["surnames/" + std::to_string(k + 1) + ".html"] = SurnamePage(k);
    }
    for (const Entry& e : entries_) files[PersonPage(e.number)] = Page(e);
    return files;
  }

  // Gives an empty list until Build has run, because the entries come from Collect.
  std::vector<int> Hidden() const {
    std::vector<int> out;
    for (const Entry& e : entries_) {
      if (e.hidden) out.push_back(e.number);
    }
    return out;
  }

 private:
  void Collect() {
    // The walk ends at the first number that is not a record. A record that cannot be read or is
    // not in use is only skipped, so the numbers after it still get their pages.
    for (int n = 1; n <= kscrib::kMaxPersons && src_.IsRecord(n); ++n) {
      Entry e;
      if (!src_.Read(n, e.record) || e.record.status != 0) continue;
      e.number = n;
      e.sortKey = kscrib::SortingForm(e.record.name);
      e.name = t_.Name(e.record);
      e.surname = t_.Surname(e.record);
      e.hidden = t_.Hidden(n);
      entries_.push_back(std::move(e));
    }
    // The number decides between equal sort keys, so the same data gives the same order on every
    // run.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.number < b.number;
    });
    // The pointers lead into entries_, so they may be taken only after the sort, and entries_ must
    // not grow or move afterwards.
    for (const Entry& e : entries_) byNumber_[e.number] = &e;
    for (const Entry& e : entries_) {
      // A new group starts when the surname as shown differs from that of the entry before; this
      // relies on the order made by the sort.
      if (surnames_.empty() || surnames_.back().first != e.surname) {
        surnames_.emplace_back(e.surname, std::vector<const Entry*>{});
      }
      surnames_.back().second.push_back(&e);
      // The size after adding equals the group's position counted from 1, which is the number in
      // the file name.
      surnameOf_[e.number] = surnames_.size();
      for (const kscrib::ChartMarriage& m : src_.MarriagesOf(e.number)) {
        // A marriage turns up at both spouses and is counted at the lower number: for 3 and 7 it
        // counts at 3 and is passed over at 7. If the spouse is not in use, no second visit will
        // come, so it counts at once.
        if (m.spouse > e.number || !src_.InUse(m.spouse)) ++marriages_;
      }
    }
  }

  // Null means that the number has no page on the site, as with 0 for an unknown person.
  const Entry* Find(int n) const {
    auto it = byNumber_.find(n);
    return it == byNumber_.end() ? nullptr : it->second;
  }
  // False for a number that has no entry, so an unknown spouse does not suppress the details of a
  // marriage.
  bool HiddenPerson(int n) const {
    const Entry* e = Find(n);
    return e != nullptr && e->hidden;
  }

  // The head of a page and the start of its body; up: the way back to the root ("../").
  std::string Head(const std::string& title, const std::string& up) const {
    const std::string site = o_.title.empty() ? "Family tree" : o_.title;
    // Title and site name come from user data and are escaped; up is a fixed string from the
    // caller and goes in as it is.
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" + Escaped(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + up +
           "style.css\">\n</head>\n<body>\n<header>\n<nav aria-label=\"Site\"><a href=\"" + up +
           "index.html\">" + Escaped(site) + "</a> <a href=\"" + up +
           "places.html\">Places</a> <a href=\"" + up + "tree.ged\">GEDCOM</a></nav>\n"
           "</header>\n<main>\n";
  }
  static std::string Foot() {
    return "</main>\n<footer><p>Made with KinScribe.</p></footer>\n</body>\n</html>\n";
  }

  std::string PersonLink(int n, const std::string& up) const {
    const Entry* e = Find(n);
    // Without an entry there is no page, so the bare number is shown instead of a link that leads
    // nowhere.
    if (e == nullptr) return "#" + std::to_string(n);
    return "<a href=\"" + up + PersonPage(n) + "\">" + Escaped(e->name) + "</a>";
  }
  std::string Years(const Entry& e) {
    // Answered from the entry itself, so the text of the box is not built for a hidden person.
    if (e.hidden) return "Living";
    return t_.Box(e.number).years;
  }

  std::string Index() {
    const std::string title = o_.title.empty() ? "Family tree" : o_.title;
    std::string h = Head(title, "");
    h += "<h1>" + Escaped(title) + "</h1>\n";
    if (!researcher_.empty()) h += "<p class=\"researcher\">" + Escaped(researcher_) + "</p>\n";
    h += "<p>" + std::to_string(entries_.size()) + " persons, " + std::to_string(marriages_) +
         " marriages, " + std::to_string(surnames_.size()) + " surnames. <a href=\"places.html\">"
         "Places</a>; the whole tree as <a href=\"tree.ged\">GEDCOM</a>.</p>\n";
    h += "<h2>Surnames</h2>\n<ul class=\"surnames\">\n";
    for (size_t k = 0; k < surnames_.size(); ++k) {
      h += "<li><a href=\"surnames/" + std::to_string(k + 1) + ".html\">" +
           Escaped(surnames_[k].first.empty() ? "(no surname)" : surnames_[k].first) +
           "</a> (" + std::to_string(surnames_[k].second.size()) + ")</li>\n";
    }
    // The form starts out hidden, while the list of persons is plain HTML and can be used without
    // the script.
    h += "</ul>\n<h2>Persons</h2>\n<form id=\"ks-search-form\" role=\"search\" hidden>"
         "<label for=\"ks-search\">Find a person by any part of a name</label> "
         "<input id=\"ks-search\" type=\"search\" autocomplete=\"off\"> "
         "<output id=\"ks-count\" for=\"ks-search\"></output></form>\n<ul id=\"ks-persons\">\n";
    std::string json = "[";
    for (const Entry& e : entries_) {
      h += "<li><a href=\"" + PersonPage(e.number) + "\">" + Escaped(e.name) + "</a> " +
           Escaped(Years(e)) + "</li>\n";
      // json starts as "[", so a length above 1 means that an entry is already there and a comma
      // is due.
      json += std::string(json.size() > 1 ? "," : "") + "{\"n\":" + std::to_string(e.number) +
              ",\"name\":" + JsonString(e.name) + "}";
    }
    h += "</ul>\n<script type=\"application/json\" id=\"ks-index\">" + json +
         "]</script>\n<script src=\"search.js\"></script>\n";
    return h + Foot();
  }

  std::string SurnamePage(size_t k) {
    const std::string name = surnames_[k].first.empty() ? "(no surname)" : surnames_[k].first;
    std::string h = Head(name, "../");
    h += "<h1>" + Escaped(name) + "</h1>\n<ul>\n";
    for (const Entry* e : surnames_[k].second) {
      h += "<li>" + PersonLink(e->number, "../") + " " + Escaped(Years(*e)) + "</li>\n";
    }
    return h + "</ul>\n" + Foot();
  }

  // The map puts the places in byte order of their UTF-8 text and gathers all events under the
  // same text. A person born and buried in one place is listed there twice, with each event named.
  std::string Places() {
    std::map<std::string, std::vector<std::pair<int, std::string>>> places;
    auto add = [&](const std::string& place, int n, const char* what) {
      if (!place.empty()) places[place].emplace_back(n, what);
    };
    for (const Entry& e : entries_) {
      // A place with its event would tell something about a living person, so hidden people are
      // left out altogether, and below also the marriages of others with them.
      if (e.hidden) continue;
      const kscrib::PersonRecord& r = e.record;
      add(t_.Place(r.birthState, r.birthCounty, r.birthPlace), e.number, "birth");
      if (auto c = sheets_.ChristeningOf(e.number, r)) {
        add(t_.Place(c->state, c->county, c->place), e.number, "christening");
      }
      add(t_.Place(r.deathState, r.deathCounty, r.deathPlace), e.number, "death");
      if (auto b = sheets_.BurialOf(e.number, r)) {
        add(t_.Place(b->cemetery.state, b->cemetery.county, b->cemetery.place), e.number,
            "burial");
      }
      // Both spouses pass through here, so a marriage place lists each of them.
      for (const kscrib::ChartMarriage& m : src_.MarriagesOf(e.number)) {
        if (!HiddenPerson(m.spouse)) {
          add(t_.Place(m.marriage.state, m.marriage.county, m.marriage.place), e.number,
              "marriage");
        }
      }
    }
    std::string h = Head("Places", "");
    h += "<h1>Places</h1>\n<ul class=\"places\">\n";
    for (const auto& [place, who] : places) {
      h += "<li>" + Escaped(place) + ": ";
      for (size_t k = 0; k < who.size(); ++k) {
        h += (k ? ", " : "") + PersonLink(who[k].first, "") + " (" + who[k].second + ")";
      }
      h += "</li>\n";
    }
    return h + "</ul>\n" + Foot();
  }

  // An empty value gives no row, so callers can pass any event without testing it first. Both
  // texts are escaped here; callers must hand over plain text and not HTML.
  static std::string Row(const std::string& label, const std::string& value) {
    if (value.empty()) return std::string();
    return "<tr><th scope=\"row\">" + Escaped(label) + "</th><td>" + Escaped(value) +
           "</td></tr>\n";
  }

  // Applies no living rule of its own: Page calls it only for people who are not hidden. The rows
  // are gathered first so that the heading is left out when there are none.
  std::string Events(const Entry& e) {
    const kscrib::PersonRecord& r = e.record;
    std::string rows;
    rows += Row("Birth", t_.DateAndPlace(r.birthDate, r.birthState, r.birthCounty, r.birthPlace));
    if (auto c = sheets_.ChristeningOf(e.number, r)) {
      rows += Row("Christening", t_.DateAndPlace(c->date, c->state, c->county, c->place) +
                                     Note(c->note, "; "));
    }
    rows += Row("Death", t_.DateAndPlace(r.deathDate, r.deathState, r.deathCounty, r.deathPlace));
    if (auto b = sheets_.BurialOf(e.number, r)) {
      std::string text = Cp437ToUtf8(kscrib::CemeteryNameFull(b->cemetery.name));
      if (std::string p = t_.Place(b->cemetery.state, b->cemetery.county, b->cemetery.place);
          !p.empty()) {
        text += (text.empty() ? "" : ", ") + p;
      }
      rows += Row("Burial", text + Note(b->burial.inscription, "; ") + Note(b->burial.note, "; "));
    }
    rows += Row("Occupation", t_.Line(r.occupation));
    if (auto m = sheets_.ImmigrationOf(e.number, r)) {
      std::string text = t_.Date(m->date);
      if (std::string to = t_.Place(m->state, m->county, m->place); !to.empty()) {
        // Each part adds its own comma only if something stands before it: date and both places
        // give "DATE, to A, from B", the origin alone gives "from B".
        text += (text.empty() ? "to " : ", to ") + to;
      }
      // The origin is stored as a country and a place; the country number goes where a county
      // number goes otherwise, with "X" in place of the state.
      if (std::string from = t_.Place("X", m->originCountry, m->originPlace); !from.empty()) {
        text += (text.empty() ? "from " : ", from ") + from;
      }
      rows += Row("Immigration", text + Note(m->note, "; "));
    }
    if (auto w = sheets_.WillOf(e.number, r)) {
      static const char* const kKinds[] = {"Will or estate", "Will", "Estate"};
      std::string text = t_.Date(w->date);
      if (std::string probate = t_.Date(w->probate); !probate.empty()) {
        text += (text.empty() ? "" : " ") + ("(" + probate + ")");
      }
      if (std::string p = t_.Place(w->state, w->county, w->place); !p.empty()) {
        text += (text.empty() ? "" : ", ") + p;
      }
      // A kind beyond kEstate would read past the end of kKinds, so it falls back to the general
      // label at 0.
      rows += Row(kKinds[w->kind <= kscrib::kEstate ? w->kind : 0], text + Note(w->note, "; "));
    }
    if (auto ord = sheets_.OrdinancesOf(r)) {
      // Indexed by the ordinance's position in the record, so the order of the names must follow
      // ord->ordinances and there must be one for each of kOrdinances.
      static const char* const kNames[] = {"Sealing to parents", "Baptism", "Endowment",
                                           "Sealing to spouse"};
      for (int k = 0; k < kscrib::kOrdinances; ++k) {
        const kscrib::Ordinance& o = ord->ordinances[k];
        if (o.Empty()) continue;
        std::string text = t_.Date(o.date);
        if (!o.code.empty()) text += (text.empty() ? "" : ", ") + Cp437ToUtf8(o.code);
        rows += Row(kNames[k], text);
      }
    }
    if (rows.empty()) return std::string();
    return "<h2>Events</h2>\n<table class=\"events\">\n" + rows + "</table>\n";
  }

  // The separator belongs to the note: without a text the result is empty, and no loose "; " is
  // left behind in the caller's row.
  std::string Note(uint16_t reference, const char* before) {
    const std::string text = t_.Line(reference);
    return text.empty() ? text : before + text;
  }

  std::string Sources(const Entry& e) {
    const std::vector<kscrib::Citation> citations = sheets_.SourcesOf(e.record);
    if (citations.empty()) return std::string();
    // The position is the citation's type. Types outside 1 to 8 are shown as "Other", so the empty
    // name at 0 is not used.
    static const char* const kTypes[] = {"",       "Name",   "Birth",  "Birth place", "Death",
                                         "Death place", "Father", "Mother", "Other"};
    std::string h = "<h2>Sources</h2>\n<ul>\n";
    for (const kscrib::Citation& c : citations) {
      h += "<li>" + std::string(kTypes[c.type >= 1 && c.type <= 8 ? c.type : 8]) + ": " +
           Escaped(Cp437ToUtf8(c.text)) + "</li>\n";
    }
    return h + "</ul>\n";
  }

  // The short note is one paragraph of its own. The history notes come as lines, which are joined
  // with a space until a blank line ends the paragraph: "He was", "a smith.", "", "He moved."
  // gives two paragraphs.
  std::string Notes(const Entry& e) {
    std::vector<std::string> paragraphs;
    if (std::string note = t_.Line(e.record.note); !note.empty()) paragraphs.push_back(note);
    if (e.record.flags & kscrib::person_flag::kHistoryNote) {
      if (auto lines = sheets_.HistoryNotes(e.number)) {
        std::string paragraph;
        for (const std::string& line : *lines) {
          // Trailing blanks and carriage returns go first, so that a line holding nothing else
          // also counts as blank.
          std::string l = Cp437ToUtf8(line);
          while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
          if (l.empty()) {
            if (!paragraph.empty()) paragraphs.push_back(paragraph);
            paragraph.clear();
          } else {
            paragraph += (paragraph.empty() ? "" : " ") + l;
          }
        }
        // The last paragraph usually has no blank line after it and would be lost without this
        // step.
        if (!paragraph.empty()) paragraphs.push_back(paragraph);
      }
    }
    if (paragraphs.empty()) return std::string();
    std::string h = "<h2>Notes</h2>\n";
    for (const std::string& p : paragraphs) h += "<p>" + Escaped(p) + "</p>\n";
    return h;
  }

  // Also called for hidden people, whose relatives are still linked by name. Anything added here
  // that tells a date, a place or a note needs the same test as the marriage text below.
  std::string Family(const Entry& e) {
    const kscrib::PersonRecord& r = e.record;
    std::string h = "<h2>Family</h2>\n";
    if (src_.InUse(r.father) || src_.InUse(r.mother)) {
      h += "<h3>Parents</h3>\n<ul>\n";
      if (src_.InUse(r.father)) {
        h += "<li>Father: " + PersonLink(r.father, "../") +
             (r.flags & kscrib::person_flag::kFatherUncertain ? " (uncertain)" : "") + "</li>\n";
      }
      if (src_.InUse(r.mother)) {
        h += "<li>Mother: " + PersonLink(r.mother, "../") +
             (r.flags & kscrib::person_flag::kMotherUncertain ? " (uncertain)" : "") + "</li>\n";
      }
      h += "</ul>\n";
    }
    const std::vector<kscrib::ParentRecord> others = sheets_.ParentRecordsOf(e.number);
    if (!others.empty()) {
      h += "<h3>Other parents</h3>\n<ul>\n";
      for (const kscrib::ParentRecord& p : others) {
        std::string tag = t_.Line(p.note);
        std::string lower = tag;
        // Lowered only for the comparison. tolower needs a value in the range of unsigned char,
        // which a plain char above 0x7F may not be.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string who;
        if (src_.InUse(p.father)) who += PersonLink(p.father, "../");
        if (src_.InUse(p.father) && src_.InUse(p.mother)) who += " and ";
        if (src_.InUse(p.mother)) who += PersonLink(p.mother, "../");
        // The start of the note decides: "Adopted 1920" gives "Adoptive parents", "foster" gives
        // "Parents (foster)", and no note gives "Parents".
        const std::string label = lower.rfind("adopt", 0) == 0 ? "Adoptive parents"
                                  : tag.empty()               ? "Parents"
                                                              : "Parents (" + tag + ")";
        h += "<li>" + Escaped(label) + ": " + who + "</li>\n";
      }
      h += "</ul>\n";
    }
    // Two generations are the person, at nodes[0], and the children, which is all this section
    // shows.
    const kscrib::DescendantTree tree = kscrib::DescendantTreeOf(src_, e.number, 2);
    if (!tree.nodes.empty() && !tree.nodes[0].families.empty()) {
      h += "<h3>Marriages and children</h3>\n";
      for (const kscrib::DescendantFamily& f : tree.nodes[0].families) {
        h += "<section class=\"family\">\n<h4>";
        h += f.spouse != 0 ? "With " + PersonLink(f.spouse, "../") : "With another parent not known";
        h += "</h4>\n";
        // The date, place and remark of a marriage concern both spouses, so one hidden spouse is
        // enough to leave them out.
        if (f.marriage && !e.hidden && !HiddenPerson(f.spouse)) {
          const kscrib::MarriageRecord& m = *f.marriage;
          std::string text = t_.DateAndPlace(m.date, m.state, m.county, m.place);
          text = (text.empty() ? "Married" : "Married " + text);
          // The second date is that of the divorce if the record is marked as one, giving ";
          // divorced DATE"; otherwise the date stands without a word.
          if (!kscrib::IsEmptyDate(m.secondDate)) {
            text += (m.Divorce() ? "; divorced " : "; ") + t_.Date(m.secondDate);
          } else if (m.Divorce()) {
            text += "; divorced";
          }
          h += "<p>" + Escaped(text + Note(m.remark, "; ")) + "</p>\n";
        }
        if (!f.children.empty()) {
          h += "<ol class=\"children\">\n";
          // The children are positions in tree.nodes and not person numbers.
          for (int c : f.children) {
            h += "<li>" + PersonLink(tree.nodes[c].person, "../") + "</li>\n";
          }
          h += "</ol>\n";
        }
        h += "</section>\n";
      }
    }
    return h;
  }

  std::string Relationship(const Entry& e) {
    // 0 means that no home person was asked for, and the home person's own page needs no such
    // section.
    if (o_.home == 0 || o_.home == e.number) return std::string();
    kscrib::SourcePedigree pedigree(src_);
    const kscrib::LineageResult result = kscrib::CompareLineages(pedigree, sort_, e.number, o_.home);
    std::string h = "<h2>Relationship to " + PersonLink(o_.home, "../") + "</h2>\n";
    if (result.outcome != kscrib::LineageOutcome::kFound) {
      return h + "<p>No blood relationship found.</p>\n";
    }
    // Two people can be related in more than one way, and each relationship becomes a line of its
    // own. The words describe e as seen from the home person.
    const kscrib::RelationshipLines lines = kscrib::NameRelationships(
        result.entries, pedigree.Links(e.number), pedigree.Links(o_.home));
    h += "<ul class=\"relationship\">\n";
    for (const kscrib::RelationshipLine& l : lines.lines) {
      h += "<li>" + Escaped(e.name) + " is the " + Escaped(l.words.Text()) + " of " +
           Escaped(Find(o_.home) ? Find(o_.home)->name : "") + ".</li>\n";
    }
    return h + "</ul>\n";
  }

  std::string Pedigree(const Entry& e) {
    const std::vector<kscrib::AncestorSlot> slots =
        kscrib::AncestorSlots(src_, e.number, kPagePedigree);
    // One slot is the person alone, and a chart without a single ancestor is left out.
    if (slots.size() < 2) return std::string();
    PictureText text{"Pedigree of " + e.name, "The ancestors of " + e.name + " over " +
                                                  std::to_string(kPagePedigree) + " generations.",
                     true};
    auto labels = [&](int n) {
      BoxText b = t_.Box(n);
      // The page with the chart lies in persons/ itself, so the bare file name is enough. Box has
      // already put "Living" in place of the dates of hidden ancestors.
      b.href = std::to_string(n) + ".html";
      return b;
    };
    return "<h2>Pedigree</h2>\n<figure class=\"pedigree\">\n" +
           PedigreeSvg(slots, kPagePedigree, labels, text) + "</figure>\n";
  }

  std::string Page(const Entry& e) {
    std::string h = Head(e.name, "../");
    h += "<h1>" + Escaped(e.name) + "</h1>\n";
    const char* sex = e.record.sex == kscrib::kSexMale     ? ", male"
                      : e.record.sex == kscrib::kSexFemale ? ", female"
                                                           : "";
    h += "<p class=\"meta\">Person #" + std::to_string(e.number) + sex;
    if (surnameOf_.count(e.number)) {
      h += "; <a href=\"../surnames/" + std::to_string(surnameOf_[e.number]) +
           ".html\">others of the surname</a>";
    }
    h += "</p>\n";
    // Events, Sources and Notes do not look at the hidden flag, so this branch is what keeps them
    // off the page of a hidden person.
    if (e.hidden) {
      h += "<p class=\"living\">Living</p>\n";
    } else {
      h += Events(e) + Sources(e) + Notes(e);
    }
    h += Family(e) + Pedigree(e) + Relationship(e);
    return h + Foot();
  }

  PersonTexts& t_;
  kscrib::ReportSource& src_;
  kscrib::SheetRecords& sheets_;
  kscrib::RecordSort& sort_;
  const PublishOptions& o_;
  std::string researcher_;
  std::vector<Entry> entries_;
  std::map<int, const Entry*> byNumber_;
  std::vector<std::pair<std::string, std::vector<const Entry*>>> surnames_;
  std::map<int, size_t> surnameOf_;
  int marriages_ = 0;
};

// True when path is dir or lies below it (both existing or not, links resolved).
bool Inside(const stdfs::path& path, const stdfs::path& dir) {
  std::error_code ec;
  // Links are resolved as far as the path exists, so a folder reached through a link is still
  // recognised. The comparison goes name by name and not by text: /a/site2 does not lie in
  // /a/site.
  const stdfs::path p = stdfs::weakly_canonical(stdfs::absolute(path), ec);
  const stdfs::path d = stdfs::weakly_canonical(stdfs::absolute(dir), ec);
  auto pi = p.begin();
  for (auto di = d.begin(); di != d.end(); ++di, ++pi) {
    if (di->empty()) continue;
    if (pi == p.end() || *pi != *di) return false;
  }
  return true;
}

// Writes every file under root; false with the reason on err.
bool WriteFiles(const stdfs::path& root, const SiteFiles& files, std::ostream& err) {
  std::error_code ec;
  for (const auto& [name, text] : files) {
    const stdfs::path path = root / name;
    // An error here is not tested on its own, because the file below then cannot be opened and the
    // test of f reports it.
    stdfs::create_directories(path.parent_path(), ec);
    std::ofstream f(path, std::ios::binary);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so an error that shows only then, such as a full disk, is caught
    // by the test after it. SIGXFSZ is ignored in main, so exceeding the file-size limit ends up
    // here as well.
    f.close();
    if (!f) {
      err << "kscrutil: publish: cannot write " << path.string() << "\n";
      return false;
    }
  }
  return true;
}

// The settings of the start directory's configuration (the defaults without one): the date
// format and the researcher; false with the reason on err.
bool LoadSettings(platform::FileSystem& fs, const std::string& startDir,
                  platform::batch::MemoryFileSystem& memory, std::ostream& err) {
  std::string bytes;
  const std::string config = startDir.empty() ? std::string() : platform::WithSlash(startDir) + "KSCRIB.BIN";
  if (!config.empty() && fs.FileExists(config)) {
    // A file that exists but cannot be read is an error; the defaults are only for a missing one,
    // so a problem with the user's settings does not pass unnoticed.
    if (fs.ReadWhole(config, &bytes) != platform::dos::kOk) {
      err << "kscrutil: publish: cannot read " << config << "\n";
      return false;
    }
  } else {
    const std::vector<uint8_t> image = kscrib::NewConfigurationImage(
        kscrib::DefaultColours(), kscrib::DefaultControlStrings(true));
    bytes.assign(image.begin(), image.end());
  }
  // The settings are loaded from this copy in memory, so loading does not touch the file in the
  // start directory.
  memory.Put("KSCRIB.BIN", bytes);
  return true;
}

}  // namespace

// Lines are gathered into whole records, because a family can be judged only once its HUSB and
// WIFE lines are known. Hidden people keep name, sex and family links; families with a hidden
// spouse keep husband, wife and children. Records of other kinds pass through unchanged, and every
// line ends in a bare line feed.
std::string WithoutHidden(const std::string& gedcom, const std::vector<int>& hidden) {
  std::set<std::string> xrefs;
  for (int n : hidden) xrefs.insert("@I" + std::to_string(n) + "@");
  std::istringstream in(gedcom);
  std::vector<std::string> record;
  std::string out;
  auto flush = [&] {
    if (record.empty()) return;
    const std::string& head = record[0];
    // For "0 @I14@ INDI" the part from position 2 to the next blank is "@I14@", the form in which
    // the set holds the hidden numbers.
    const bool person = head.size() > 5 && head.compare(head.size() - 5, 5, " INDI") == 0 &&
                        xrefs.count(head.substr(2, head.find(' ', 2) - 2));
    bool family = false;
    if (head.size() > 4 && head.compare(head.size() - 4, 4, " FAM") == 0) {
      for (const std::string& l : record) {
        if ((l.rfind("1 HUSB ", 0) == 0 || l.rfind("1 WIFE ", 0) == 0) && xrefs.count(l.substr(7))) {
          family = true;
        }
      }
    }
    // Set at each level 1 line and kept for the lines below it: if "1 BIRT" is dropped, its "2
    // DATE" and "2 PLAC" go with it.
    bool keep = true;
    for (size_t k = 0; k < record.size(); ++k) {
      const std::string& l = record[k];
      if (k > 0 && l.rfind("1 ", 0) == 0) {
        const std::string tag = l.substr(2, l.find(' ', 2) == std::string::npos ? std::string::npos
                                                                                : l.find(' ', 2) - 2);
        keep = person ? (tag == "NAME" || tag == "SEX" || tag == "FAMC" || tag == "FAMS")
               : family ? (tag == "HUSB" || tag == "WIFE" || tag == "CHIL")
                        : true;
      }
      if (k == 0 || keep || (l.size() > 1 && l[0] == '0')) out += l + "\n";
    }
    record.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("0 ", 0) == 0) flush();
    record.push_back(line);
  }
  // No further level 0 line follows the last record, so it must be written out here.
  flush();
  return out;
}

int Publish(const PublishOptions& o, platform::FileSystem& fs, platform::Clock& clock,
            std::ostream& out, std::ostream& err) {
  const std::string prefix = "kscrutil: publish: ";
  // Runs before the test for the persons file, so that test sees the data directory as this step
  // leaves it.
  if (fs.DirExists(o.dataDir) &&
      !FinishStoppedSwitch(fs, platform::WithSlash(o.dataDir), "publish", err)) {
    return kExitFailed;
  }
  if (!fs.DirExists(o.dataDir) ||
      !fs.FileExists(platform::WithSlash(o.dataDir) + kscrib::kDataFiles[kscrib::kPersons].name)) {
    err << prefix << o.dataDir << " holds no database\n";
    return kExitFailed;
  }
  stdfs::path outDir = stdfs::path(o.outDir).lexically_normal();
  // "site/" has an empty last name after normalising; without this step the temporary folder's
  // name and its parent would be worked out wrongly.
  if (outDir.filename().empty()) outDir = outDir.parent_path();
  const std::vector<std::string> guarded = o.startDir.empty()
                                               ? std::vector<std::string>{o.dataDir}
                                               : std::vector<std::string>{o.dataDir, o.startDir};
  for (const std::string& dir : guarded) {
    // Tested both ways: a site inside the data would mix with it, and a site folder that holds the
    // data would be replaced as a whole, data included.
    if (Inside(outDir, dir) || Inside(dir, outDir)) {
      err << prefix << o.outDir << " is or holds the data or start directory " << dir
          << "; choose another folder\n";
      return kExitFailed;
    }
  }
  std::error_code ec;
  if (stdfs::exists(outDir, ec)) {
    if (!stdfs::is_directory(outDir, ec)) {
      err << prefix << o.outDir << " is not a folder\n";
      return kExitFailed;
    }
    // An empty folder or an earlier site may be replaced; anything else could be the user's own
    // files, which the exchange at the end would remove.
    if (!stdfs::is_empty(outDir, ec) && !stdfs::exists(outDir / kMarker, ec)) {
      err << prefix << o.outDir << " holds files that are not a site of kscrutil publish; "
          << "choose an empty or a new folder\n";
      return kExitFailed;
    }
  }
  platform::batch::MemoryFileSystem memory;
  if (!LoadSettings(fs, o.startDir, memory, err)) return kExitFailed;
  kscrib::Settings settings(memory, "KSCRIB.BIN");
  if (settings.Load().status != kscrib::LoadOutcome::kOk) {
    err << prefix << "KSCRIB.BIN in " << o.startDir
        << " is damaged; kscrutil install --force writes a new one\n";
    return kExitFailed;
  }
  kscrib::DateSettings dates;
  dates.displayFormat = settings.options().dateFormat;
  dates.numericSeparator = settings.options().dateSeparator;
  dates.alertYear = settings.options().alertYear;
  // Read once, so that the date settings and the living rule count from the same year.
  const platform::DateTime now = clock.Now();
  dates.clockYear = now.year;
  dates.today = kscrib::CalendarDay{now.year, now.month, now.day};
  const kscrib::ResearcherText researcher = kscrib::SplitResearcher(settings.researcher());
  std::string researcherLine;
  if (!researcher.name.empty() || !researcher.additional.empty()) {
    researcherLine = "Researcher: " + Cp437ToUtf8(researcher.name);
    if (!researcher.additional.empty()) {
      researcherLine += (researcher.name.empty() ? "" : ", ") + Cp437ToUtf8(researcher.additional);
    }
  }

  const std::string dataDir = platform::WithSlash(o.dataDir);
  SiteFiles files;
  std::vector<int> hidden;
  try {
    ReadOnlyDatabase db(fs);
    if (!db.Open(dataDir)) {
      err << prefix << "the database in " << dataDir << " is damaged; run kscrutil verify\n";
      return kExitFailed;
    }
    kscrib::FileOpener notes(fs);  // the history notes are read where the database is
    ReadOnlyView view(db, notes, dataDir);
    kscrib::ReportSource& source = view.source();
    // Checked before any page is made, so Relationship can rely on the home person being there.
    if (o.home != 0 && !source.InUse(o.home)) {
      err << prefix << "there is no person #" << o.home << " in " << dataDir << "\n";
      return kExitFailed;
    }
    PersonTexts texts(source, dates, now.year, o.showLiving);
    // The sort gets a file system in memory, so the comparison of lineages leaves no work files on
    // disk.
    platform::batch::MemoryFileSystem work;
    kscrib::RecordSort sort(work);
    SiteBuilder builder(texts, view.sheets(), sort, o, researcherLine);
    files = builder.Build();
    // Copied out along with the pages, because the builder and the database end with this block
    // while both lists are needed further down.
    hidden = builder.Hidden();
  } catch (const kscrib::RunTimeError&) {
    err << prefix << "the database in " << dataDir << " cannot be read; run kscrutil verify\n";
    return kExitFailed;
  } catch (const kscrib::FatalIoError&) {
    err << prefix << "the database in " << dataDir << " cannot be read; run kscrutil verify\n";
    return kExitFailed;
  }

  // The new site in a folder beside OUTDIR, then put in its place in one step.
  const stdfs::path parent = outDir.parent_path().empty() ? stdfs::path(".") : outDir.parent_path();
  // The temporary folder lies in the target's own parent, because a rename works only within one
  // file system. mkdtemp replaces the X's in pattern, so temp must be taken from it after the
  // call.
  std::string pattern = (parent / ("." + outDir.filename().string() + ".new-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    err << prefix << "cannot make a folder in " << parent.string() << "\n";
    return kExitFailed;
  }
  const stdfs::path temp = pattern;
  // From here on a folder exists on disk, so each failure before the new site is in place must
  // leave through this function.
  auto fail = [&] {
    stdfs::remove_all(temp, ec);
    return kExitFailed;
  };
  // The export's text ("-": to the stream) is written with the pages, the living taken out.
  ExportOptions gedcom{o.dataDir, "-", o.startDir};
  std::ostringstream tree, gedcomErr;
  if (ExportGedcomFile(gedcom, fs, tree, gedcomErr) != 0) {
    err << prefix << "the GEDCOM export failed: " << gedcomErr.str();
    return fail();
  }
  // With no one hidden the export goes in unchanged; otherwise it is cut down before any file is
  // written.
  files["tree.ged"] =
      hidden.empty() || o.showLiving ? std::move(tree).str() : WithoutHidden(tree.str(), hidden);
  // mkdtemp creates the folder for its owner alone, so its mode is opened afterwards to let a web
  // server under another account read the site.
  if (!WriteFiles(temp, files, err)) return fail();
  ::chmod(temp.c_str(), 0755);
  if (stdfs::exists(outDir, ec)) {
    // The two folders swap names in one step, so a visitor finds either the old site or the new
    // one and no gap between them. After it temp names the old site, which is why temp is removed
    // next.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, outDir.c_str(), RENAME_EXCHANGE) != 0) {
      err << prefix << "cannot put the new site in place of " << o.outDir << "\n";
      return fail();
    }
    stdfs::remove_all(temp, ec);  // the old site
  } else if (::rename(temp.c_str(), outDir.c_str()) != 0) {
    err << prefix << "cannot put the new site at " << o.outDir << "\n";
    return fail();
  }
  size_t pages = 0;
  for (const auto& f : files) pages += f.first.rfind("persons/", 0) == 0;
  out << "Published " << dataDir << " to " << o.outDir << ": " << pages << " persons, "
      << hidden.size() << " of them living and shown by name only\n";
  return kExitOk;
}

int PublishCommand(const std::vector<std::string>& args, platform::FileSystem& fs,
                   platform::Clock& clock, std::ostream& out, std::ostream& err) {
  PublishOptions o;
  std::vector<std::string> names;
  bool start = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool valued = a == "--title" || a == "--home" || a == "--living" || a == "--start";
    // Tested before the branches below, which step to the next argument without looking whether
    // there is one.
    if (valued && i + 1 == args.size()) {
      err << "kscrutil: publish: " << a << " needs a value\n";
      return kUsageError;
    }
    if (a == "--title") {
      o.title = args[++i];
    } else if (a == "--start") {
      o.startDir = args[++i];
      start = true;
    } else if (a == "--home") {
      const std::string& v = args[++i];
      // At most six digits keep std::stoi within the range of int, and the test for digits keeps
      // it from throwing. "000" passes both and is refused as 0, which means no home person in the
      // options.
      if (v.empty() || v.size() > 6 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
          std::stoi(v) == 0) {
        err << "kscrutil: publish: --home takes a person number\n";
        return kUsageError;
      }
      o.home = std::stoi(v);
    } else if (a == "--living") {
      const std::string& v = args[++i];
      if (v != "hide" && v != "show") {
        err << "kscrutil: publish: --living takes hide or show\n";
        return kUsageError;
      }
      o.showLiving = v == "show";
    } else if (a.size() > 1 && a[0] == '-') {
      // A single "-" is not taken as an option and counts as a name.
      err << "kscrutil: publish: unknown option " << a << "\n";
      return kUsageError;
    } else {
      names.push_back(a);
    }
  }
  if (names.size() != 2 || names[1].empty()) {
    err << "kscrutil: publish takes a data directory and the folder of the site\n";
    return kUsageError;
  }
  o.dataDir = names[0];
  o.outDir = names[1];
  // The current directory serves as start directory only if it holds a configuration and --start
  // was not given. An explicit empty --start therefore selects the default settings.
  if (!start && fs.FileExists("KSCRIB.BIN")) o.startDir = ".";
  return Publish(o, fs, clock, out, err);
}

}  // namespace kscrutil
