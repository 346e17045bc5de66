#pragma once
// The supplier record that every edition shares: one ACREED row on four pages, its dated
// status notes in a grid on the fifth, the save with the supplier's purchase price lists, the
// guarded delete, and after each committed save the registration line of the supplier's entry
// day, the changed mark and the legacy gate. What tells the editions apart is their profile.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/types.h"
#include "runtime/field.h"
#include "screens/maintenance/maintenance.h"
#include "suppliers/editions.h"

namespace suppliers {

class SupplierRecord : public screens::MaintenanceScreen {
 public:
  // `more`: an edition's own declarations, run after the supplier's standard fields and
  // before the status grid (its own fields, a grid between the two).
  using Extension = std::function<void(SupplierRecord&)>;
  explicit SupplierRecord(const SupplierProfile& profile, Extension more = {});

  const SupplierProfile& profile() const { return profile_; }
  screens::Level& supplier() { return head_; }
  screens::Level& statuses() { return *statuses_; }
  // The right to change an imputation, as START found it.
  bool imputationRight() const { return imputationRight_; }
  // A statement's name under the edition's prefix: 14 gives "T000514" on tacreed.
  std::string statement(int number) const { return profile_.statements + std::to_string(number); }
  // The pages, in order: the client editions' withholdings last.
  const std::vector<std::string>& pageOrder() const { return pages_; }

 protected:
  bool validate(screens::Level& level, int index) override;
  void beforeClose() override;

 private:
  void declareDefinition();
  void declareAddress();
  void declareTreatment();
  void declarePriceLists();
  void declareStatuses();
  void declareSteps();
  void start();
  void afterTransaction();
  void loaded();
  void cleared();
  void keepValuesAtLoad();
  void insertDefaults();
  void stepPage(int by);
  bool numberRule(runtime::Field& number);
  bool imputationRule(runtime::Field& imputation);
  // "Proveedor abre listas de precios" as its box shows it: what the list fields' entry, the
  // list check and the release all read (a stored value of neither state shows as before).
  bool opensLists();
  bool opensListsRule(runtime::Field& box);
  bool dollarListRule(runtime::Field& list);
  void storedMoment(runtime::Field& moment);

  const SupplierProfile& profile_;
  std::vector<std::string> pages_;
  screens::Level& head_;
  screens::Level* statuses_ = nullptr;
  bool imputationRight_ = false;
  // ProvLst1, ProvLst2 and Cod_imputa as the last load, save or delete left them.
  std::int64_t list1AtLoad_ = 0, list2AtLoad_ = 0;
  db::Decimal imputationAtLoad_;
  // The purchase lists' check: blank, "S" or "N"; cleared whenever the number is passed.
  std::string verdict_ = " ";
  // The clearing after a saved insert starts the next supplier without its defaults: they
  // come with its number.
  bool nextIsBlank_ = false;
  // KODAL: the clearing after a saved insert or a delete starts the next supplier under a
  // fresh proposal.
  bool proposeNext_ = false;
  bool closing_ = false;
};

// Registers the edition's record under its module.
void registerSupplierRecord(const SupplierProfile& profile, SupplierRecord::Extension more = {});

}  // namespace suppliers
