#include <QHash>
#include <algorithm>
#include <limits>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/tab_control.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"
#include "voucher_class/lista_totales.h"

namespace {

bool esFilaLlena(const Ui::FlexGrid& g, int fila) { return !QStringView(g.TextMatrix(fila, 0)).trimmed().isEmpty(); }

// Rows from 1 on whose code column holds more than blanks. Counted in 32
// bits: a grid holds no more rows than that.
qint32 filasLlenas(const Ui::FlexGrid* g) {
    if (!g) return 0;
    qint32 cantidad = 0;
    for (int fila = 1; fila < g->Rows(); ++fila)
        if (esFilaLlena(*g, fila)) ++cantidad;
    return cantidad;
}

qint32 acota32(qint64 valor) {
    return qint32(std::clamp<qint64>(valor, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

}  // namespace

bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString& TC, const QString& letra, Ui::FlexGrid* MSFlexGrid1,
                                           Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3, qint32& CantLineas,
                                           qint32& CantLineasUsadas, qint32 Agragarle, bool LineasAnteriores) {
    bool resultado = false;
    bool terminado = false;
    Db::RecordsetPtr rs;
    Steps::run(
        {
            // 1: an electronic voucher has no printed form.
            [&] {
                if (!esElectronica) return;
                CantLineas = 0;
                resultado = terminado = true;
            },
            // 2: the limit of the first printer-settings row of the type and letter.
            [&] {
                if (terminado || LineasAnteriores) return;
                gConexion().AbreRecordset(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") +
                                              ModGlobal::LiteralTexto(TC) + QStringLiteral(" AND LETRA=") +
                                              ModGlobal::LiteralTexto(letra) + QStringLiteral(" ORDER BY ID"),
                                          rs);
            },
            [&] {
                if (terminado || LineasAnteriores) return;
                CantLineas =
                    rs && !rs->Eof()
                        ? Numeros::AEntero32(Utilidades::ValorNumerico(
                                                 Utilidades::ValorCampo(rs->Fields(QStringLiteral("CantLineas"))))
                                                 .toDouble())
                        : 0;
            },
            [&] {
                if (terminado || LineasAnteriores) return;
                gConexion().CierraRecordset(rs);
            },
            // 3: no limit.
            [&] {
                if (terminado || CantLineas != 0) return;
                resultado = terminado = true;
            },
            // 4: the filled rows of the grids given.
            [&] {
                if (terminado) return;
                const qint64 usadas =
                    qint64(filasLlenas(MSFlexGrid1)) + filasLlenas(MSFlexGrid2) + filasLlenas(MSFlexGrid3);
                CantLineasUsadas = acota32(usadas);
                // 5
                resultado = usadas + Agragarle <= CantLineas;
            },
        },
        [](const AppError& error) { return ReportaErrorCptes(error, QStringLiteral("ValidaCantidadLineasCpte")); });
    return resultado;
}

qint32 ClsCmnCptes::CuentaItems(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                                qint32& CantTareas, qint32& CantArticulos, qint32& CantOtrosConceptos,
                                double& TotUnidades) {
    qint32 resultado = 0;
    const bool completo =
        Steps::run({
                       [&] {
                           CantTareas = CantArticulos = CantOtrosConceptos = 0;
                           TotUnidades = 0;
                       },
                       [&] { CantTareas = filasLlenas(MSFlexGrid1); },
                       [&] {
                           if (!MSFlexGrid2) return;
                           Moneda total;
                           for (int fila = 1; fila < MSFlexGrid2->Rows(); ++fila) {
                               if (!esFilaLlena(*MSFlexGrid2, fila)) continue;
                               ++CantArticulos;
                               total += Utilidades::ValorNumerico(MSFlexGrid2->TextMatrix(fila, 7).trimmed());
                               TotUnidades = total.toDouble();
                           }
                       },
                       [&] { CantOtrosConceptos = filasLlenas(MSFlexGrid3); },
                       [&] { resultado = acota32(qint64(CantTareas) + CantArticulos + CantOtrosConceptos); },
                   },
                   [](const AppError& error) { return ReportaErrorCptes(error, QStringLiteral("CuentaItems&")); });
    return completo ? resultado : 0;
}

void ClsCmnCptes::TotalizadorControl(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                                     Ui::FlexGrid& MSFlexGrid4, Ui::TabControl& SSTab1, bool AbiertoPorRubro,
                                     bool AbiertoPorTipo) {
    Ui::FlexGrid& g4 = MSFlexGrid4;
    const Steps::Reporter reporta = [](const AppError& error) {
        return ReportaErrorCptes(error, QStringLiteral("TotalizadorControl"));
    };
    // Set when the user leaves at a failed description look-up: nothing more
    // is written.
    bool sale = false;
    // Each block writes its summary into the last row, colours it and adds
    // a row, so the grid always ends with an empty row.
    auto resumen = [&](int tab, const QString& cantidad, const QString& total, bool conTotal) {
        const int fila = g4.Rows() - 1;
        g4.setTextMatrix(fila, 0, SSTab1.TabCaption(tab));
        g4.setTextMatrix(fila, 1, cantidad);
        if (conTotal) g4.setTextMatrix(fila, 2, total);
        PintarFila(fila, g4, ColorResumen);
        g4.setRows(g4.Rows() + 1);
    };

    auto bloqueTareas = [&] {
        qint32 horas = 0, minutos = 0, cantidad = 0;
        if (MSFlexGrid1)
            for (int fila = 1; fila < MSFlexGrid1->Rows(); ++fila) {
                if (!esFilaLlena(*MSFlexGrid1, fila)) continue;
                const double m = ModGlobal::HoraAMinutos(MSFlexGrid1->TextMatrix(fila, 2), QStringLiteral("HHHH"),
                                                         QStringLiteral("MM"), true);
                qint32 h = 0, r = 0;
                ModGlobal::MinutosAHora(m, h, r, false);
                horas += h;
                minutos += r;
                ++cantidad;
            }
        // Minutes are not carried into hours.
        resumen(0, QString::number(cantidad), QString::number(horas) + QLatin1Char(':') + QString::number(minutos),
                true);
    };

    auto bloqueArticulos = [&] {
        gListaTotales = {EntradaTotal{}};
        int columna = 0;
        QString vista, campoClave;
        if (AbiertoPorRubro) {
            columna = 25;
            vista = QStringLiteral("V_ta_Rubros");
            campoClave = QStringLiteral("IdRubro");
        } else if (AbiertoPorTipo) {
            columna = 24;
            vista = QStringLiteral("V_ta_TipoArticulo");
            campoClave = QStringLiteral("Tipo");
        }
        // Grouped by article code, a group is named after the description of
        // its first row.
        QHash<qint32, QString> descripcionPorCodigo;
        // The list's entries by key, as BuscaClaveEnLista compares them (case
        // ignored): one look-up a row instead of a walk of the list.
        QHash<QString, qint32> indicePorClave;
        if (MSFlexGrid2) {
            indicePorClave.reserve(MSFlexGrid2->Rows());
            if (vista.isEmpty()) descripcionPorCodigo.reserve(MSFlexGrid2->Rows());
        }
        indicePorClave.insert(ModGlobal::ClaveDeEntrada(gListaTotales[0]).toCaseFolded(), 0);
        double total = 0;
        qint32 cantidad = 0;
        if (MSFlexGrid2)
            for (int fila = 1; fila < MSFlexGrid2->Rows(); ++fila) {
                if (!esFilaLlena(*MSFlexGrid2, fila)) continue;
                const QString clave = MSFlexGrid2->TextMatrix(fila, columna).trimmed();
                const double q = Utilidades::ValorMoneda(MSFlexGrid2->TextMatrix(fila, 7));
                const qint32 indice = indicePorClave.value(clave.toCaseFolded(), -1);
                if (indice == -1) {
                    gListaTotales.append({clave, Numeros::TextoPorDefecto(q)});
                    const QString nueva = ModGlobal::ClaveDeEntrada(gListaTotales.last()).toCaseFolded();
                    if (!indicePorClave.contains(nueva)) indicePorClave.insert(nueva, qint32(gListaTotales.size() - 1));
                    if (vista.isEmpty())
                        descripcionPorCodigo.insert(qint32(gListaTotales.size() - 1),
                                                    MSFlexGrid2->TextMatrix(fila, 1).trimmed());
                } else {
                    EntradaTotal& entrada = gListaTotales[indice];
                    entrada.Valor = Numeros::TextoPorDefecto(q + Utilidades::ValorMoneda(entrada.Valor));
                }
                total += q;
                ++cantidad;
            }
        resumen(1, QString::number(cantidad), Numeros::TextoPorDefecto(total), true);
        if (cantidad == 0) return;
        for (qint32 i = 0; i < gListaTotales.size(); ++i) {
            const EntradaTotal& entrada = gListaTotales[i];
            QString descripcion;
            if (!vista.isEmpty()) {
                // A failed look-up passed over (answer 5) leaves the group's description empty.
                const QString clave = ModGlobal::ClaveDeEntrada(entrada);
                sale = !Steps::run({[&] {
                                       descripcion = Utilidades::ValorCampoTexto(gConexion().BuscaValor(
                                           vista, clave, QStringLiteral("Descripcion"), campoClave, 8));
                                   }},
                                   reporta);
                if (sale) return;
            } else {
                descripcion = descripcionPorCodigo.value(i);
            }
            const int fila = g4.Rows() - 1;
            g4.setTextMatrix(fila, 0, entrada.Campo + QLatin1Char('-') + descripcion);
            g4.setTextMatrix(fila, 2, entrada.Valor);
            PintarFila(fila, g4, ColorGrupo);
            g4.setRows(g4.Rows() + 1);
        }
    };

    auto bloqueOtros = [&] { resumen(2, QString::number(filasLlenas(MSFlexGrid3)), QString(), false); };

    // The grid draws once, with every row written: a row added or painted
    // while it draws would scroll it and repaint it each time.
    struct SinDibujo {
        Ui::FlexGrid& grilla;
        const bool dibujaba;
        explicit SinDibujo(Ui::FlexGrid& g) : grilla(g), dibujaba(g.Redraw()) { grilla.setRedraw(false); }
        ~SinDibujo() { grilla.setRedraw(dibujaba); }
    } sinDibujo(g4);
    Steps::run({
                   [&] { g4.setRows(2); },
                   [&] {
                       if (SSTab1.TabVisible(0)) bloqueTareas();
                   },
                   [&] {
                       if (SSTab1.TabVisible(1)) bloqueArticulos();
                   },
                   [&] {
                       if (!sale && SSTab1.TabVisible(2)) bloqueOtros();
                   },
                   [&] {
                       if (!sale) PintarFila(g4.Rows() - 1, g4, ColorFinal);
                   },
               },
               reporta);
}
