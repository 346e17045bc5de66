#pragma once
namespace screens {
// Origins and groups: the two maintenance screens and the two pick lists.
void registerMaintenanceOrigins();
void registerOriginScreens();
}  // namespace screens
