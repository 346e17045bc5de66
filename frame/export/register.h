#pragma once
// The screens of the export library, callable by name once registered.
namespace frame {
// "wexpxls", and the library's export dialog (wexpxls(), the grid export) run through it.
void registerExportScreens();
}  // namespace frame
