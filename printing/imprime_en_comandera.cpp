#include "printing/imprime_en_comandera.h"

#include "common/configuracion_programa.h"
#include "common/conversiones.h"
#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/numeros.h"
#include "common/regional.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/steps.h"
#include "platform/texto.h"
#include "platform/ui/dialogs.h"
#include "platform/visor/texto_ansi.h"
#include "printing/comanderas.h"
#include "printing/frm_mv_ventas.h"

namespace ModImprimeEnComandera {

namespace {

using ModGlobal::RegistroComandera;

const QString kRutina = QStringLiteral("ImprimeEnComandera");

// Widths in characters: the ticket, a chunk of a description on an unpriced
// ticket, and an item line with its amount.
constexpr int kAnchoTicket = 34;
constexpr int kAnchoDescripcion = kAnchoTicket - 7;
constexpr double kAnchoLineaImporte = 33;
// Serial port numbers the order-printer file may name.
constexpr int kPrimerPuerto = 1;
constexpr int kUltimoPuerto = 255;

std::function<QDateTime()>& reloj() {
    static std::function<QDateTime()> r;
    return r;
}

QDateTime ahora() { return reloj() ? reloj()() : QDateTime::currentDateTime(); }

// ESC "!" n (print mode: 0x20 double width, 0 normal), a carriage return, and
// ESC "a" m (justification: 0 left, 1 centred, 2 right).
QByteArray modo(char n, char m) {
    QByteArray b("\x1b!");
    b += n;
    b += '\r';
    b += "\x1b"
         "a";
    b += m;
    return b;
}
constexpr char kNormal = 0x00, kDobleAncho = 0x20;
constexpr char kIzquierda = 0x00, kCentro = 0x01, kDerecha = 0x02;
const QByteArray kCorte(
    "\x1d"
    "V"
    "\x00",
    3);

// A number with at least one integer digit, two decimals, no thousands
// separator and the regional decimal separator.
QString dosDecimales(Moneda valor) { return ModGlobal::FmtMoneda(Numeros::TextoPorDefecto(valor), 2, false); }
QString dosDecimales(double valor) { return dosDecimales(Moneda::DesdeDouble(valor)); }

// Right-aligned in `ancho`; an amount wider than its field is written whole,
// as a cut amount would misstate it.
QString derecha(const QString& texto, int ancho) {
    return texto.size() >= ancho ? texto : Utilidades::AlineaDerecha(texto, ancho);
}

// The port number of a "COMn" text.
int numeroDePuerto(const QString& puerto) {
    QString n = puerto;
    n.remove(QStringLiteral("COM"), Qt::CaseInsensitive);
    n = Texto::Recorta(Utilidades::LimpiaCadenaFija(n));
    if (!Texto::EsNumerico(n)) throw AppError(AppError::TypeMismatch, QStringLiteral("No coinciden los tipos"));
    return Numeros::AEntero16(Numeros::Val(n));
}

// The stored port field for the operator: its five characters, its filling
// shown as blanks.
QString puertoComoEsta(const QString& puerto) {
    QString p = puerto;
    p.replace(QChar(0), QLatin1Char(' '));
    return p;
}

// The cause of a port that cannot be used; not shown (the operator gets the
// port message), it only stops the opening.
struct PuertoNoDisponible {};

// Leaves the ticket when the operator answers the error reporter with anything
// but retry or ignore.
struct Abandono {};

// One ticket on its way to the port. Every write and every reading of the
// voucher is a step of its own: on "ignore" the ticket goes on without it.
class Ticket {
public:
    Ticket(PuertoSerie& puerto, bool sinPrecios) : puerto_(puerto), sinPrecios_(sinPrecios) {}

    bool incompleto() const { return incompleto_; }

