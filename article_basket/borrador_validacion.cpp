// The lookup's one field check: the name of a saved selection, the price
// context (price list, price class, sale condition) and an article code
// typed into the basket, which becomes a complete basket line.

#include "article_basket/borrador_lineas.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/busca_articulo.h"
#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "stock_posting/stock.h"

using namespace BorradorLineas;

namespace {

QString texto(const Db::Recordset& rs, const QString& campo) {
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.Fields(campo)));
}

}  // namespace

void FrmConsArticulos::EspecialPDV(double CantidadEsp) {
    if (CantidadEsp == 0) return;
    MSFlexGrid2->setTextMatrix(MSFlexGrid2->Row(), ColCantidad, Numeros::TextoPorDefecto(CantidadEsp));
}

QString FrmConsArticulos::rechazoCantidad(Ui::TextBox& caja) {
    const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(caja.text());
    // The same reading and words as the report's quantity cells: a sign is
    // no part of what the basket takes.
    if (leida.excesiva) return Numeros::TextoCantidadExcesiva();
    if (!leida.esNumero || leida.valor < 0 || leida.texto.contains(u'-') || leida.texto.contains(u'+'))
        return QStringLiteral("La cantidad debe ser mayor o igual a cero");
    if (caja.text() != leida.texto) caja.setText(leida.texto);
    return {};
}

