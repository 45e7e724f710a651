#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <array>
#include <functional>

#include "common/moneda.h"

// The routines voucher printing is made of, each usable on its own: which
// report files a report name stands for, the printer settings of a voucher
// type on this workstation, the company data of a printed header, the
// payment summary of an invoice and the printing of accounting entries.
namespace ModGlobal {

// The report files of the copies 1 to 4 of a voucher (element i - 1 is the
// file of copy i).
using ArchivosReporte = std::array<QString, 4>;

// The report file of the first copy of report `Nombre` (a voucher's type, "-"
// and letter, or a fixed name such as "STK5"), and in `Archivos` (when given)
// the files of the four copies: from TA_REPORTES, where this workstation's row
// wins over the general one unless `Equipo` is not blank, with the business
// unit's delivery-note layout of letter "R" and the layouts of electronic
// vouchers. Each configured file is checked by ValidaArchivoReporte. Reports
// its own failures ("NombreReporte$").
QString NombreReporte(const QString& Nombre, const QString& Equipo, ArchivosReporte* Archivos,
                      const QString& IdComprobante);

// A report file that exists for `Nombre`, written back into `Archivo`: the
// configured file, or a default layout of the program's folder. A file that
// cannot be found is told to the operator (once per file in one print) and
// replaced by the program's folder, the name and ".rpt". Never raises.
QString ValidaArchivoReporte(QString& Archivo, const QString& Nombre);

// Whether a report file can be found as the report engine looks for it
// (double quotes removed; a path written for another system by its file name
// in the report folder; names compared without regard to case).
bool ExisteReporte(const QString& Archivo);

// The printer settings of voucher type `TC` and letter `Letra` on the
// workstation `Usuario` (blank: this one, written back): the printer ("name|
// port"), copies and lines of the workstation's row, else of the row for
// every workstation. Without a row `Impresora` is "" and `CantCopias` 0, and
// `CantLineas` and `DestinoDefault` keep their values. Reports its own
// failures ("ObtieneImpresoraComprobante").
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& CantCopias,
                                 qint16& CantLineas, QString& DestinoDefault, QString& Usuario);

// The company name and tax number of a printed header: the business unit's
// own when it has both (a unit without a CUIT gives neither), the settings
// "NOMBRE" and "cuit" for what is still empty. Failures raise into the caller.
void ObtieneRazonSocialCuit(const QString& UnidadNegocio, QString& RazonSocial, QString& Cuit);

// How an invoice was paid: the net cash and card amounts of the means-of-
// payment lines of the receipts applied to it, with the account name of those
// lines ("EFECTIVO" / "TARJETA" when they name different accounts, "" when
// there is none). Failures raise into the caller.
void ObtieneMediosDePago(const QString& TC, const QString& IdComprobante, Moneda& Efectivo, Moneda& Tarjeta,
                         QString& DescEfectivo, QString& DescTarjeta);

// Previews every accounting entry the voucher produced on `Fecha` (one report
// per entry number, operating month and period), with the cost-centre layout
// when asked. Failures raise into the caller.
void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha,
                                bool ConCentroDeCosto);

// Where the voucher printing sends order tickets: the order-ticket printer
// of the workstation unless another one is set (tests); an empty function
// restores it.
using ImpresoraTickets = std::function<bool(const QString& tc, const QString& idComprobante, const QString& comandera,
                                            bool cocina, bool barra)>;
void setImpresoraTickets(ImpresoraTickets impresora);

}  // namespace ModGlobal

namespace ast {

// Prints one accounting entry of a voucher through the report engine, on the
// screen or the printer, and ends the job. Failures raise into the caller.
void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NumeroAsiento, const QVariant& Periodo,
                    bool ConCentroDeCosto, bool EnPantalla, bool Formato80mm);

}  // namespace ast
