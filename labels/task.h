#pragma once
// The label-task procedure (petiq9_2020) with its queue of label tasks (COBOL, TASKLIN),
// the sale value of a product (pvalorvta) and its stock at a date (pstkprodg). No road of
// the program calls them.
namespace labels {
void registerTaskProcedures();
}