void FrmConsArticulos::CampoValida(Ui::TextBox& Texto) {
    ErrorValidacion = false;
    const QString T = Texto.text().trimmed();
    const QString dato = Texto.DataField().trimmed().toUpper();
    QString mensaje;
    Db::RecordsetPtr rs;
    bool encontrado = false;

    if (dato == QLatin1String("NOMBRE")) {
        encontrado = BuscaSeleccion(T, rs);
        gConexion().CierraRecordset(rs);
        // An unknown name is the name a new selection will be saved under.
        // Nothing is loaded, so the basket still holds any lines a pick from
        // the list set aside: they must not come back a second time.
        if (!encontrado) {
            descartaApartadas();
            return;
        }
        // A name typed (a pick from the list keeps every line) loads the
        // selection in place of the basket's own lines: when the storekeeper
        // added or changed any since the basket was last loaded, saved or
        // emptied, he is asked first. Answered No, nothing is loaded and the
        // name stays, to save the basket under it.
        if (ListaArticulos.isEmpty()) {
            confirmaEditor(MSFlexGrid2->Row(), MSFlexGrid2->Col());
            ErrorValidacion = false;
            const QStringList propias = lineasPropias();
            if (!propias.isEmpty() && propias != propiasGuardadas_ &&
                Ui::MsgBox(QStringLiteral("\"%1\" es el nombre de una selección guardada, y el borrador tiene "
                                          "renglones agregados o cambiados que no están en ella.\n\n¿Carga la "
                                          "selección guardada? Esos renglones se pierden.\n\nCon No, el borrador "
                                          "queda como está, y \"Guardar\" lo guarda con ese nombre en lugar de la "
                                          "selección guardada.")
                               .arg(T),
                           Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2,
                           QStringLiteral("Aviso al operador")) != Ui::vbYes)
                return;
        }
        Texto.setText(T);
        AsignarDatos2();
    } else if (dato == QLatin1String("LISTA")) {
        LblDescLPrecios->clear();
        if (T.isEmpty()) return;
        // Price lists are stored fitted to their width, as the article query looks them up.
        encontrado = gConexion().BuscaRegistro(Texto.Tag(), Utilidades::FormateaCodigo(T, 4), QStringLiteral("idlista"), rs);
        if (encontrado)
            LblDescLPrecios->setText(texto(*rs, QStringLiteral("Nombre")));
        else
            mensaje = QStringLiteral("Codigo de Lista inexistente!!!");
        gConexion().CierraRecordset(rs);
    } else if (dato == QLatin1String("CLASE")) {
        // The class's name is shown before the check, also for a class out of range.
        LblDescClasePrecio->setText(ModGlobal::Cfg(QStringLiteral("NOM_PCLASE") + T));
        if (T.isEmpty()) return;
        const Moneda clase = Utilidades::ValorNumerico(T);
        if (clase < Moneda(0) || clase > Moneda(8)) mensaje = QStringLiteral("Codigo de Lista inexistente!!!");
    } else if (dato == QLatin1String("CVENTA")) {
        LblDescCondicionVenta->clear();
        RecargoCondicion = Moneda();
        if (T.isEmpty()) return;
        encontrado = gConexion().BuscaRegistro(Texto.Tag(), Utilidades::FormateaCodigo(T, 4),
                                               QStringLiteral("IDCOND_CPRA_VTA"), rs);
        if (encontrado) {
            const QVariant recargo = Utilidades::ValorCampo(rs->Fields(QStringLiteral("porcrecargo")));
            LblDescCondicionVenta->setText(texto(*rs, QStringLiteral("Descripcion")).trimmed() +
                                           QStringLiteral(" (Recargo: ") + Utilidades::ValorCampoTexto(recargo) +
                                           u')');
            RecargoCondicion = Utilidades::ValorNumerico(recargo);
        } else {
            mensaje = QStringLiteral("Codigo de Lista inexistente!!!");
        }
        gConexion().CierraRecordset(rs);
    } else if (dato == QLatin1String("CANTIDAD")) {
        // A basket line's quantity; an empty one stays empty.
        if (T.isEmpty()) return;
        mensaje = rechazoCantidad(Texto);
    } else if (dato == QLatin1String("IDARTICULO")) {
        Ui::FlexGrid& g = *MSFlexGrid2;
        const int fila = g.Row();
        if (T.isEmpty()) {
            ModGlobal::LimpiaFilaGrilla(g, fila, 1);
            return;
        }
        QString codigo = T, descripcion, unidadBase, lote;
        bool barrasPrimero = false;
        double cantidad = 0;
        Moneda precio;
        int avisoUnidad = 0;
        if (!ModGlobal::BuscaArticulo(codigo, rs, true, barrasPrimero, descripcion, QString(), unidadBase, QString(),
                                      cantidad, precio, lote, QString(), avisoUnidad)) {
            // A line that holds an article keeps it whole: the refused code
            // stays in the editor to be corrected and never reaches the
            // line's cell, so the line's quantity and details still describe
            // the article it names.
            if (g.TextMatrix(fila, ColArticulo).trimmed().isEmpty()) ModGlobal::LimpiaFilaGrilla(g, fila, 1);
            mensaje = QStringLiteral("El Código Informado no es Correcto");
        } else {
            const Db::Recordset& a = *rs;
            g.setTextMatrix(fila, ColArticulo, texto(a, QStringLiteral("IdArticulo")).trimmed());
            Texto.setText(codigo.trimmed());
            const QVariant suspendido = a.Fields(QStringLiteral("suspendido"));
            if (textoBandera(suspendido) == QLatin1String("-1")) {
                mensaje = QStringLiteral("El Artículo fue dado de baja!!!");
            } else {
                auto pon = [&](int columna, const QString& valor) { g.setTextMatrix(fila, columna, valor); };
                auto bandera = [&](const char* campo) { return textoBandera(a.Fields(QString::fromLatin1(campo))); };
                EspecialPDV(cantidad);
                if (precio != Moneda())
                    pon(ColImporte, ModGlobal::FmtMoneda(Numeros::TextoPorDefecto(precio), -1, false));
                pon(ColDescripcion, texto(a, QStringLiteral("Descripcion")).trimmed());
                pon(ColPresentacion, texto(a, QStringLiteral("Presentacion")).trimmed());
                pon(ColTipo, Utilidades::ValorCampoTexto(gConexion().BuscaValor(
                                 QStringLiteral("V_TA_TipoArticulo"), texto(a, QStringLiteral("idTipo")),
                                 QStringLiteral("Descripcion"), QStringLiteral("IdTipo"))));
                pon(ColUnidadBase, unidadBase.isEmpty() ? texto(a, QStringLiteral("IdUnidad")) : unidadBase);
                if (!unidadBase.isEmpty()) pon(ColUnidadResuelta, unidadBase);
                pon(ColCosto, texto(a, QStringLiteral("Costo")).trimmed());
                const QVariant udStock = a.HasField(QStringLiteral("UD_STOCK")) ? a.Fields(QStringLiteral("UD_STOCK"))
                                                                                  : QVariant();
                pon(ColUnidad, (udStock.isNull() ? texto(a, QStringLiteral("IdUnidad")) : texto(a, QStringLiteral("UD_STOCK")))
                                   .trimmed());
                pon(ColImpuestos, texto(a, QStringLiteral("Impuestos")));
                pon(ColExento, bandera("Exento"));
                pon(ColSerie, bandera("UsaSerie"));
                pon(ColLote, gLoteAutomaticoIng ? QStringLiteral("-1") : bandera("UsaLote"));
                pon(ColPerecedero, bandera("Perecedero"));
                pon(ColTalle, bandera("UsaTalle"));
                pon(ColInsumosPorcentaje, bandera("InsumosPorPorcentaje"));
                pon(ColCodigoProveedor, texto(a, QStringLiteral("CodigoArtProveedor")));
                if (g.TextMatrix(fila, ColCantidad).trimmed().isEmpty()) pon(ColCantidad, QStringLiteral("1"));
                pon(ColCopiaCantidad, g.TextMatrix(fila, ColCantidad));
                if (g.TextMatrix(fila, ColDeposito).trimmed().isEmpty())
                    pon(ColDeposito, Utilidades::FormateaCodigo(ModGlobal::Cfg(QStringLiteral("DepositoDefault")), 4));
                pon(ColPuntoMaximo, Numeros::TextoPorDefecto(Utilidades::ValorMoneda(a.Fields(QStringLiteral("PuntoMaximo")))));
                pon(ColPuntoPedido, Numeros::TextoPorDefecto(Utilidades::ValorMoneda(a.Fields(QStringLiteral("PuntoPedido")))));
                pon(ColCopiaDeposito, g.TextMatrix(fila, ColDeposito));
                double stock = 0;
                Stock::ControlStock(g.TextMatrix(fila, ColDeposito), texto(a, QStringLiteral("IdArticulo")).trimmed(),
                                    g.TextMatrix(fila, ColUnidad).trimmed(), stock);
                pon(ColStock, ModGlobal::FmtMoneda(Numeros::TextoPorDefecto(stock), -1, false));
            }
        }
        gConexion().CierraRecordset(rs);
    } else {
        return;
    }

    if (mensaje.isEmpty()) return;
    Ui::MsgBox(mensaje, Ui::vbInformation, QStringLiteral("Aviso al operador..."));
    mensaje.clear();
    ErrorValidacion = true;
    // The refused text stays, selected: the next key replaces it.
    Steps::runSkipping({[&] { Texto.setFocus(); }, [&] { Texto.selectAll(); }});
}
