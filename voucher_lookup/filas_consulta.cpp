// The list item of one voucher row: its picture, its text and its sub-items
// in the layout of the listed type.

#include <QDateTime>

#include "common/conversiones.h"
#include "common/globals_inicio.h"
#include "common/utilidades.h"
#include "platform/ui/list_view.h"
#include "voucher_lookup/frm_cons_comprobantes.h"
#include "voucher_lookup/tipos.h"

using ConsultaComprobantes::EsTipo;
using ConsultaComprobantes::EsTipoDe;

namespace {

// The layouts a row can take. Each one fixes which fields go to which sub-item, so a new value
// needs both a rule in formaDe and a case in AgregaFila.
enum class Forma { Transporte, Terceros, Compras, NotasAsiento, Presupuestos, Ordenes, General };

// The first match wins. RM gives Transporte only when esTransporte is set; otherwise it passes the
// remaining tests and ends in General, as FC, NP and OT do.
Forma formaDe(const QString& tc, bool esTransporte) {
    if (EsTipo(tc, "RM") && esTransporte) return Forma::Transporte;
    if (EsTipo(tc, "T3")) return Forma::Terceros;
    if (EsTipoDe(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) return Forma::Compras;
    if (EsTipoDe(tc, {"NCPE", "NDPR"})) return Forma::NotasAsiento;
    if (EsTipo(tc, "PR")) return Forma::Presupuestos;
    if (EsTipo(tc, "OC")) return Forma::Ordenes;
    return Forma::General;
}

// A field as plain text: Null gives the empty text.
QString plano(const Db::Recordset& rs, const char* campo) {
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.Fields(QString::fromLatin1(campo))));
}

// A column some of the statements do not select reads as empty there.
QString planoSiHay(const Db::Recordset& rs, const char* campo) {
    return rs.HasField(QString::fromLatin1(campo)) ? plano(rs, campo) : QString();
}

// The pattern applies only to real date or date-time values; a date column that arrives as text is
// shown as it came.
QString conFormato(const QVariant& valor, const QString& patron) {
    const QVariant v = Utilidades::ValorCampo(valor);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(patron);
    // A plain date has no time of its own, so it is taken at the start of its day and a pattern
    // with hours still works.
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay().toString(patron);
    return Utilidades::ValorCampoTexto(v);
}

QString fecha(const Db::Recordset& rs, const char* campo) {
    return conFormato(rs.Fields(QString::fromLatin1(campo)), ModGlobal::FormatoFecha());
}

// A flag: Null counts as false.
bool marca(const Db::Recordset& rs, const char* campo) {
    const QVariant v = rs.Fields(QString::fromLatin1(campo));
    return !v.isNull() && v.isValid() && v.toBool();
}

}  // namespace

