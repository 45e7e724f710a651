/*
 * Prints the copies of a voucher, choosing layout, formulas and sub-reports by the voucher's type.
 * ImprimeCopias either walks the copies, setting the printer and file number before it hands each
 * file found to ImprimeCopia, or prints once the file the caller named. EstadoImpresion carries
 * the file number, the previous file and the copy label between these functions. Prints, queries
 * and setting reads run through e.paso, so an answer that leaves the routine throws Abandono out
 * of this code to the owner of the steps.
 */
#include "common/globals.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/dialogs.h"
#include "printing/estado_impresion.h"

namespace ModGlobal::Impresion {

namespace {

bool EnLista(const QString& valor, std::initializer_list<const char*> lista) {
    QVariantList l;
    for (const char* v : lista) l << QString::fromLatin1(v);
    return Utilidades::EstaEnLista(valor, l);
}

bool EsCompraDeCopias(const QString& tc) {
    return EnLista(tc, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"});
}
// The one-file print leaves credit notes of purchases ("NCCP") without sub-reports.
bool EsCompraDeArchivoUnico(const QString& tc) {
    return EnLista(tc, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"});
}
bool EsDeTerceros(const QString& tc) { return tc == QLatin1String("T3") || tc == QLatin1String("LQ"); }

// A report file that cannot be found is told once in one print, and not printed.
bool Encontrado(const QString& archivo) {
    if (ExisteReporte(archivo)) return true;
    if (AvisosDeArchivos::Primera(QStringLiteral("Formulario"), archivo))
        Ui::MsgBox(QStringLiteral("No se encuentra el Formulario ") + archivo, Ui::vbInformation | Ui::vbOKOnly,
                   QStringLiteral("Atención"));
    return false;
}

// Pads short lists: five formulas and three sub-reports are handed on, and positions not given go
// as empty text. {"opSub"} fills the first sub-report and leaves the other two empty. Position
// matters, so a caller that skips one must hold its place with an empty string, as the
// "RP_CpteObs" calls do.
void Imprime(const QString& archivo, const EstadoImpresion& e, const QStringList& formulas = {},
             const QStringList& subinformes = {}) {
    const auto f = [&formulas](int i) { return i < formulas.size() ? formulas.at(i) : QString(); };
    const auto s = [&subinformes](int i) { return i < subinformes.size() ? subinformes.at(i) : QString(); };
    gMotorReportes().ImprimeReporte(archivo, e.CamposOrden, e.FormulaSeleccion, gCadenaODBC, f(0), f(1), f(2), f(3), f(4),
                                    s(0), s(1), s(2));
}

// The company name and the address formulas, for third-party and settlement prints.
void ImprimeDeTerceros(const QString& archivo, EstadoImpresion& e) {
    QString nombre;
    e.paso([&] { nombre = Cfg(QStringLiteral("Nombre")); });
    QStringList formulas{QStringLiteral("Empresa='") + nombre + QLatin1Char('\'')};
    // value() gives an empty text for an address line that was not filled, so five formulas are
    // built in either case.
    for (int i = 0; i < 4; ++i) formulas << e.Direcciones.value(i);
    e.paso([&] { Imprime(archivo, e, formulas); });
}

// The header of electronic vouchers: their layouts read the gross-income
// number in "Localidad", the start of activities in "Direccion", the address
// in "Encabezado" and the copy label in "CodigoPostal".
QStringList EncabezadoElectronico(EstadoImpresion& e) {
    // Each setting is read in a step of its own, so one that fails and is passed over stays blank
    // while the others are still read. e.Copia goes into the result as it stands, so the copy
    // label has to be set before this call.
    QString calle, numero, cpostal, localidad, provincia, telefono, ingresos, inicio;
    e.paso([&] { calle = Cfg(QStringLiteral("CALLE")).trimmed(); });
    e.paso([&] { numero = Cfg(QStringLiteral("NUMERO")).trimmed(); });
    e.paso([&] { cpostal = Cfg(QStringLiteral("CPOSTAL")).trimmed(); });
    e.paso([&] { localidad = Cfg(QStringLiteral("Localidad")).trimmed(); });
    e.paso([&] { provincia = Cfg(QStringLiteral("PROVINCIA")).trimmed(); });
    e.paso([&] { telefono = Cfg(QStringLiteral("TELEFONO")).trimmed(); });
    e.paso([&] { ingresos = Cfg(QStringLiteral("NROINGRESOSBRUTOS")).trimmed(); });
    e.paso([&] { inicio = Cfg(QStringLiteral("INICIOACTIVIDADES")).trimmed(); });
    // For example "Sur", "120", "2000", "Centro", "Norte" and "555" give "Sur 120 (2000) Centro -
    // Norte Tel:555".
    const QString direccion = calle + QLatin1Char(' ') + numero + QStringLiteral(" (") + cpostal + QStringLiteral(") ") + localidad +
                              QStringLiteral(" - ") + provincia + QStringLiteral(" Tel:") + telefono;
    return {QStringLiteral("NombreEmpresa='") + e.RazonSocial + QLatin1Char('\''),
            QStringLiteral("Localidad='") + QStringLiteral("Ingresos Brutos: ") + ingresos + QLatin1Char('\''),
            QStringLiteral("Direccion='") + QStringLiteral("Inicio de Actividades: ") + inicio + QLatin1Char('\''),
            QStringLiteral("Encabezado='") + direccion + QLatin1Char('\''),
            QStringLiteral("CodigoPostal='") + e.Copia + QLatin1Char('\'')};
}

// The lines of an order whose articles belong to a rule's categories or
// business units print once more on the rule's printer, after each copy.
void ImpresionesAdicionales(EstadoImpresion& e) {
    Db::ConexionBD& db = gConexion();
    Db::RecordsetPtr reglas;
    // The rules are found by the prefix of their key as written.
    e.paso([&] {
        // The underscores are compared as plain characters here, while LIKE would take each one as
        // a wildcard. The literal is 14 characters long, so a change to it must change the length
        // in SUBSTRING too.
        db.AbreRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE SUBSTRING(CLAVE, 1, 14) = 'NPS_IMPRESION_'"), reglas);
    });
    for (; reglas && !reglas->Eof(); reglas->MoveNext()) {
        const QString filtro = Utilidades::ValorCampoTexto(reglas->Fields(QStringLiteral("ValorAux"))).trimmed();
        const QString impresora = Utilidades::ValorCampoTexto(reglas->Fields(QStringLiteral("Valor")));
        // The first bar parts the categories from the business units: "12,15|3" gives "12,15" and
        // "3". A rule without a bar is ignored; with one, either side may be blank.
        const qsizetype p = filtro.indexOf(QLatin1Char('|'));
        if (filtro.isEmpty() || p < 0) continue;
        // Joins the codes of one list with "or" and encloses them, because the two lists are later
        // combined with "and", which binds tighter in SQL. Blank codes between commas are dropped,
        // and a list with none left gives an empty text, which means no condition.
        const auto condicion = [](const QString& lista, const char* campo) -> QString {
            QString c;
            for (const QString& codigo : lista.split(QLatin1Char(','))) {
                if (codigo.trimmed().isEmpty()) continue;
                c = (c.isEmpty() ? QString() : c + QStringLiteral(" or ")) + QLatin1Char(' ') + QLatin1String(campo) +
                    QLatin1Char('=') + L(Utilidades::FormateaCodigo(codigo.trimmed(), 4));
            }
            return c.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + c + QStringLiteral(") ");
        };
        QString r = condicion(filtro.left(p), "idrubro");
        const QString u = condicion(filtro.mid(p + 1), "unegocio");
        if (!u.isEmpty()) r = r.isEmpty() ? u : r + QStringLiteral(" and ") + u;
        // With both lists blank, the query below would end in an "and" with nothing after it.
        if (r.trimmed().isEmpty()) continue;

        QStringList articulos;
        e.paso([&] {
            // The step can be repeated after a failure, so the list starts again instead of
            // keeping rows of the failed try.
            articulos.clear();
            Db::RecordsetPtr rs;
            db.AbreRecordset(QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro  from "
                                            "V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = "
                                            "b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO  LEFT JOIN V_MA_ARTICULOS c ON "
                                            "b.IDARTICULO=c.IDARTICULO WHERE a.TC=") +
                                 L(e.TC) + QStringLiteral(" and a.IDCOMPROBANTE=") + L(e.IdComprobante) +
                                 QStringLiteral("  and ") + r,
                             rs);
            for (; !rs->Eof(); rs->MoveNext()) {
                const QString a = QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='") +
                                  Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdArticulo"))).trimmed() +
                                  QStringLiteral("' ");
                if (!articulos.contains(a)) articulos << a;
            }
            db.CierraRecordset(rs);
        });
        if (articulos.isEmpty()) continue;
        // The voucher's rows restricted to those articles.
        const QString articulo = QLatin1Char('(') + articulos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        // The voucher's own selection is enclosed so that an OR inside it cannot widen the print:
        // "x OR y" becomes "(x OR y) AND (articles)". The result is a local, so the next copy
        // still prints with e.FormulaSeleccion unchanged.
        const QString seleccion = e.FormulaSeleccion.trimmed().isEmpty()
                                      ? articulo
                                      : QLatin1Char('(') + e.FormulaSeleccion + QStringLiteral(") AND ") + articulo;
        e.paso([&] {
            FijaImpresora(impresora);
            // The layout of the copy just printed: NroArchivo 2 takes Archivos[1]. The bound keeps
            // the index within the four files.
            const QString archivo = e.Archivos[size_t(qBound(1, int(e.NroArchivo), 4) - 1)];
            gMotorReportes().ImprimeReporte(archivo, e.CamposOrden, seleccion, gCadenaODBC, QString(), QString(), QString(),
                                            QStringLiteral("Encabezado = '") + e.Copia + QLatin1Char('\''));
        });
    }
    if (reglas) db.CierraRecordset(reglas);
}

// The order of the tests matters. Third-party vouchers leave before the preview test, so they are
// previewed for each copy even when the layout repeats. For the rest, only the file of the copy
// immediately before is compared, and a skipped preview also skips the additional prints.
void ImprimeCopia(const QString& archivo, int copia, EstadoImpresion& e) {
    MotorReportes& motor = gMotorReportes();
    if (EsDeTerceros(e.TC)) {
        ImprimeDeTerceros(archivo, e);
        return;
    }
    // The same layout is previewed once.
    if (motor.Destino() == MotorReportes::DestinoPantalla && !e.UltimoArchivo.isEmpty() &&
        archivo.compare(e.UltimoArchivo, Qt::CaseInsensitive) == 0)
        return;
    if (EsCompraDeCopias(e.TC)) {
        e.paso([&] { Imprime(archivo, e, {}, {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")}); });
    } else if (EnLista(e.ReportePedido, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"})) {
        e.paso([&] { Imprime(e.Reporte, e); });
    } else if (e.TC.trimmed() == QLatin1String("OPG") || e.TC.trimmed() == QLatin1String("PG")) {
        bool conSubinforme = false;
        // The sub-report is used only when the trimmed setting is exactly "SI"; a failed read that
        // is passed over prints without it.
        e.paso([&] { conSubinforme = Cfg(QStringLiteral("ImpresionPagosConSubReporte")).trimmed() == QLatin1String("SI"); });
        e.paso([&] { Imprime(archivo, e, {}, conSubinforme ? QStringList{QStringLiteral("OPGSR")} : QStringList{}); });
    } else if (e.TC == QLatin1String("OP")) {
        e.paso([&] { Imprime(archivo, e, {}, {QStringLiteral("opSub")}); });
    } else {
        static const char* const etiquetas[] = {"ORIGINAL", "DUPLICADO", "TRIPLICADO"};
        // Copies 1 to 3 take their own label and later ones repeat the third: copy 5 gives index
        // 2, "TRIPLICADO". It is set first because EncabezadoElectronico and
        // ImpresionesAdicionales both read e.Copia.
        e.Copia = QLatin1String(etiquetas[qMin(copia, 3) - 1]);
        if (e.EsElectronico) {
            const QStringList formulas = EncabezadoElectronico(e);
            e.paso([&] { Imprime(archivo, e, formulas); });
        } else {
            e.paso([&] {
                Imprime(archivo, e, {QString(), QString(), QString(), QStringLiteral("Encabezado = '") + e.Copia + QLatin1Char('\'')});
            });
            if (e.TC == QLatin1String("NP")) ImpresionesAdicionales(e);
        }
    }
}

}  // namespace

void ImprimeCopias(EstadoImpresion& e) {
    const QString formulario = e.Formulario.trimmed();
    if (formulario.isEmpty() || formulario.compare(QStringLiteral("Todos"), Qt::CaseInsensitive) == 0) {
        e.NroArchivo = 0;
        e.UltimoArchivo.clear();
        for (int copia = 1; copia <= e.CantCopias; ++copia) {
            // Set again for each copy, because ImpresionesAdicionales may have left a rule's
            // printer on the engine.
            FijaImpresoraDelDestino(e.Impresora);
            // Copies after the fourth print on the fourth file.
            e.NroArchivo = qint16(qMin(e.NroArchivo + 1, 4));
            // With CantCopias 6 the files run 1, 2, 3, 4, 4, 4. NroArchivo counts from 1 and the
            // array from 0.
            const QString archivo = e.Archivos[size_t(e.NroArchivo - 1)];
            if (Encontrado(archivo)) ImprimeCopia(archivo, copia, e);
            e.UltimoArchivo = archivo;
        }
        return;
    }
    // One file named by the caller prints once, without a copy label.
    if (!Encontrado(e.Formulario)) return;
    if (EsDeTerceros(e.TC))
        ImprimeDeTerceros(e.Formulario, e);
    else if (EsCompraDeArchivoUnico(e.TC))
        e.paso([&] { Imprime(e.Formulario, e, {}, {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")}); });
    else
        e.paso([&] { Imprime(e.Formulario, e); });
}

}  // namespace ModGlobal::Impresion
