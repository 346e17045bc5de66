#pragma once
// The plain code records of the catalogues (elaborations, packagings, measures, sizes,
// variants): one level over one table with a numeric key, in automatic mode. Each is a
// declaration; the behaviour is the maintenance pattern's.
#include <string>
#include <vector>

#include "runtime/field.h"
#include "screens/maintenance/maintenance.h"

namespace catalogues {

struct RecordField {
  std::string name{};
  db::Spec spec{};
  std::string label{};
  std::string mask{};
  bool capitals = false;
  int help = 0;            // 0: the window's topic
  bool column = true;      // false: a display field filled by a look-up
};

struct CodeRecord {
  std::string module{};       // "telabor"
  std::string caption{};      // "Elaboración"
  std::string programName{};  // "TElabor"
  int number = 0;             // object number: help topic and statement names
  std::string table{};
  RecordField key{};
  runtime::Field::Rule keyRule{};  // after the key read (and its look-ups)
  std::string keyPrompt{};         // pick list of F4 in the key
  std::vector<RecordField> fields{};  // after the company title, in tab order
  std::vector<screens::Lookup> lookups{};
  std::vector<screens::DeleteCheck> checks{};
  std::string selectModule{};  // "Seleccionar"
};

class CodeRecordScreen : public screens::MaintenanceScreen {
 public:
  explicit CodeRecordScreen(const CodeRecord& record);
};

void registerRecord(const CodeRecord& record);

}  // namespace catalogues
