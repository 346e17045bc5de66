// "Impuestos y Retenciones": a VAT code with its classes (imputation and billing indicator
// per class of operation) and its dated rate history.
#include "finance/taxes/identity.h"
#include "finance/taxes/register.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/rules.h"

namespace finance::taxes {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

// The tax authority's billing indicators (IndFact), in the order the list offers them.
std::vector<runtime::Choice> billingIndicators() {
  const char* texts[] = {"sin definir",
                         "Exento de IVA",
                         "Gravado a Tasa Mínima",
                         "Gravado a Tasa Básica",
                         "Gravado a Otra Tasa",
                         "Entrega Gratuita",
                         "Producto o servicio no Facturable",
                         "No Facturable Negativo",
                         "Negativo para Remitos",
                         "Negativo para Resguardos",
                         "Exportación y Asimiladas",
                         "Impuesto Percibido",
                         "Iva en Suspenso"};
  std::vector<runtime::Choice> out;
  for (std::int64_t v = 1; v <= 12; ++v) out.push_back({v, texts[v]});
  out.push_back({std::int64_t{0}, texts[0]});
  return out;
}

class Tivas : public screens::MaintenanceScreen {
 public:
  Tivas()
      : MaintenanceScreen(screens::maintenanceInfo("tivas", "Impuestos y Retenciones", "TIvas", 268),
                          screens::Title::User),
        header_(addLevel("IVAS", 268)) {
    header_.caption = "Ivas";
    addColumn(header_, "Cod_iva", true)
        .label("Código de Tasa").rangeName("Código IVA").mask("999").takesMinus().help(329700)
        .rule(screens::rules::range(0, 20))
        .rule(screens::rules::notZero("El IVA debe ser mayor que cero"));
    addColumn(header_, "Des_res_iv").label("Detalle").capitals().help(329694);
    header_.checks = {
        {" Docume ", "SELECT DocuTip, DocuNro FROM DOCUME WHERE DocuCodIva = ?", {}},
        {" Linea de Retención DGI ", "SELECT DGIRForm, DGIRLin FROM DGIRLIN WHERE DGIRIVA = ?", {}},
        {" Comprobante de Compra ",
         "SELECT CDocuTip, CDocuNro, Nro_acreed FROM CDOCUM WHERE CDocuCodIv = ?", {}},
        {" SubFamilia ", "SELECT Cod_famili, SFamCod FROM SUBFAM WHERE ProdIva = ?", {}},
        {" Producto en Lista ", "SELECT Cod_lista, Cod_prod FROM PRODPR WHERE Pcod_iva = ?", {}},
        {" Linea de Compra ",
         "SELECT CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi FROM CDOCUL WHERE CDocuIvaLi = ?", {}},
        {" Tipo de Carpeta ", "SELECT CarpTipo FROM CARPTI WHERE CTiCodIVA = ?", {}},
    };
    declareClasses();
    declareRates();
    classes_->next = rates_;  // Esc in the classes goes on to the rates, then to the key
    selectModule = "wseliva";
    fixKeyFromParam(0);
    identityPanel(*this, header_);
  }

 private:
  void declareClasses() {
    Level& c = addLevel("IVAS2", 2681, &header_);
    classes_ = &c;
    c.cascade = true;
    c.cascadeOrder = 1;  // after the rates
    addColumn(c, "ClaseIva", true, "Cod_iva").hidden();
    addColumn(c, "ItemIVA", true)
        .label(" Clase ").rangeName("ItemIVA").mask("XX").capitals().help(329701)
        .rule([this](Field& f) { return checkClass(f); });
    imputation_ = &addColumn(c, "Cod_imputa")
                       .label(" Imputación ").rangeName("Imputación").mask("9999.999")
                       .prompt("wselimpu").help(327799);
    // The account is looked up, never stored; the range comes after both look-ups.
    addLevelField(c, "Cod_rubro", db::integer(9), false).hidden().rule([this](Field&) {
      return imputation_->decimal() >= db::Decimal(1) || screens::outOfRange(*imputation_);
    });
    addLevelField(c, "Nom_rubro", db::text(30), false).label(" Nombre Rubro ").displayOnly();
    indicator_ = &addColumn(c, "IvaEqDGI")
                      .label(" Equivalente DGI (IndFact) ").control(runtime::Control::Combo)
                      .choices(billingIndicators()).initial(std::int64_t{1});
    // Kept by another program: read, and written back as read.
    addColumn(c, "TipoGCI").hidden();
    addColumn(c, "CtaGCI").hidden();
    c.lookups = {
        {.field = "Cod_imputa", .table = "Imputacion",
         .sql = "SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = ?", .fill = {"Cod_rubro"}, .params = {}},
        {.field = "Cod_rubro", .table = "Rubro",
         .sql = "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = ?", .fill = {"Nom_rubro"}, .params = {}},
    };
  }

  bool checkClass(Field& f) {
    if (classes_->mode == Mode::Insert && indicator_->integer() == 0) indicator_->set(std::int64_t{1});
    return screens::rules::oneOf({"IV", "IC", "CV", "CC"})(f);
  }

  void declareRates() {
    Level& r = addLevel("IVAHIS", 2682, &header_);
    rates_ = &r;
    r.cascade = true;
    addColumn(r, "HistIva", true, "Cod_iva").hidden();
    addColumn(r, "IvaFchVig", true).label(" Vigencia ").mask("99/99/9999");
    Field& rate = addColumn(r, "IvaPct2").label(" % Tasa ").mask("999.99");
    // The total readers take is derived here: a row read shows its rate again in " % Total ",
    // the rate validated carries the total with it, and only a total typed after that is
    // saved in its place.
    Field& total = addColumn(r, "IvaPor").label(" % Total ").mask("99.99");
    addColumn(r, "IvaPct1").hidden();
    r.shownFrom = {{"IvaPor", "IvaPct2"}};
    rate.rule([&total](Field& f) {
      total.set(f.value());
      return true;
    });
  }

  Level& header_;
  Level* classes_ = nullptr;
  Level* rates_ = nullptr;
  Field* imputation_ = nullptr;
  Field* indicator_ = nullptr;
};

}  // namespace

void registerTivas() {
  runtime::registerScreen("tivas", [] { return std::make_unique<Tivas>(); });
}

}  // namespace finance::taxes