// Builds the row in two phases: the switch only queues closures, and Steps::run at the end carries
// them out and supplies the result. The closures hold item, posicion and rs by reference, so they
// have to run before this method returns. The order of queueing is the order of the columns, and
// for pictures it decides which one remains.
bool FrmConsComprobantes::AgregaFila(const Db::Recordset& rs, const Steps::Reporter& reporta) {
    const Forma forma = formaDe(TC, EsTransporte);
    Ui::ListItem item;
    int posicion = 1;
    std::vector<Steps::Step> pasos;
    // Has to be the first step: until it runs, item is the default one and not a row of the list,
    // and the other steps write to it.
    pasos.push_back([&] { item = ListView1->ListItems().Add(); });

    auto imagen = [&](int indice) {
        item.setIcon(indice);
        item.setSmallIcon(indice);
    };
    // The function is copied into the step, because the temporary passed by the switch is gone
    // when the step runs. The field is therefore read at that moment and not while the steps are
    // queued.
    auto texto = [&](std::function<QString()> valor) { pasos.push_back([&item, valor] { item.setText(valor()); }); };
    // Sub-items are written from 1 upwards, one position each.
    auto sub = [&](std::function<QString()> valor) {
        // posicion moves on only after the sub-item is written, so an exception from valor leaves
        // it where it was.
        pasos.push_back([&item, &posicion, valor] {
            item.setSubItems(posicion, valor());
            ++posicion;
        });
    };
    auto vacio = [] { return QString(); };

    switch (forma) {
        case Forma::Transporte:
            // This layout queues no text step: the voucher number goes to sub-item 1 and the
            // item's main text stays as Add left it.
            pasos.push_back([&] { item.setSmallIcon(0); });
            sub([&] { return plano(rs, "IdComprobante"); });
            sub([&] { return plano(rs, "IdComplemento"); });
            sub([&] { return fecha(rs, "fecha"); });
            sub([&] { return plano(rs, "CuentaProveedor"); });
            break;
        case Forma::Terceros:
            pasos.push_back([&] { item.setSmallIcon(0); });
            texto([&] { return plano(rs, "id"); });
            sub([&] { return fecha(rs, "fecha"); });
            sub([&] { return plano(rs, "IdComprobante"); });
            sub([&] { return plano(rs, "IdComplemento"); });
            sub([&] { return plano(rs, "FECHAENVIADO"); });
            sub([&] { return plano(rs, "FECHARECIBIDO"); });
            break;
        case Forma::Compras:
            pasos.push_back([&] { imagen(ObtieneIndiceImagen(plano(rs, "TC"))); });
            // Queued after the type's own picture so that it replaces it on a voucher marked
            // Anulada.
            pasos.push_back([&] {
                if (marca(rs, "Anulada")) imagen(ObtieneIndiceImagen(QStringLiteral("Anulado")));
            });
            texto([&] { return fecha(rs, "fecha"); });
            sub([&] { return plano(rs, "IdComprobante"); });
            sub([&] { return plano(rs, "Cuenta"); });
            sub([&] { return plano(rs, "Nombre"); });
            sub([&] { return plano(rs, "Importe"); });
            break;
        case Forma::NotasAsiento:
            pasos.push_back([&] { imagen(ObtieneIndiceImagen(plano(rs, "TC"))); });
            texto([&] { return fecha(rs, "fecha"); });
            // The number comes in three fields, joined without separators: 0001, 00000012 and A
            // give 000100000012A.
            sub([&]() -> QString { return plano(rs, "Sucursal") + plano(rs, "Numero") + plano(rs, "letra"); });
            sub([&] { return plano(rs, "Cuenta"); });
            // The supplier's name is looked up by account in VT_PROVEEDORES, which costs one
            // lookup for each row listed in this layout.
            sub([&] {
                return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(
                    gConexion().BuscaValor(QStringLiteral("VT_PROVEEDORES"), plano(rs, "Cuenta"),
                                           QStringLiteral("RAZON_SOCIAL"), QStringLiteral("Codigo"), 8, QString())));
            });
            sub([&] { return plano(rs, "Detalle"); });
            sub([&] { return plano(rs, "Importe"); });
            break;
        case Forma::Presupuestos:
            pasos.push_back([&] { imagen(ObtieneIndiceImagen(QStringLiteral("PR"))); });
            pasos.push_back([&] {
                if (marca(rs, "Anulada")) imagen(ObtieneIndiceImagen(QStringLiteral("Anulado")));
            });
            texto([&] { return fecha(rs, "fecha"); });
            sub([&] { return plano(rs, "IdComprobante"); });
            sub([&] { return plano(rs, "Nombre"); });
            // Keeps sub-item 3 blank so that the comments land in 4 and the amount in 5.
            sub(vacio);
            sub([&] { return plano(rs, "comentarios"); });
            sub([&] { return plano(rs, "Importe"); });
            break;
        case Forma::Ordenes:
            pasos.push_back([&] { imagen(ObtieneIndiceImagen(QStringLiteral("OC"))); });
            // The picture steps go from weakest to strongest, each replacing the one before: an
            // order with both Garantia and Anulada set ends with the Anulado picture.
            pasos.push_back([&] {
                if (marca(rs, "Garantia")) imagen(ObtieneIndiceImagen(QStringLiteral("OCG")));
            });
            pasos.push_back([&] {
                if (marca(rs, "Anulada")) imagen(ObtieneIndiceImagen(QStringLiteral("Anulado")));
            });
            texto([&] { return fecha(rs, "fecha"); });
            sub([&]() -> QString { return plano(rs, "Cuenta") + u' ' + plano(rs, "Nombre"); });
            sub([&] { return plano(rs, "IdComprobante"); });
            sub([&] { return plano(rs, "Importe"); });
            sub([&] { return plano(rs, "comentarios"); });
            // The number of the goods receipt ("IR") made from this order.
            sub([&] {
                const QString condicion =
                    QStringLiteral(" TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN =") +
                    Db::ConexionBD::FormateaLiteral(plano(rs, "IdComprobante"), QStringLiteral("'"));
                // Searches v_mv_stock for rows whose TC_origen is OC, and the extra condition
                // narrows them to the IR movements of this order. This too is one lookup per row.
                return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(gConexion().BuscaValor(
                    QStringLiteral("v_mv_stock"), QStringLiteral("OC"), QStringLiteral("idcomprobante"),
                    QStringLiteral("TC_origen"), 8, condicion)));
            });
            break;
        case Forma::General: {
            pasos.push_back([&] { imagen(ObtieneIndiceImagen(TC)); });
            // Anulada is tested first, so a voucher that is both cancelled and approved shows as
            // cancelled, and APROBADO is then not read.
            pasos.push_back([&] {
                if (marca(rs, "Anulada"))
                    imagen(ObtieneIndiceImagen(QStringLiteral("Anulado")));
                else if (marca(rs, "APROBADO"))
                    imagen(ObtieneIndiceImagen(QStringLiteral("Aprobado")));
            });
            // A pending order already prepared counts as approved. Stored types
            // are padded to four characters, so the row's type is trimmed first.
            pasos.push_back([&] {
                // The tests stop at the first false one, so FechaPreparacion is read only in the
                // pending NP list and need not be among the columns of other lists.
                if (EsTipo(TC, "NP") && SoloPendientes && EsTipo(plano(rs, "TC").trimmed(), "NP") &&
                    !rs.Fields(QStringLiteral("FechaPreparacion")).isNull())
                    imagen(ObtieneIndiceImagen(QStringLiteral("Aprobado")));
            });
            // The creation time when the row has one, else the voucher's date.
            texto([&] {
                // planoSiHay also covers a statement without this column: it gives an empty text,
                // which leads to fecha. The direct read below is thus reached only when the column
                // exists and has a value.
                const QString creada = planoSiHay(rs, "FechaHora_Grabacion");
                if (creada.trimmed().isEmpty()) return fecha(rs, "fecha");
                return conFormato(rs.Fields(QStringLiteral("FechaHora_Grabacion")),
                                  QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            });
            sub([&] { return plano(rs, "IdComprobante"); });
            // Queued for every type, empty where it does not apply, so that Nombre stays in
            // sub-item 3.
            sub([&] { return EsTipoDe(TC, {"OT", "FC", "NP"}) ? plano(rs, "IdComplemento") : QString(); });
            sub([&] { return plano(rs, "Nombre"); });
            // Here the sub-item itself is optional, which moves the amount: it is sub-item 5 for
            // NP, FC and RM, and 4 for the other types.
            if (EsTipoDe(TC, {"NP", "FC", "RM"})) sub([&] { return planoSiHay(rs, "Observaciones"); });
            sub([&] { return plano(rs, "Importe"); });
            break;
        }
    }
    return Steps::run(pasos, reporta);
}
