// The voucher class's lot and serial requests: each fills a dialog of its
// own, shows it (or accepts its proposal unseen), reads the result back and
// lets the dialog go, so nothing of one request is left for the next.

#include <memory>

#include "common/settings.h"
#include "common/utilidades.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "stock_posting/tomado_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

#include <QLabel>

void ClsCmnCptes::CuentaLotesEnGrilla(Ui::FlexGrid& Grilla, const QString& Articulo, QString& LotesEnGrid,
                                      QString& CantidadesEnGrid, int FilaExcluida) {
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    // Each list joins the one before it without its leading bar.
    auto agrega = [](QString& total, const QString& lista) { total += total.isEmpty() ? lista : lista.mid(1); };
    for (int fila = 1; fila < Grilla.Rows(); ++fila) {
        if (fila == FilaExcluida) continue;
        if (Articulo.compare(Grilla.TextMatrix(fila, 0), Qt::CaseInsensitive) != 0) continue;
        agrega(LotesEnGrid, Grilla.TextMatrix(fila, 21));
        agrega(CantidadesEnGrid, Grilla.TextMatrix(fila, 22));
    }
}

void ClsCmnCptes::PideSerieLote_Salidas(Ui::FlexGrid& Grilla, const QString& Articulo, const QString& Descripcion,
                                        double& Cantidad, const QString& SeriesLoteAnt, const QString& CantidadANT,
                                        QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie,
                                        bool Talle, QString& Deposito, bool MostrarForm) {
    const Steps::Reporter informa = [](const AppError& e) {
        return ReportaErrorCptes(e, QStringLiteral("PideSerieLote_Salidas"));
    };
    // An empty depot takes the default one, also when nothing is asked.
    const bool sigue = Steps::run({[&] {
                                      if (Deposito.isEmpty()) Deposito = ModGlobal::Cfg(QStringLiteral("DepositoDefault"));
                                  }},
                                  informa);
    if (!sigue || Cantidad == 0) return;
    std::unique_ptr<FrmCargaLotesySeries> dialogo;
    Steps::run(
        {[&] {
             dialogo = std::make_unique<FrmCargaLotesySeries>();
             FrmCargaLotesySeries& d = *dialogo;
             d.Cantidad = Cantidad;
             d.Articulo = Articulo;
             d.EsConsultaDeSerieLote = true;
             d.EsLote = Lote;
             d.EsSerie = Serie;
             d.EsTalle = Talle;
             d.Deposito = Utilidades::FormateaCodigo(Deposito.trimmed(), 4);
             d.Lotes = SeriesLoteAnt;
             d.Series = CantidadANT;
         },
         // A voucher that replaces a stored one may take again what that one took.
         [&] {
             if (ComprobanteReemplazado)
                 dialogo->TomadoReemplazado = ComprobanteReemplazado->delArticulo(Articulo, dialogo->Deposito);
         },
         [&] {
             // The line being edited is not among the lines that hold stock:
             // its own earlier choice comes back as its quantities instead.
             CuentaLotesEnGrilla(Grilla, Articulo, dialogo->LotesExistentes, dialogo->SeriesExistentes, Grilla.Row());
         },
         [&] { dialogo->CargaDatos(); },
         [&] { dialogo->lblArticulo->setText(Articulo + QStringLiteral(" - ") + Descripcion); },
         [&] { dialogo->MostrarForm = MostrarForm; },
         [&] {
             if (MostrarForm)
                 Ui::ShowModal(*dialogo);
             else
                 dialogo->CmdAceptar_Click();
         },
         [&] { SeriesLoteNvo = dialogo->Lotes; },
         [&] { CantidadesNvo = dialogo->Series; },
         [&] { Cantidad = dialogo->Cantidad; }},
        informa);
}

void ClsCmnCptes::PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt,
                                const QString& LoteAnt, QString& SerieNvo, QString& LoteNvo, bool Serie, bool Lote,
                                bool Talle) {
    if (Cantidad == 0) {
        SerieNvo.clear();
        LoteNvo.clear();
        return;
    }
    std::unique_ptr<FrmCargaLotesySeries> dialogo;
    Steps::run({[&] {
                    dialogo = std::make_unique<FrmCargaLotesySeries>();
                    FrmCargaLotesySeries& d = *dialogo;
                    d.Cantidad = Cantidad;
                    d.EsSerie = Serie;
                    d.EsLote = Lote;
                    d.EsTalle = Talle;
                    d.Articulo = Articulo;
                    d.SeriesAnteriores = SerieAnt;
                    d.LotesAnteriores = LoteAnt;
                },
                [&] { dialogo->CargaDatos(); },
                [&] { dialogo->lblArticulo->setText(Articulo); },
                [&] { Ui::ShowModal(*dialogo); },
                [&] { SerieNvo = dialogo->Series.trimmed(); },
                [&] { LoteNvo = dialogo->Lotes.trimmed(); }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("PideSerieLote")); });
}
