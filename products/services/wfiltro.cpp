// "Filtrar productos...": on which attributes a sibling must agree with the product for the
// weight replication to reach it.
#include <array>

#include "db/connection.h"
#include "products/services/arguments.h"
#include "screens/dialog/dialog.h"

namespace products {
namespace {

struct Box {
  const char* field;
  const char* caption;
};
// In the order of the filter, and of MASTER's flags MastApElab .. MastApFact.
constexpr std::array<Box, kFilterBoxes> kBoxes{{{"SubFamilia", "SubFamilia"},
                                                {"Talle", "Talle"},
                                                {"Variante", "Variante"},
                                                {"Color", "Color"},
                                                {"Origen", "Origen"},
                                                {"Partida", "Partida"},
                                                {"Multiplo", "Múltiplo"}}};

class Wfiltro : public screens::ConfirmingDialog {
 public:
  Wfiltro() : ConfirmingDialog("wfiltro", "Filtrar productos...", "WFiltro", 573) {
    // The explanation under its heading, one text wrapped to the panel's width.
    addField("Texto", db::text(120))
        .displayOnly()
        .control(runtime::Control::Edit)
        .initial(std::string("    Indicar por cuales aperturas se filtran los productos del maestro respecto al "
                             "producto seleccionado anteriormente."))
        .at({.heading = "Filtrar productos :"});
    for (const Box& b : kBoxes)
      addField(b.field, db::text(1))
          .label(b.caption)
          .control(runtime::Control::Check)
          .choices({{std::string("N"), ""}, {std::string("S"), ""}})
          .initial(std::string("N"));
    confirmOnLeaving(field("Multiplo"));
    addButton({"Cancelar", "Cancelar", "cerrar", "", [this] { requestClose(); }});
    addButton({"Confirmar", "Confirmar", "confirma", "", [this] { doEnter(); }});
    onEvent("START", [this] { start(); });
    onEvent("ENTER", [this] {
      cancel_ = "N";
      close();
    });
    // However the panel closes, the caller gets the boxes as they stand.
    onEvent("EXIT", [this] {
      if (paramCount() > 1) param(1) = filter();
      if (paramCount() > 2) param(2) = cancel_;
    });
  }

  // F5 and "Renovar" only show the boxes again.
  void doRefresh() override { refresh(); }

 private:
  void start() {
    for (const Box& b : kBoxes) field(b.field).load(std::string("N"));
    cancel_ = "S";
    const db::Value master = paramCount() > 0 ? param(0) : db::Value(std::int64_t{0});
    // A product without a master has no siblings: there is nothing to filter.
    if (wholeNumber(master) <= 0) {
      close();
      return;
    }
    auto& s = db::conn().declare(
        {"WFILTRO", "W05732"},
        db::Sql("SELECT MastCod, MastApElab, MastApTall, MastApVari, MastApColo, MastApOrig, MastApPart, "
                "MastApFact FROM MASTER WHERE MastCod = ? ORDER BY MastCod"),
        db::Write::No,
        {{db::integer(10)},
         {db::integer(10), db::text(1), db::text(1), db::text(1), db::text(1), db::text(1), db::text(1),
          db::text(1)},
         1});
    s.set(1, master);
    if (s.firstOnly(db::Lock::Retry).ok()) {
      for (std::size_t i = 0; i < kBoxes.size(); ++i)
        if (s.text(static_cast<int>(i) + 2) == "N") field(kBoxes[i].field).setEnabled(false);
      if (s.text(2) != "N") field(kBoxes[0].field).load(std::string("S"));
    }
    button("Confirmar")->tooltip = "Confirmar Filtro";
    button("Cancelar")->tooltip = "Cancelar";
    setPanelVisible(false);
    for (auto& f : fields())
      if (f.enterable()) {
        setFocus(&f);
        break;
      }
  }

  std::string filter() const {
    std::string out;
    for (const Box& b : kBoxes) out += findField(b.field)->trimmed() == "S" ? 'S' : 'N';
    return out;
  }

  std::string cancel_ = "S";
};

}  // namespace

void registerWfiltro() {
  runtime::registerScreen("wfiltro", [] { return std::make_unique<Wfiltro>(); });
}

}  // namespace products
