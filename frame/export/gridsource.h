#pragma once
// The runtime's list grids as export sources, and the grid export menu on their headers.
#include "frame/export/gridexport.h"
#include "runtime/grid.h"

namespace frame {

// A grid's columns and the rows it holds now (a paged list: the rows loaded so far). Only
// the columns the grid draws are its columns: a hidden one (a child level's parent key, a
// value kept with the row) is no column of the list.
class GridSource : public ExportSource {
 public:
  explicit GridSource(const runtime::Grid& grid);
  std::vector<SourceColumn> columns() const override;
  std::size_t rowCount() const override { return static_cast<std::size_t>(grid_.rowCount()); }
  Value cell(std::size_t row, std::size_t column) const override;

 private:
  const runtime::Grid& grid_;
  std::vector<int> shown_;  // the grid's column of each exported column
};

// A right-click on any grid header opens the grid export menu for that grid.
void installGridMenu();

}  // namespace frame
