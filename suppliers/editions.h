#pragma once
// What the supplier record does differently in each edition: the standard record and the
// TRUVS and KODAL ones are one screen, and this table is where they differ. Beside it, the
// parts only the client editions have: the right to create suppliers asked at START, the
// KODAL number proposal, the withholding lists and the withholdings grid (ACRRET).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/types.h"
#include "runtime/field.h"
#include "screens/maintenance/level.h"

namespace screens {
class MaintenanceScreen;
}  // namespace screens

namespace suppliers {

enum class Edition { Standard, Truvs, Kodal };

struct Right {
  std::int64_t menu = 0, option = 0;
};

// What a supplier number of 0 means on insert.
enum class ZeroNumber {
  Refused,   // a supplier 0 is refused
  Accepted,  // 0 is a supplier number like any other
  Proposed,  // 0 takes the number proposal
};

// Where the record opens with the number its caller passes (0 for "Agregar").
enum class Opening {
  AtOrAbove,    // the first supplier at or above the number; a number given fixes the key
  NewProposed,  // a new supplier with the proposed number; the key stays enterable
};

struct SupplierDefaults {
  std::string provApLst;   // "Proveedor abre listas de precios"
  db::Decimal provRetTot;  // the withholding kind (TRUVS: the "Tipo" list)
  db::Decimal provTrRent;  // "% Tributación de las rentas"
};

struct SupplierProfile {
  Edition edition;
  std::string module, caption;
  int number;                 // help topic and object number
  std::string programName;    // the program-name panel's text
  std::string statements;     // statement name prefix: prefix + sequence
  std::optional<Right> createRight;  // asked at START before the screen is shown
  Right imputationRight;      // a changed imputation after the entry day
  ZeroNumber zero;
  Opening opening;
  bool actualizaField;        // "Actualiza" is a field of the record (KODAL)
  std::vector<int> levels;    // header, then its grids in the order Confirm and Esc walk
  SupplierDefaults defaults;
  bool withholdingLists;      // ProvRetRg, ProvRetTOT, ProvRetIVA are lists, else numbers
  bool namesRequired;         // name and business name must be given
  bool paymentValues;         // PlazValor1-3 (0 to 30), DPRO_DESC, DPRO_RF are fields
  int deleteChecks;           // integrity checks before a supplier's delete
  bool withholdingsCascade;   // the delete empties ACRRET (by form) before ACRSTT
  bool priceListTopics;         // the price-list fields open help topics of their own (else the screen's)
};

const SupplierProfile& supplierProfile(Edition edition);
// By module name ("tacreed", "ttruvcreed", "tkdlacreed"); none for another.
const SupplierProfile* supplierProfile(std::string_view module);

// The supplier number band a new KODAL supplier is numbered in, both ends excluded.
constexpr std::int64_t kProposalLow = 17000;
constexpr std::int64_t kProposalHigh = 77000;
constexpr const char* kNoCreateRight = "El Usuario No Tiene Permiso para Crear Proveedores";
constexpr const char* kNoProposal =
    "No hay número para proponer por encima del proveedor 77000: ingrese el número del proveedor";

// START of a client edition: true when the user may create suppliers. Without the right the
// screen is never shown: a given number opens the restricted supplier screen on it (its
// hand-back becomes the given number), none gives kNoCreateRight. An edition without the
// right to ask always answers true.
bool mayCreateSuppliers(const SupplierProfile& profile, std::int64_t& given);

// The number proposed for a new KODAL supplier (77000 once 76999 is taken); 0, said with
// kNoProposal, when that number is a stored supplier's, so that the record waits for a typed
// number instead of showing a stored supplier as new.
std::int64_t proposeSupplierNumber();

// The supplier row in the order of the record's statements: the insert names these columns,
// then writes the others as 0; the update sets them after the key and leaves the others as
// stored (other screens and services keep them).
const std::vector<std::string>& supplierColumns(const SupplierProfile& profile);

// The numbers of the record's statements by what each does, after the edition's prefix: the
// client editions number theirs around the withholdings grid's.
struct SupplierStatements {
  int lock, navigate, insert, update, remove, modeRead;
  int country;  // then department, locality, zone, line of business, imputation, account,
                // payment-term profile and policy, one number each
  int firstCheck;
  // The status notes' grid.
  int statusLock, statusText, statusInsert, statusUpdate, statusRemove, statusRows, statusCascade,
      statusModeRead;
};
const SupplierStatements& supplierStatements(const SupplierProfile& profile);

// The checks a supplier's delete runs, in order, each under its own statement name. The
// client editions delete the withholdings with the supplier; the standard one refuses.
std::vector<screens::DeleteCheck> supplierDeleteChecks(const SupplierProfile& profile);

// The client editions' fields that the standard record lacks, each declared where its page
// puts it: the three payment values (0 to 30) after the payment-term profile, discount and
// surcharge after the bonus, and in KODAL the changed mark after the entry date.
void declarePaymentValues(screens::MaintenanceScreen& screen, screens::Level& supplier,
                          const runtime::Place& first);
void declareDiscounts(screens::MaintenanceScreen& screen, screens::Level& supplier,
                      const runtime::Place& discount, const runtime::Place& surcharge);
void declareChangedMark(screens::MaintenanceScreen& screen, screens::Level& supplier,
                        const runtime::Place& place);
// A text that must hold more than blanks: else `message`, refused.
runtime::Field::Rule requiredText(std::string message);
constexpr const char* kNoName = "El nombre no puede ser nulo";
constexpr const char* kNoBusinessName = "La razón social no puede ser nula";

// The client editions' lists over the withholding columns: "Resguardos" (ProvRetRg), "Tipo"
// (ProvRetTOT) and "Cheque" (ProvRetIVA); the numbers they store are what others read.
std::vector<runtime::Choice> withholdingReceipts();
std::vector<runtime::Choice> withholdingKinds();
std::vector<runtime::Choice> chequeForms();

// The withholdings grid "Retenciones" under the supplier level: a row per DGI form, with the
// line of the form that applies and the line's description and rate. F4 on the form picks
// a form and its line together, and a new row keeps the line picked. A supplier's delete
// empties it first.
screens::Level& declareWithholdings(screens::MaintenanceScreen& screen, screens::Level& supplier,
                                    const SupplierProfile& profile);

}  // namespace suppliers
