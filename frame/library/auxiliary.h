#pragma once
// Auxiliary procedures: the progress window, index rebuilds of local tables, the
// working-hours imports, emptying `vmes`, the export-structure reader and printer routing.
// Local tables are dBASE files in the local-tables folder; a drive letter stands for the
// folder the settings give it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frame/library/array.h"
#include "frame/library/classes.h"

namespace frame {

// The progress window of newBar; null before the first.
std::shared_ptr<barra_de_progreso>& barra();
// Called with every new progress window, so the Qt layer can mirror it.
void setProgressWindowHook(std::function<void(barra_de_progreso&)> hook);
void newBar();
void setTitle(std::string_view text);
void setMax(int maximum);
void setVal(int value);
void hideBar();

void xIndex(std::string_view table);
void xPaIndex(std::string_view table);
void xRImport(const db::Date& from, const db::Date& to, char drive);
void xzapvmes();
void xintrlj(const db::Date& date, std::int64_t fromEmployee, std::int64_t toEmployee, char drive,
             std::shared_ptr<array>& hours, int& count, int& error);
void xIntHRl(const db::Date& from, const db::Date& to, std::int64_t fromEmployee,
             std::int64_t toEmployee, char drive, std::shared_ptr<array>& hours, int& count,
             int& error);
int xestruct(const std::string& name, array& csv, array& txt);
// Routes printing to an installed printer by name (case ignored), or back to the default
// printer with an empty name or an unknown one.
void xPrint(std::string_view printer);
// The print destination xPrint chose; empty for the default printer.
const std::string& printDestination();

// A local table file's path by table name.
std::string localTablePath(std::string_view table);

}  // namespace frame
