// The family linking of the import: partners and children of each family, the parents of
// each person, sealings, marriage records and parent records.
#include <algorithm>

#include "kscrib/notes/history_file.h"
#include "kscrib/persons/location_key.h"
#include "kscrib/storage/fatal.h"
#include "kscrutil/gedcom/ascii_text.h"
#include "kscrutil/gedcom/cp437_text.h"
#include "kscrutil/gedcom/gedcom_date.h"
#include "kscrutil/gedcom/gedcom_place.h"
#include "kscrutil/gedcom/gedcom_importer.h"

namespace kscrutil::importing {

void Importer::CollectFamilies() {
  // Families: their partners and children among the persons imported.
  for (const GedcomNode& rec : file_.records) {
    if (rec.tag != "FAM") continue;
    Family f;
    f.node = &rec;
    std::vector<const GedcomNode*> childLines;
    for (const GedcomNode& c : rec.children) {
      if (c.tag != "HUSB" && c.tag != "WIFE" && c.tag != "CHIL") continue;
      // A record not read (with --around) is a person not taken: no partner, no child.
      const GedcomNode* target = file_.Record(c.value);
      if (target && target->tag != "INDI") {
        log_.LeftOut(c, "points at no person (INDI)");
      } else if (c.tag == "CHIL") {
        childLines.push_back(&c);
      } else {
        std::string& partner = c.tag == "HUSB" ? f.husband : f.wife;
        if (!partner.empty()) log_.LeftOut(c, "a family has one " + c.tag);
        else partner = c.value;
      }
    }
    for (const GedcomNode* c : childLines) {
      if (c->value == f.husband || c->value == f.wife)
        log_.LeftOut(*c, "a partner of the family cannot be its child");
      else if (std::find(f.children.begin(), f.children.end(), c->value) != f.children.end())
        log_.LeftOut(*c, "the child is listed already");
      else f.children.push_back(c->value);
    }
    families_[FamilyKey(rec)] = f;
  }

}

void Importer::LinkParents(const std::vector<const GedcomNode*>& individuals, Counts& counts) {
  // Parents: the birth family (PEDI birth, else the first FAMC) fills the person record,
  // every other family of the child becomes a parent record.
  for (const GedcomNode* indi : individuals) {
    const int child = NumberOf(indi->xref);
    struct Link {
      std::string family;
      std::string pedi;  // upper-cased
      std::string note;  // the FAMC's note, for a parent record without PEDI
    };
    std::vector<Link> links;
    for (const GedcomNode& c : indi->children) {
      if (c.tag != "FAMC") continue;
      const GedcomNode* note = c.Child("NOTE");
      links.push_back({c.value, AsciiUpper(TrimSpaces(c.ChildValue("PEDI"))),
                       note ? Text(*note, NoteText(*note)) : std::string()});
    }
    for (const auto& entry : families_) {
      const std::string& xref = entry.first;
      const Family& f = entry.second;
      if (std::find(f.children.begin(), f.children.end(), indi->xref) != f.children.end() &&
          std::none_of(links.begin(), links.end(), [&](auto& l) { return l.family == xref; }))
        links.push_back({xref, "", ""});
    }
    struct Parents {
      const Link* link;
      int father, mother, childNumber;
    };
    std::vector<Parents> found;
    for (const Link& l : links) {
      auto fit = families_.find(l.family);
      if (fit == families_.end()) continue;
      const Family& f = fit->second;
      int father = NumberOf(f.husband), mother = NumberOf(f.wife);
      if (father == child) father = 0;
      if (mother == child) mother = 0;
      auto pos = std::find(f.children.begin(), f.children.end(), indi->xref);
      // The place among the children taken (with --around some are not).
      int childNumber = 1 + static_cast<int>(std::count_if(
                                f.children.begin(), pos,
                                [&](const std::string& x) { return NumberOf(x) != 0; }));
      if (pos == f.children.end() || childNumber > kscrib::kMaxChildNumber) {
        if (pos != f.children.end())
          log_.Add(f.node->line, "CHIL " + indi->xref + ": child number above 62, not given");
        childNumber = kscrib::kChildNumberNotGiven;
      }
      for (int* parent : {&father, &mother}) {
        if (*parent && IsAncestor(child, *parent)) {
          log_.Add(f.node->line, indi->xref + " would be their own ancestor: the link to " +
                                     (parent == &father ? f.husband : f.wife) + " left out");
          *parent = 0;
        }
      }
      if (father || mother) found.push_back({&l, father, mother, childNumber});
    }
    // The birth family: the one with PEDI birth; without one, the first family without a
    // PEDI (in files of other programs; ours always mark it).
    int birth = -1;
    for (size_t i = 0; i < found.size() && birth < 0; ++i)
      if (found[i].link->pedi == "BIRTH") birth = static_cast<int>(i);
    for (size_t i = 0; i < found.size() && birth < 0 && !fromKscrib_; ++i)
      if (found[i].link->pedi.empty()) birth = static_cast<int>(i);
    for (size_t i = 0; i < found.size(); ++i) {
      const Parents& p = found[i];
      if (static_cast<int>(i) == birth) {
        PersonRecord& r = records_[child];
        r.father = static_cast<int16_t>(p.father);
        r.mother = static_cast<int16_t>(p.mother);
        r.childNumber = static_cast<uint8_t>(p.childNumber);
        ++counts.links;
      } else {
        std::string tag = p.link->pedi;
        std::transform(tag.begin(), tag.end(), tag.begin(), ::tolower);
        parentRecords_.push_back(
            {child, {0, p.father, p.mother,
                     p.childNumber == kscrib::kChildNumberNotGiven ? 0 : p.childNumber,
                     tag.empty() ? p.link->note : tag}});
      }
    }
    // The spouse named in the person record: our own files say it, others give the
    // partner of the first family.
    PersonRecord& r = records_[child];
    if (fromKscrib_ && indi->Child("_SPOU")) {
      r.spouse = static_cast<int16_t>(NumberOf(indi->ChildValue("_SPOU")));
    } else {
      for (const GedcomNode& c : indi->children) {
        if (c.tag != "FAMS") continue;
        auto fit = families_.find(c.value);
        if (fit == families_.end()) continue;
        int partner = NumberOf(fit->second.husband == indi->xref ? fit->second.wife
                                                                 : fit->second.husband);
        if (partner && partner != child) {
          r.spouse = static_cast<int16_t>(partner);
          break;
        }
      }
    }
  }

}

void Importer::SealFamilies() {
  // A family's sealing to spouse is each partner's.
  for (const GedcomNode& rec : file_.records) {
    if (rec.tag != "FAM") continue;
    const Family& f = families_[FamilyKey(rec)];
    for (const GedcomNode& c : rec.children) {
      if (c.tag != "SLGS") continue;
      kscrib::Ordinance ord;
      current_ = NumberOf(f.husband) ? NumberOf(f.husband) : NumberOf(f.wife);
      Ordinance(c, ord);
      for (int partner : {NumberOf(f.husband), NumberOf(f.wife)}) {
        if (!partner) continue;
        kscrib::Ordinance& own = events_[partner].ordinances.ordinances[3];
        if (own.Empty()) own = ord;
        else log_.LeftOut(c, "the partner has a sealing to spouse already");
      }
    }
  }
  current_ = 0;

}

void Importer::StoreMarriages(Counts& counts) {
  // Marriage records, in the file's order of families_.
  for (const GedcomNode& rec : file_.records) {
    if (rec.tag != "FAM") continue;
    const Family& f = families_[FamilyKey(rec)];
    kscrib::MarriageRecord m;
    m.husband = static_cast<int16_t>(NumberOf(f.husband));
    m.wife = static_cast<int16_t>(NumberOf(f.wife));
    const GedcomNode* marr = rec.Child("MARR");
    const GedcomNode* div = rec.Child("DIV");
    const GedcomNode* notDivorced = nullptr;
    if (div) {
      // "DIV N" (or NO, 0) says the couple was not divorced.
      const std::string v = AsciiUpper(TrimSpaces(div->value));
      if (v == "N" || v == "NO" || v == "0") {
        log_.LeftOut(*div, "not divorced: nothing to keep");
        for (const GedcomNode& d : div->children) log_.LeftOut(d, "not kept with DIV N");
        notDivorced = div;
        div = nullptr;
      }
    }
    if (!m.Complete()) {
      // A marriage record needs both partners: with one of them taken, what the family
      // says of the marriage has nowhere to go.
      if (m.husband || m.wife) {
        for (const GedcomNode& c : rec.children)
          if (c.tag != "HUSB" && c.tag != "WIFE" && c.tag != "CHIL" && c.tag != "SLGS" &&
              &c != notDivorced)
            log_.LeftOut(c, "a family with one partner has no marriage record");
      }
      continue;
    }
    if (fromKscrib_ && !marr && !div) continue;
    current_ = m.husband;  // the cut texts of the marriage go into the husband's notes
    for (const GedcomNode& c : rec.children) {
      if (&c == marr) {
        MapEvent(c, m.date, m.state, m.county, m.place);
      } else if (&c == div) {
        m.kind = kscrib::kDivorceKind;
        for (const GedcomNode& d : c.children) {
          if (d.tag == "DATE" && kscrib::IsEmptyDate(m.secondDate)) m.secondDate = Date(d);
          else log_.LeftOut(d, "not kept with the divorce");
        }
      } else if (c.tag == "NOTE") {
        const std::string text = Text(c, NoteText(c));
        if (m.remark == 0) m.remark = ShortLine(c, text, "Marriage note", current_);
        else AddNote(current_, "Marriage note: " + text);
      } else if (c.tag == "SOUR") {
        Cite(c, kSourceOther, current_);
      } else if (c.tag != "HUSB" && c.tag != "WIFE" && c.tag != "CHIL" && c.tag != "SLGS" &&
                 &c != notDivorced) {
        log_.LeftOut(c, "not a record type of this database");
      }
    }
    const int record = db_.marriages.AddMarriage(m);
    if (record) {
      ++counts.marriages;
      log_.Add(0, (rec.xref.empty() ? "the FAM of line " + std::to_string(rec.line) : rec.xref) +
                      " -> marriage record " + std::to_string(record));
    }
  }

}

void Importer::StoreParentRecords(Counts& counts) {
  for (auto& [child, link] : parentRecords_) {
    kscrib::ParentRecord p;
    p.father = static_cast<int16_t>(link.father);
    p.mother = static_cast<int16_t>(link.mother);
    p.child = static_cast<int16_t>(child);
    p.childNumber = static_cast<uint8_t>(link.childNumber);
    p.note = Line(kscrib::kLinePool, link.tag.substr(0, kMaxPlaceText));
    if (db_.parents.AddParentRecord(child, p)) {
      ++counts.parentRecords;
      PersonRecord& r = records_[child];
      if (!(r.flags & kscrib::person_flag::kParentRecords)) {
        r.flags |= kscrib::person_flag::kParentRecords;
        db_.persons.Write(child, r);
      }
    }
  }
}

bool Importer::IsAncestor(int candidate, int person) {
  // Walks up from person through the links set so far; bounded by the number of persons.
  std::vector<int> todo{person};
  std::set<int> seen;
  while (!todo.empty() && seen.size() <= records_.size()) {
    int p = todo.back();
    todo.pop_back();
    if (p == candidate) return true;
    if (p == 0 || !seen.insert(p).second) continue;
    auto it = records_.find(p);
    if (it == records_.end()) continue;
    todo.push_back(it->second.father);
    todo.push_back(it->second.mother);
  }
  return false;
}

}  // namespace kscrutil::importing
