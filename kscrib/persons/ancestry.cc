/*
 * Turns person records into links and takes a walk one generation up: a parent number is checked
 * against the pedigree, then appended to the next list under its derived position.
 */
#include "kscrib/persons/ancestry.h"

namespace kscrib {

PersonLinks LinksOf(const PersonRecord& r) {
  PersonLinks links;
  links.record = true;
  links.deleted = r.status != 0;
  links.father = r.father;
  links.mother = r.mother;
  links.spouse = r.spouse;
  links.sex = r.sex;
  return links;
}

PersonLinks PersonFilePedigree::Links(int number) {
  if (number <= 0 || number >= persons_.RecordCount()) return {};
  PersonRecord::Bytes bytes{};
  persons_.Get(number, bytes.data());
  return LinksOf(PersonRecord::Decode(bytes.data()));
}

Followed FollowParent(PedigreeSource& pedigree, const AncestorEntry& entry, int parent,
                      ParentRole role, GenerationList& next) {
  // Tested before the limits, so 600 in a small file gives kNoParent, not kDropped.
  if (parent <= 0 || !pedigree.Links(parent).record) return Followed::kNoParent;
  if (parent >= kFirstUnfollowedPerson || next.Full()) return Followed::kDropped;
  AhnentafelNumber number = entry.number.Doubled();
  // Doubling leaves the low bit clear, so this step cannot carry: 5 gives 10, then 11.
  if (role == ParentRole::kMother) number = number.Incremented();
  next.Append(AncestorEntry{static_cast<int16_t>(parent), number});
  return Followed::kAppended;
}

}  // namespace kscrib
