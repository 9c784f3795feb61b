// Every routine behind a submenu item. Each runs on the screen frame, leaves at most a result
// window (and an introduction window) open, and returns to its menu.
#pragma once

#include "ancalc/screen.h"

namespace ancalc {

// Date Calculator
void DayOfWeekFromDate(Screen& screen);
void DateOfBirthFromAge(Screen& screen);
void DateInformation(Screen& screen);

// Soundex Menu
void SoundexCodeFromName(Screen& screen);
void SoundexInformation(Screen& screen);

// Ahnentafel Menu
void AncestorNosByGeneration(Screen& screen);
void RelationshipBetweenTwoNos(Screen& screen);
void ChartNoForAhnentafelNumber(Screen& screen);
void SampleAncestorChart(Screen& screen);
void AhnentafelInformation(Screen& screen);

// Relationship Menu
void CousinCalculator(Screen& screen);
void CommonAncestorCalculator(Screen& screen);
void RelationshipChart(Screen& screen);

// Henry Menu
void HenryNoRelationships(Screen& screen);
void HenrySystemInformation(Screen& screen);
void HenryNoEquivalencies(Screen& screen);

// Measurement Menu
void LandMeasurementConversions(Screen& screen);
void SectionLandMeasurements(Screen& screen);
void TypicalTownshipLayout(Screen& screen);

// Shared by the routines: the refusal pop-ups.
void InvalidDate(Screen& screen);
void InvalidNumber(Screen& screen);
// A reference screen: a framed window with " Press ENTER to Continue " below, the lines
// written from column 2, one key, closed again.
void ReferenceScreen(Screen& screen, int top, int left, int height, int width,
                     std::string_view title, std::initializer_list<std::string_view> lines);

}  // namespace ancalc
