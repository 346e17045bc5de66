#pragma once
// Makes the label screens and procedures callable by name: "uetiqven2", "wetiqvl",
// "wselvpre", "pgetdepr", "petiqvf", "petiqvt", and the label-task procedures "petiq9_2020",
// "pvalorvta" and "pstkprodg".
namespace labels {
void registerLabelScreens();
}