    void paso(const Steps::Step& s) {
        const Steps::Reporter reporta = [this](const AppError& e) {
            const int respuesta = ModGlobal::ManejaError(e, ModGlobal::BotonesManejaError, kRutina);
            if (respuesta != Steps::AnswerRetry) incompleto_ = true;
            return respuesta;
        };
        if (!Steps::run({s}, reporta)) throw Abandono{};
    }
    void envia(const QByteArray& bytes) {
        paso([&] { puerto_.Output(bytes); });
    }
    // A line: the text in the ANSI code page and a line feed, with no carriage return.
    void linea(const std::function<QString()>& texto) {
        paso([&] { puerto_.Output(TextoAnsi::Codifica(texto()) + '\n'); });
    }
    void linea(const QString& texto) {
        linea([&] { return texto; });
    }
    void vacias(int cuantas) {
        for (int i = 0; i < cuantas; ++i) envia(QByteArrayLiteral("\n"));
    }

    // An item: the quantity, the unit price and the amount on a priced ticket,
    // the quantity and up to three chunks of the description on the others.
    void item(const QString& desc, Moneda precio, double cant, Moneda importe, bool dosLineas) {
        if (dosLineas) envia(modo(kNormal, kIzquierda));
        if (sinPrecios_) {
            linea(dosDecimales(cant) + QStringLiteral("  ") + desc.left(kAnchoDescripcion));
            for (int desde = kAnchoDescripcion; desde < 3 * kAnchoDescripcion && desc.size() > desde;
                 desde += kAnchoDescripcion)
                linea(QString(6, QLatin1Char(' ')) + desc.mid(desde, kAnchoDescripcion));
            return;
        }
        const QString cantidadYPrecio =
            QLatin1Char('[') + dosDecimales(cant) + QStringLiteral(" X $ ") + dosDecimales(precio) + QLatin1Char(']');
        if (dosLineas) {
            linea(cantidadYPrecio);
            linea(LineaConImporte(desc, importe, kAnchoLineaImporte));
        } else {
            linea(LineaConImporte(cantidadYPrecio + QLatin1Char(' ') + desc, importe, kAnchoLineaImporte));
        }
    }

private:
    PuertoSerie& puerto_;
    bool sinPrecios_;
    bool incompleto_ = false;
};

// Closes the port after the printer has taken every byte; a port that cannot
// be drained leaves the ticket incomplete whatever the operator answers.
void cierraPuerto(Ticket& ticket, PuertoSerie& puerto, bool& drenado) {
    ticket.paso([&] {
        if (!puerto.PortOpen()) return;
        try {
            puerto.setPortOpen(false);
        } catch (...) {
            drenado = false;
            throw;
        }
    });
}

}  // namespace

void setReloj(std::function<QDateTime()> r) { reloj() = std::move(r); }

QString LineaConImporte(const QString& texto, Moneda importe, double ancho) {
    const int w = Numeros::AEntero32(ancho - 9);
    return Utilidades::AlineaIzquierda(texto, w) + QStringLiteral("$ ") + derecha(dosDecimales(importe), 7);
}

bool ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& comandera, bool cocina,
                        bool barra) {
    const bool sinPrecios = cocina || barra;

    // The printer wanted, and this workstation's record of it.
    QString nombre = comandera;
    nombre.remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive);
    nombre = Texto::Recorta(nombre);
    bool existe = false;
    ModGlobal::ExisteComandera(existe, nombre);
    if (!existe) {
        Ui::MsgBox(
            QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
            Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Aviso al operador!!! - 7"));
        return false;
    }
    const RegistroComandera registro = ModGlobal::gComandera;
    const auto texto = [](const QString& campo) { return RegistroComandera::Limpio(campo); };
    const auto activo = [](const QString& bandera) { return RegistroComandera::Activo(bandera); };

    PuertoSerie& puerto = FrmMvVentas::instancia().MSComm1();
    Ticket ticket(puerto, sinPrecios);
    bool drenado = true;
    try {
        // The port: its number in the file, its device in the program's own
        // settings (never a path from the file).
        int numero = 0;
        ticket.paso([&] { numero = numeroDePuerto(registro.Puerto); });
        try {
            if (numero < kPrimerPuerto || numero > kUltimoPuerto) throw PuertoNoDisponible{};
            const QString dispositivo = ModGlobal::DispositivoPuertoSerie(numero);
            if (dispositivo.isEmpty()) throw PuertoNoDisponible{};
            puerto.setDispositivo(dispositivo);
            puerto.setPortOpen(true);
        } catch (...) {
            Ui::MsgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") +
                           puertoComoEsta(registro.Puerto) +
                           QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                       Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Aviso al operador!!"));
            return false;
        }

        Db::ConexionBD& conexion = gConexion();
        const QString condicion = QStringLiteral("TC = ") + Db::ConexionBD::FormateaLiteral(tc, QStringLiteral("'")) +
                                  QStringLiteral(" AND IDCOMPROBANTE = ") +
                                  Db::ConexionBD::FormateaLiteral(idComprobante, QStringLiteral("'"));
        Db::RecordsetPtr cabecera, lineas;
        ticket.paso([&] {
            conexion.AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE ") + condicion, cabecera);
        });
        ticket.paso([&] {
            conexion.AbreRecordset(
                QStringLiteral(
                    "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
                    "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, "
                    "V_MV_CpteInsumos.IMPORTE_S_IVA, V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, "
                    "v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON "
                    "dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO WHERE ") +
                    condicion + QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID"),
                lineas);
        });
        const auto campo = [](const Db::RecordsetPtr& rs, const char* nombreCampo) {
            return Utilidades::Abierto(rs).Fields(QLatin1String(nombreCampo));
        };

        // The head: company name and address unless the record gives its own.
        if (activo(registro.ImprimeEncabezado1)) {
            ticket.envia(modo(kDobleAncho, kCentro));
            ticket.linea([&]() -> QString {
                const QString propio = texto(registro.Encabezado1);
                return propio.isEmpty() ? ModGlobal::Cfg(QStringLiteral("NOMBRE")) : propio;
            });
        }
        if (activo(registro.ImprimeEncabezado2)) {
            ticket.envia(modo(kNormal, kCentro));
            ticket.linea([&]() -> QString {
                const QString propio = texto(registro.Encabezado2);
                if (!propio.isEmpty()) return propio;
                return ModGlobal::Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') +
                       ModGlobal::Cfg(QStringLiteral("NUMERO")) + QStringLiteral(" - ") +
                       ModGlobal::Cfg(QStringLiteral("LOCALIDAD"));
            });
        }
        ticket.envia(modo(kNormal, kDerecha));
        ticket.vacias(1);
        ticket.linea([]() -> QString {
            const QString f = Regional::SeparadorFecha(), h = Regional::SeparadorHora();
            const QDateTime t = ahora();
            return t.toString(QStringLiteral("dd") + f + QStringLiteral("MM") + f + QStringLiteral("yy")) +
                   QLatin1Char(' ') + t.toString(QStringLiteral("HH") + h + QStringLiteral("mm"));
        });
        ticket.linea([&]() -> QString {
            const QString mesa = Texto::Recorta(Utilidades::ValorCampoTexto(campo(cabecera, "transporte")));
            const QString mozo = Texto::Recorta(Utilidades::ValorCampoTexto(campo(cabecera, "IdVendedor")));
            const QString nombreMozo = Utilidades::ValorCampoTexto(conexion.BuscaValor(
                QStringLiteral("V_TA_VENDEDORES"), mozo, QStringLiteral("NOMBRE"), QStringLiteral("IdVendedor"), 8));
            return QStringLiteral("MESA:") + mesa + QStringLiteral("  Mozo:") +
                   Texto::Recorta(Utilidades::AlineaIzquierda(nombreMozo, 15));
        });
        if (activo(registro.ImprimeComprobante)) {
            ticket.envia(modo(kNormal, kDerecha));
            ticket.linea(tc + QLatin1Char(' ') + idComprobante);
        }
        if (activo(registro.ImprimeCliente)) {
            ticket.envia(modo(kNormal, kIzquierda));
            ticket.linea(
                [&]() -> QString { return Texto::Recorta(Utilidades::ValorCampoTexto(campo(cabecera, "Nombre"))); });
            ticket.vacias(2);
        }

        // The items, in the voucher's order. A kitchen or bar ticket lists
        // only what is routed there and still to be prepared; a line with
        // nothing left (or less than nothing) is not sent.
        const bool dosLineas = activo(registro.DetalleEnDosLineas);
        bool hayFila = false;
        ticket.paso([&] { hayFila = !Utilidades::Abierto(lineas).Eof(); });
        while (hayFila) {
            QString desc;
            Moneda precio, importe;
            double cant = 0;
            bool imprime = false;
            ticket.paso([&] {
                imprime = false;
                desc = Utilidades::ValorCampoTexto(campo(lineas, "Descripcion"));
                precio = Utilidades::ValorNumerico(campo(lineas, "Importe"));
                const double cantidad = Utilidades::ValorCampoNumero(campo(lineas, "Cantidad"));
                const QString destinos = Utilidades::ValorCampoTexto(campo(lineas, "talledefault"));
                cant = cantidad;
                if (cocina) {
                    cant = cantidad - Utilidades::ValorCampoNumero(campo(lineas, "Cantidadpreparada"));
                    if (cant <= 0 || !destinos.contains(QLatin1Char('C'), Qt::CaseInsensitive)) return;
                }
                if (barra) {
                    cant = cantidad - Utilidades::ValorCampoNumero(campo(lineas, "CANTIDADAFACTURAR"));
                    if (cant <= 0 || !destinos.contains(QLatin1Char('B'), Qt::CaseInsensitive)) return;
                }
                // A weighed article prints the quantity the line holds.
                if (Utilidades::ValorCampo(campo(lineas, "pesable"), false).toBool()) cant = cantidad;
                importe = Moneda::DesdeDouble(precio.toDouble() * cant).Redondea(2);
                imprime = true;
            });
            if (imprime) ticket.item(desc, precio, cant, importe, dosLineas);
            // A row that cannot be passed ends the list rather than repeating it.
            bool siguiente = false;
            ticket.paso([&] {
                Db::Recordset& rs = Utilidades::Abierto(lineas);
                rs.MoveNext();
                siguiente = true;
                hayFila = !rs.Eof();
            });
            if (!siguiente) hayFila = false;
        }

        // The total and the banners, double width and right-justified.
        ticket.vacias(2);
        ticket.envia(modo(kDobleAncho, kDerecha));
        if (sinPrecios)
            ticket.vacias(1);
        else
            ticket.linea([&]() -> QString {
                return QStringLiteral("TOTAL $") +
                       derecha(dosDecimales(Utilidades::ValorNumerico(campo(cabecera, "Importe"))), 9);
            });
        ticket.vacias(1);
        if (cocina) ticket.linea(QStringLiteral("** COCINA **"));
        if (barra) ticket.linea(QStringLiteral("** BARRA **"));
        ticket.vacias(2);
        if (activo(registro.ImprimePie) && !sinPrecios) {
            ticket.envia(modo(kNormal, kCentro));
            ticket.linea(texto(registro.Pie));
        }
        ticket.vacias(3);
        ticket.envia(kCorte);
        cierraPuerto(ticket, puerto, drenado);
    } catch (const Abandono&) {
        // What was sent stays on the paper, uncut; the port is not left open.
        try {
            puerto.setPortOpen(false);
        } catch (...) {
        }
        return false;
    }
    return drenado && !ticket.incompleto();
}

}  // namespace ModImprimeEnComandera
