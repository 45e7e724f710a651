#include <QStringList>

#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "stock_posting/literales_stock.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

// Whether a voucher type adds to stock or takes from it, and how it counts
// in the VAT book: the type's row in V_TA_CPTE decides, and where the row
// leaves it open, fixed lists of type codes do.

namespace {

// The code lists compare the type as given (not trimmed), without regard to case.
bool enLista(const QString& tc, std::initializer_list<const char16_t*> lista) {
    for (const char16_t* codigo : lista)
        if (tc.compare(QStringView(codigo), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool igual(const QVariant& campo, const char16_t* valor) {
    return !campo.isNull() && campo.toString().compare(QStringView(valor), Qt::CaseInsensitive) == 0;
}

// Leaving the function on the reporter's answer.
struct Salida {};

}  // namespace

qint16 ClsCmnCptes::ObtieneSignoComprobante(const QString& TC, bool LibroIVA, bool ErroresAlLlamador) {
    const QString rutina = QStringLiteral("ObtieneSignoComprobante%");
    // A failing step is reported here, unless the caller handles it: then it
    // is raised, and no sign is ever guessed from a read that failed.
    const auto paso = [&](const std::function<void()>& accion) {
        if (ErroresAlLlamador) {
            accion();
            return;
        }
        if (!Steps::run({accion}, [&](const AppError& e) { return ReportaErrorCptes(e, rutina); })) throw Salida{};
    };
    // A test of the row: when it fails and the answer goes on, the branch it
    // guards is taken.
    const auto prueba = [&](const std::function<bool()>& condicion) {
        bool valor = true;
        paso([&] { valor = condicion(); });
        return valor;
    };

    qint16 signo = 0;
    Db::RecordsetPtr rs;
    try {
        paso([&] {
            gConexion().AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO=") %
                                          LiteralesStock::Codigo(TC.trimmed(), 4),
                                      rs);
        });
        bool vacio = true;
        paso([&] { vacio = rs->Eof(); });
        if (vacio) {
            Ui::MsgBox(QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                       Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Aviso al operador!!!"));
            return 0;
        }
        const auto campo = [&](const char16_t* nombre) { return rs->Fields(QString::fromUtf16(nombre)); };
        if (!LibroIVA) {
            if (prueba([&] { return igual(campo(u"ES"), u"E"); }))
                signo = 1;
            else if (prueba([&] { return igual(campo(u"ES"), u"S"); }))
                signo = -1;
            else if (enLista(TC, {u"IR", u"AJP", u"FCC", u"NDC", u"LNDC", u"FPC", u"NC", u"RMC"}))
                signo = 1;
            else if (enLista(TC, {u"VS", u"AJN", u"FC", u"ND", u"FP", u"NCC", u"LNCC", u"RM", u"TR"}))
                signo = -1;
        } else {
            const bool signoNulo = prueba([&] { return campo(u"Signo").isNull(); });
            if (enLista(TC, {u"ND"})) {
                signo = DebitoProveedor ? -1 : 1;
            } else if (enLista(TC, {u"FCC", u"NDC", u"LNDC", u"FC", u"TK", u"TKFC", u"FP", u"FPC"})) {
                signo = 1;
            } else if (!signoNulo) {
                paso([&] { signo = qint16(Utilidades::ValorEntero(campo(u"Signo"))); });
            } else if (enLista(TC, {u"NC", u"NCC", u"LNCC", u"NCP", u"NCCP"})) {
                signo = -1;
            } else if (prueba([&] {
                           return (igual(campo(u"Sistema"), u"Ventas") && igual(campo(u"DebeHaber"), u"H")) ||
                                  (igual(campo(u"Sistema"), u"Compras") && igual(campo(u"DebeHaber"), u"D"));
                       })) {
                signo = -1;
            } else {
                signo = 1;
            }
        }
    } catch (const Salida&) {
        return signo;
    }
    // A code in no list, or a stored sign of 0, counts as +1.
    return signo == 0 ? 1 : signo;
}
