#pragma once
// Makes the label screens callable by name (runtime::call("uetiqven2")).
namespace labels {
void registerLabelScreens();
}
