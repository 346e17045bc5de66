#pragma once
// The product viewer ("wverprod"): every value of one product, read only, with what it takes
// from its subfamily, family, group, master and supplier, on six pages; and its two lists,
// the product's extra bar codes ("wvercbarra") and its scale codes ("wverplu").
#include <string_view>

#include "db/types.h"
#include "runtime/screen.h"

namespace products {

// The viewer's record as last read: a column's value (its initial value when no product was
// found); nothing for a name that is no column of it or a screen that is not the viewer.
const db::Value* viewerRecord(const runtime::Screen& viewer, std::string_view column);

void registerViewerModules();

}  // namespace products
