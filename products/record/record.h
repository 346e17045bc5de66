#pragma once
// The product record: one screen for every edition. An edition is data: its identity and
// statement names, the columns it carries and their order, the codes a new product may
// take, its defaults, its pages, and the few field rules in which the editions differ.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/types.h"
#include "runtime/screen.h"
#include "screens/maintenance/level.h"

namespace products {

// The codes a new product may take: from `least` (the TRUVS edition lifts it when
// `truvsLifts`) up to `most`, each bound with its refusal.
struct NewCodes {
  std::int64_t least = 1;
  std::string belowLeast;
  bool truvsLifts = false;
  std::optional<std::int64_t> most{};
  std::string aboveMost{};
};

struct ProductEdition {
  // Identity: module, program name, object number (statement prefix, help topic).
  std::string module, programName;
  int number = 0;
  // Statement names by role; empty ones are generated. firstLookup: the look-ups are named
  // by the prefix and a number from it on, in their order (0: generated).
  screens::StatementNames names{};
  int firstLookup = 0;
  // The product's stock and label parameters (the DSTK_ columns) are edited: page
  // "Parámetros" with the supplier, "Baja Lógica" on page 1, the short description from the
  // abbreviation. Without them the insert gives those columns their empty values and the
  // update leaves them as stored.
  bool stockParameters = false;
  // Columns the screen carries without a field, besides those of the parameters page.
  std::vector<std::string> hidden;
  // Written by the insert with their empty values and never by the update: what other
  // screens and programs keep.
  std::vector<std::string> insertOnly;
  // The order of the columns in the statements (none: tab order), and the columns the
  // insert names after all the others.
  std::vector<std::string> columnOrder{}, insertLast{};
  NewCodes codes;
  // Values a new product takes where its field is still empty, beside today's entry date.
  std::vector<std::pair<std::string, db::Value>> defaults;
  // The defaults come with the key's reading of a new code (a cleared record has none);
  // false: with every new record whose code is above 0.
  bool defaultsWithKey = false;
  // The fields that take a master product's value and no input while it has one.
  std::set<std::string> lockedByMaster;
  // The master product is typed (0, or from 100 on); false: only shown.
  bool masterEntered = false;
  // The family code takes a minus, for its range rule to refuse; false: digits alone.
  bool familyTakesMinus = true;
  // Group 0 stands for no group; false: it must exist like any other.
  bool groupZeroPasses = false;
  // A maximum stock not above the minimum: refused with the message, or only warned about.
  std::string maximumMessage;
  bool maximumWarnsOnly = false;
  std::string colourList;
  // "Requiere especificaciones?" shows "No" while its value is blank (else no entry).
  bool blankSpecificationsShowNo = false;
  // The alternate code is checked at each load too.
  bool alternateAtLoad = false;
  // After each committed save of a product created today: its grouping step and its price
  // rows; false: the grouping step after an insert only.
  bool sameDayPriceRows = false;
  // The screen a user without the product right gets for a given product (none: only the
  // refusal).
  std::string withoutRight{};
};

const ProductEdition& standardEdition();
const ProductEdition& kodalEdition();
std::unique_ptr<runtime::Screen> makeProductRecord(const ProductEdition& edition);

}  // namespace products
