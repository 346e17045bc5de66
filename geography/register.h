#pragma once
// Localities, departments, countries, zones, lines of business and account statuses: the
// maintenance screens, their pick lists and the automatic locality code, callable by name.
namespace geography {

void registerGeographyScreens();

}  // namespace geography
