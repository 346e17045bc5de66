#pragma once
// The hand-made label list dialog (window CW537, "Lista para Etiquetas"): 200 grid rows of
// product code, description and label count; printing hands the rows with a count to the
// hand-made list collection and closes the dialog.
#include <cstdint>

#include "runtime/screen.h"

namespace labels {

class Wetiqvl : public runtime::Screen {
 public:
  static constexpr int kRows = 200;

  Wetiqvl();

  runtime::Grid& list() { return grids().front(); }
  // The current row's cells, as the grid edits them.
  runtime::Field& code;
  runtime::Field& description;
  runtime::Field& count;
  runtime::Field& folder;
  runtime::Field& pgmname;

  int cell() const { return cell_; }  // the cell of the current row that has the focus

  void doFirst() override { goTo(0); }
  void doPrevious() override { goTo(list().current() - 1); }
  void doNext() override { goTo(list().current() + 1); }
  void doLast() override { goTo(kRows - 1); }
  bool key(runtime::Key key) override;
  // Tab and ENTER from the code cell go to the count cell (the code test runs on leaving),
  // from the count cell to the next row's code cell; Shift+Tab goes back the same way.
  void tab() override;
  void backTab() override;
  // A header click sorts the rows with the cell being edited in them.
  void listSorted(runtime::Grid& grid, int column) override;

 private:
  void start();
  void load(int row);
  void showRow(int row);
  void store();
  bool enterRow(int row);
  bool moveRow(int row);
  bool focusCell(int column);
  runtime::Field* cellField(int column);
  void codeTest();
  void elegir();
  void imprimir();
  void goTo(int row);

  bool codeChanged() const { return code.changed() || picked_; }

  int cell_ = 0;
  bool picked_ = false;
  bool countChanged_ = false;
};

}  // namespace labels
