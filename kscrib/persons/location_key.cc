/*
 * Makes the labels and index keys of event places from a state code and a county reference. The
 * other functions first pass the state through NormaliseStateCode, so typed text and stored codes
 * give the same result: "xx" counts as "X".
 */
#include "kscrib/persons/location_key.h"

#include "kscrib/persons/person_record.h"
#include "kscrib/text/text.h"

namespace kscrib {

std::string NormaliseStateCode(std::string_view state) {
  std::string s = UpperCase(state.substr(0, 2));
  if (s == "XX") s = kForeignState;
  return s;
}

std::string StateLabelText(std::string_view state) {
  const std::string s = NormaliseStateCode(state);
  if (s == kForeignState) return "         Country :";
  if (s == "LA") return "State :   Parish :";
  return "State :   County :";
}

bool StateShownAfterLabel(std::string_view state) {
  return NormaliseStateCode(state) != kForeignState;
}

std::string LocationKey(std::string_view state, int countyReference) {
  const std::string s = NormaliseStateCode(state);
  // A county without a state still gets a key: two zero bytes, then the county's.
  if (s.empty() && countyReference == 0) return {};
  if (s == kForeignState && countyReference == 0) return {};
  std::string key = s;
  key.resize(2, '\0');
  return key + PersonKey(countyReference);
}

}  // namespace kscrib
