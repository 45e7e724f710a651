/*
 * Finds the order-printer record of this workstation in a file of fixed-width records.
 * ExisteComandera reads the file block by block, Decodifica cuts each block into fields by the
 * kCampos table, and the search tests the decoded key and printer name. The outcome travels
 * through two places, the caller's flag and the shared gComandera, so a caller must pass the flag
 * as false and use gComandera only when it comes back true.
 */
#include "printing/comanderas.h"

#include <QFile>

#include "common/carpeta_programa.h"
#include "common/utilidades.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/texto.h"
#include "platform/visor/texto_ansi.h"

namespace ModGlobal {

RegistroComandera gComandera;

namespace {

struct Campo {
    QString RegistroComandera::*miembro;
    int ancho;
};

// The fields in the order they lie in a record; each starts where the one
// before it ends.
constexpr Campo kCampos[] = {
    {&RegistroComandera::ClaveEquipo, 254},
    {&RegistroComandera::NombreImpresora, 150},
    {&RegistroComandera::Puerto, 5},
    {&RegistroComandera::Reservado1, 2},
    {&RegistroComandera::ImprimeEncabezado1, 1},
    {&RegistroComandera::Encabezado1, 150},
    {&RegistroComandera::ImprimeEncabezado2, 1},
    {&RegistroComandera::Encabezado2, 150},
    {&RegistroComandera::ImprimeComprobante, 1},
    {&RegistroComandera::ImprimeCliente, 1},
    {&RegistroComandera::ImprimePie, 1},
    {&RegistroComandera::Pie, 150},
    {&RegistroComandera::Reservado2, 1},
    {&RegistroComandera::Reservado3, 20},
    {&RegistroComandera::Reservado4, 20},
    {&RegistroComandera::DetalleEnDosLineas, 1},
    {&RegistroComandera::Reservado5, 2},
};

constexpr int sumaAnchos() {
    int total = 0;
    for (const Campo& c : kCampos) total += c.ancho;
    return total;
}
// The widths must add up to the bytes read for one record; a field resized in the table alone
// stops the build here.
static_assert(sumaAnchos() == RegistroComandera::Largo);

}  // namespace

RegistroComandera RegistroComandera::Decodifica(const QByteArray& bytes) {
    RegistroComandera r;
    int desde = 0;
    for (const Campo& c : kCampos) {
        // With these widths NombreImpresora takes bytes 254 to 403 and Puerto 404 to 408. A cut
        // past the end of short input is empty and raises nothing, so the length is checked by the
        // caller.
        r.*c.miembro = TextoAnsi::Decodifica(bytes.mid(desde, c.ancho));
        desde += c.ancho;
    }
    return r;
}

QString RegistroComandera::Limpio(const QString& campo) { return Texto::Recorta(Utilidades::LimpiaCadenaFija(campo)); }

// A blank flag is off, and so is any text longer than the single letter.
bool RegistroComandera::Activo(const QString& bandera) {
    return bandera.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

QString ArchivoComanderas() { return Utilidades::AgregaBarra(CarpetaPrograma()) + QStringLiteral("Comanderas.cfg"); }

void ExisteComandera(bool& existe, const QString& nombre) {
    // The file is read, never created: a workstation without the file simply
    // has no order printer.
    QFile archivo(ArchivoComanderas());
    if (!archivo.open(QIODevice::ReadOnly)) return;
    const QString equipo =
        Texto::Recorta(DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows());
    // Whole records only: 1900 bytes give 2 records, and the last 80 bytes are not read.
    const qint64 registros = archivo.size() / RegistroComandera::Largo;
    for (qint64 n = 0; n < registros; ++n) {
        const QByteArray bytes = archivo.read(RegistroComandera::Largo);
        if (bytes.size() != RegistroComandera::Largo) break;
        gComandera = RegistroComandera::Decodifica(bytes);
        if (Utilidades::LimpiaCadenaFija(gComandera.ClaveEquipo).compare(equipo, Qt::CaseInsensitive) != 0) continue;
        const QString impresora = Utilidades::LimpiaCadenaFija(gComandera.NombreImpresora);
        if (impresora.isEmpty()) continue;
        if (!nombre.isEmpty() && impresora.compare(nombre, Qt::CaseInsensitive) != 0) continue;
        existe = true;
        break;
    }
}

}  // namespace ModGlobal
