/*
 * Turns a typed or scanned code into an article row. An ordered list of steps strips quantity and
 * lot prefixes, reads scale labels, and then tries one query after another, from bar codes to
 * supplier codes, until an article is found. The steps share the locals and reference parameters
 * of BuscaArticulo: each may rewrite Codigo, and the next searches for what is left. Their order
 * is therefore part of the logic. The recordset last opened is handed back before the business
 * unit and kilogram rules run.
 */
#include "common/busca_articulo.h"

#include <QCoreApplication>
#include <optional>
#include <vector>

#include "common/etiquetas_balanza.h"
#include "common/globals_configuracion.h"
#include "common/globals_inicio.h"
#include "common/maneja_error.h"
#include "common/programas_suite.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"

// A blank template turns off the reading of scale labels in step 8; the kilogram rule receives it
// too. The decimals become the divisor for the label's figures.
QString gPlantillaBalanza;
QString gDecimalesBalanza;

namespace ModGlobal {

namespace {

constexpr long kUsoNoValidoDeNull = 94;

using Texto::EsNumerico;
using Texto::Recorta;

// A field taken as text: a Null is an error, as where the platform takes a
// Null as text.
QString textoDe(Db::Recordset& rs, const QString& campo) {
    const QVariant valor = rs.Fields(campo);
    if (!valor.isValid() || valor.isNull()) throw AppError(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
    return valor.toString();
}

const QString kMensajeUnidadNegocio =
    QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada");

}  // namespace

// Returns true only when an article was found and accepted. The reference parameters are changed
// along the way and are not restored on false: a code typed as "3*4711" that matches nothing comes
// back as "4711" with Cantidad 3.
bool BuscaArticulo(QString& Codigo, Db::RecordsetPtr& RsArticulo, bool SoloLectura, bool& BuscarCodigoBarra,
                   QString& DescArticulo, const QString& CuentaProv, QString& UnidadBase, const QString& ListaPrecios,
                   double& Cantidad, Moneda& Importe, QString& Lote, const QString& TipoComprobante,
                   int& AvisoUnidadNegocio) {
    // 1. Blank code: nothing to search.
    if (Recorta(Codigo).isEmpty()) return false;

    // In the article master programs the prefixes are not interpreted, so a code containing an
    // asterisk or a letter A is searched as typed.
    const bool maestroArticulos = EsProgramaDe(ProgramasMaestroArticulos());
    // The recordset ends up with the caller, so SoloLectura decides whether it is a plain forward
    // read or an updatable cursor.
    const int cursor = SoloLectura ? Db::adOpenForwardOnly : Db::adOpenDynamic;
    const int bloqueo = SoloLectura ? Db::adLockReadOnly : Db::adLockOptimistic;

    Db::RecordsetPtr trabajo;
    bool encontrado = false;
    bool saltaCadena = false;  // found by the main bar code before the scale step
    bool porLista = false;     // the supplier's code was found in the price list
    int divisor = 1;
    EtiquetasBalanza::Lectura lectura;
    // The code the main bar code was searched for before the scale step; the
    // chain does not search it again unless a scale label changed the code.
    std::optional<QString> sinCodigoBarra;

    // Opens a query into the working recordset; true when it holds a row,
    // whose UdBase then becomes the base unit.
    auto abre = [&](const QString& sql) {
        gConexion().AbreRecordset(sql, trabajo, cursor, bloqueo);
        const bool hayFila = trabajo && !trabajo->BOF() && !trabajo->Eof();
        // Left alone when the query is empty, so UnidadBase keeps the unit of the last query that
        // returned a row.
        if (hayFila) UnidadBase = Utilidades::ValorCampoTexto(trabajo->Fields(QStringLiteral("UdBase")));
        return hayFila;
    };
    // Evaluated at each call, not once, because the steps keep changing Codigo.
    auto codigo25 = [&] { return LiteralTexto(Utilidades::FormateaCodigo(Codigo, 25)); };
    // A query of the chain: when it finds, the article is found and Codigo is its IdArticulo.
    auto busca = [&](const QString& sql) {
        if (abre(sql)) {
            encontrado = true;
            Codigo = textoDe(*trabajo, QStringLiteral("IdArticulo"));
        }
    };
    // Guards each query of the chain: the first hit makes the rest do nothing.
    auto enCadena = [&] { return !saltaCadena && !encontrado; };

    auto mainA = [&]() -> QString {
        return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE codigobarra =  ") + codigo25();
    };
    auto mainB = [&]() -> QString {
        return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE codigobarra =  ") + codigo25();
    };
    auto articulo = [&]() -> QString {
        return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + codigo25();
    };
    // DUN and bar codes 1 to 4: a last IDUNIDAD column with the code's own unit.
    auto conUnidad = [&](const char* unidad, const char* columna) -> QString {
        // ISNULL falls back to the article's own unit when the code has none. The two names are
        // joined into the SQL as they are, so pass only constants; the searched code goes in as a
        // literal.
        return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(") + QLatin1String(unidad) +
               QStringLiteral(",IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE ") + QLatin1String(columna) +
               QStringLiteral(" = ") + codigo25();
    };
    // Takes the code as a parameter because step 10 tries it both fitted to 25 characters and
    // merely trimmed.
    auto proveedor = [&](const QString& codigo) -> QString {
        return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = ") +
               LiteralTexto(codigo) + QStringLiteral(" and CuentaProveedor = ") + LiteralTexto(Recorta(CuentaProv));
    };
    const bool conProveedor = !Recorta(CuentaProv).isEmpty();
    const bool conLista = !Recorta(ListaPrecios).isEmpty();

    const std::vector<Steps::Step> pasos = {
        // 2. Start.
        [&] {
            divisor = EtiquetasBalanza::Divisor(gDecimalesBalanza);
            UnidadBase.clear();
            trabajo = RsArticulo;
            encontrado = false;
        },
        // 3. Short code: no bar code first.
        [&] {
            // Clears the caller's flag as well. The length is taken before any prefix is removed,
            // so "3*7" counts as three characters and is short, while "3*4711" is not.
            if (Codigo.size() <= 3) BuscarCodigoBarra = false;
        },
        // 4. Quantity prefix: "3*4711".
        [&] {
            const qsizetype asterisco = Codigo.indexOf(u'*');
            if (Codigo.size() < 3 || asterisco < 0 || maestroArticulos) return;
            const Moneda cantidad = Utilidades::ValorNumerico(Codigo.left(asterisco));
            Cantidad = cantidad.toDouble();
            // A zero quantity still reaches Cantidad, but the code then keeps its prefix: "0*4711"
            // is searched whole.
            if (cantidad != Moneda()) Codigo = Recorta(Codigo.mid(asterisco + 1));
        },
        // 5. Lot prefix: "15A4711", or "A4711" for no lot.
        [&] {
            if (!gLoteAutomaticoIng && !gLoteAutomaticoIngOP) return;
            // p is the position of the first A counted from 1, or 0 when there is none. For
            // "15A4711" p is 3, which leaves "15" before and "4711" after.
            const qsizetype p = Codigo.indexOf(u'A', 0, Qt::CaseInsensitive) + 1;
            if (Codigo.size() < 3 || p < 1) return;
            const QString antes = Codigo.left(p - 1);
            const QString despues = Codigo.mid(p);
            // Both sides must be numeric, so an ordinary code such as "ART0001" passes through
            // unchanged.
            if (EsNumerico(antes)) {
                if (EsNumerico(despues) && !maestroArticulos) {
                    Lote = Recorta(antes);
                    Codigo = Recorta(despues);
                }
            } else if (p == 1 && EsNumerico(despues) && !maestroArticulos) {
                Lote.clear();
                Codigo = Recorta(despues);
            }
        },
        // 6. The label's sign.
        [&] { lectura = EtiquetasBalanza::Lectura{}; },
        // 7. The main bar code first.
        [&] {
            if (!BuscarCodigoBarra) return;
            if (abre(mainA())) {
                encontrado = true;
                Codigo = textoDe(*trabajo, QStringLiteral("IdArticulo"));
                RsArticulo = trabajo;
                // A code that is itself a main bar code must not be taken apart as a scale label,
                // so a hit here bypasses step 8 and the chain.
                saltaCadena = true;
            } else {
                sinCodigoBarra = Codigo;
            }
        },
        // 8. Scale labels.
        [&] {
            if (saltaCadena) return;
            if (EtiquetasBalanza::FormaEtiqueta(Codigo, lectura) && !Recorta(gPlantillaBalanza).isEmpty())
                EtiquetasBalanza::LeePlantilla(gPlantillaBalanza, divisor, lectura, Codigo, Cantidad, Importe);
        },
        // 9. The query chain.
        [&] {
            if (!enCadena()) return;
            // Without bar code search the article's own code comes first and the main bar code
            // second. With it, the main bar code is repeated only if step 8 changed Codigo, and
            // the article's own code waits until every bar code has failed.
            if (!BuscarCodigoBarra)
                busca(articulo());
            else if (sinCodigoBarra != Codigo)
                busca(mainA());
        },
        [&] {
            if (enCadena() && !BuscarCodigoBarra) busca(mainB());
        },
        [&] {
            if (enCadena()) busca(conUnidad("UD_TTE", "CODIGOBARRADUN"));
        },
        [&] {
            if (enCadena()) busca(conUnidad("UMCB1", "CODIGOBARRA1"));
        },
        [&] {
            if (enCadena()) busca(conUnidad("UMCB2", "CODIGOBARRA2"));
        },
        [&] {
            if (enCadena()) busca(conUnidad("UMCB3", "CODIGOBARRA3"));
        },
        [&] {
            if (enCadena()) busca(conUnidad("UMCB4", "CODIGOBARRA4"));
        },
        [&] {
            if (enCadena() && BuscarCodigoBarra) busca(articulo());
        },
        // 10. Supplier codes: through the purchase price list, then the master.
        [&] {
            if (!enCadena() || !conProveedor || !conLista) return;
            const QString sql = QStringLiteral(
                                    "SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS "
                                    "WHERE IDARTICULOPROVEEDOR = ") +
                                codigo25() + QStringLiteral(" and IDLISTA = ") +
                                LiteralTexto(Utilidades::FormateaCodigo(Recorta(ListaPrecios), 4)) +
                                QStringLiteral(" AND TIPOLISTA = 'C'");
            porLista = abre(sql);
            // Only translates the supplier's code into the article's own. encontrado stays false
            // because this row comes from the price list; the next step still has to load the
            // article itself.
            if (porLista) Codigo = textoDe(*trabajo, QStringLiteral("IDARTICULO"));
        },
        [&] {
            if (!enCadena() || !conProveedor) return;
            if (porLista)
                busca(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE idarticulo = ") +
                      codigo25());
            else
                busca(proveedor(Utilidades::FormateaCodigo(Codigo, 25)));
        },
        [&] {
            if (!enCadena() || !conProveedor || !Codigo.contains(u'.')) return;
            busca(proveedor(Recorta(Codigo)));
        },
        // 11. Hand-back.
        [&] {
            // Done even when nothing was found, so the caller must go by the return value and not
            // by the pointer. DescArticulo keeps its old text when there is no row.
            RsArticulo = trabajo;
            if (trabajo && !trabajo->BOF() && !trabajo->Eof())
                DescArticulo = textoDe(*trabajo, QStringLiteral("Descripcion"));
        },
        // 12. Business unit.
        [&] {
            if (!encontrado || !gRazonSocialPorUneg || !EsProgramaDe(ProgramasFacturacion())) return;
            for (const char* exento : {"FP", "NCFP", "NP"})
                if (TipoComprobante.compare(QLatin1String(exento), Qt::CaseInsensitive) == 0) return;
            // encontrado is set only by queries on V_MA_ARTICULOS, so the current row is an
            // article's. An article with a Null idTipo belongs to no particular unit and is
            // accepted.
            const QVariant tipo = trabajo->Fields(QStringLiteral("idTipo"));
            if (tipo.isNull() || tipo.toString().compare(gUnidadNegocio, Qt::CaseInsensitive) == 0) return;
            // With 0 the user is told and the article refused, though RsArticulo and DescArticulo
            // are already filled. With 1 the article is accepted and the 2 tells the caller of the
            // mismatch; other values pass in silence.
            if (AvisoUnidadNegocio == 0) {
                Ui::MsgBox(kMensajeUnidadNegocio, Ui::vbOKOnly, QCoreApplication::applicationName());
                encontrado = false;
            } else if (AvisoUnidadNegocio == 1) {
                AvisoUnidadNegocio = 2;
            }
        },
        // 13. Kilogram rule.
        [&] { EtiquetasBalanza::ReglaKilogramo(gPlantillaBalanza, UnidadBase, gUnidadKG, lectura, Cantidad); },
    };

    // A failed run returns false even if a query had already found the article.
    if (!Steps::run(pasos, ReportaConManejaError(QString()))) return false;
    // 14. The caller's RsArticulo keeps the recordset open.
    return encontrado;
}

}  // namespace ModGlobal
