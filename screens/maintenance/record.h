#pragma once
// A maintenance screen as one value: one header level over one table, its key, its fields
// in tab order, look-ups, delete checks and pick list. Types and widths come from the table;
// the pattern adds the title, the program-name panel, START and 'PANEL ID ON/OFF'.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/field.h"
#include "screens/maintenance/maintenance.h"

namespace screens {

struct RecordField {
  std::string name{};
  std::string label{};
  std::string mask{};              // a narrower input than the column's
  bool minus = false;              // takes a minus, which its rules refuse or keep
  bool capitals = false;
  int help = 0;                    // 0: the screen's topic
  bool column = true;              // false: a display field filled by a look-up
  std::optional<db::Spec> spec{};  // a display field's type (a column's is the table's)
  std::vector<runtime::Field::Rule> rules{};
  std::string prompt{};            // pick list of F4
  // A fixed-value control (combo, check box) with its entries and its start value.
  runtime::Control control = runtime::Control::Text;
  std::vector<runtime::Choice> choices{};
  std::optional<db::Value> initial{};
  bool hidden = false;             // travels with the row, never drawn
  bool after = false;              // beside the field before it, under its caption
};

struct CodeRecord {
  std::string module{};       // "telabor"
  std::string caption{};      // "Elaboración"
  std::string programName{};  // "TElabor"
  int number = 0;             // object number: help topic and statement names
  std::string table{};
  int levelNumber = 0;        // the level's own number (0: the screen's)
  Title title = Title::Company;
  RecordField key{};
  std::vector<RecordField> fields{};  // after the company title, in tab order
  std::vector<Lookup> lookups{};
  std::vector<DeleteCheck> checks{};
  std::string selectModule{};  // "Seleccionar"
  // What the screen adds to the pattern (fixed mode, a save rule), on the built screen.
  std::function<void(MaintenanceScreen&, Level&)> extra{};
};

// Declares one field of a record on a level (a key, a column or a display field).
runtime::Field& declareField(MaintenanceScreen& screen, Level& level, const RecordField& field,
                             bool key = false);

class CodeRecordScreen : public MaintenanceScreen {
 public:
  explicit CodeRecordScreen(const CodeRecord& record);
};

void registerRecord(const CodeRecord& record);

}  // namespace screens
