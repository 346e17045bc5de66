/*
 * Builds a maintenance screen from one CodeRecord value. registerRecord stores a factory under the
 * module name, and that factory constructs a CodeRecordScreen, which declares the key before the
 * other fields and then takes over look-ups, checks and pick list.
 */
#include "screens/maintenance/record.h"

#include "runtime/call.h"

namespace screens {

runtime::Field& declareField(MaintenanceScreen& s, Level& l, const RecordField& f, bool key) {
  // A key counts as a column even when its column flag is false.
  const bool column = f.column || key;
  // Without a spec, a column goes through addColumn, while a display field falls back to
  // db::text(1).
  runtime::Field& field = column && !f.spec ? s.addColumn(l, f.name, key)
                                            : s.addLevelField(l, f.name, f.spec.value_or(db::text(1)),
                                                              column, key);
  field.label(f.label).mask(f.mask).takesMinus(f.minus).capitals(f.capitals);
  if (f.help) field.help(f.help);
  if (!column) field.displayOnly();
  for (const auto& rule : f.rules) field.rule(rule);
  if (!f.prompt.empty()) field.prompt(f.prompt);
  if (f.control != runtime::Control::Text) field.control(f.control).choices(f.choices);
  if (f.initial) field.initial(*f.initial);
  if (f.hidden) field.hidden();
  if (f.after) field.at({.after = true});
  return field;
}

CodeRecordScreen::CodeRecordScreen(const CodeRecord& r)
    : MaintenanceScreen(maintenanceInfo(r.module, r.caption, r.programName, r.number), r.title) {
  Level& l = addLevel(r.table, r.levelNumber ? r.levelNumber : r.number);
  declareField(*this, l, r.key, true);
  for (const auto& f : r.fields) declareField(*this, l, f);
  completeHeader();
  l.lookups = r.lookups;
  l.checks = r.checks;
  selectModule = r.selectModule;
  // Runs last, so the hook can change what was assigned above without being overwritten.
  if (r.extra) r.extra(*this, l);
}

void registerRecord(const CodeRecord& record) {
  // Captured by value, so the factory does not depend on the caller's record staying alive.
  runtime::registerScreen(record.module, [record] { return std::make_unique<CodeRecordScreen>(record); });
}

}  // namespace screens
