#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The statements of the voucher look-up list, kept apart from the window so
// each type's text can be checked on its own.
namespace ConsultaComprobantes {

// What a listing statement is built from.
struct Pedido {
    QString TC;  // the type after the list code was translated ("RM" for the transport list)
    bool soloPendientes = false;
    bool esTransporte = false;
    QString busqueda;  // the search condition (CondicionBusqueda)
    QString filtro;    // the caller's condition; OC, FP and transport take it without "where"
    // Reads one setting (ModGlobal::Cfg); asked only for the settings the case needs.
    std::function<QString(const QString&)> cfg;
    // The server's date and time (ModGlobal::ObtieneFechaServidor); asked only
    // by the pending quotes when a validity is set.
    std::function<QDateTime()> fechaServidor;
};

// The search condition of the two boxes: the number replaces the name; a box
// that is empty or still holds its prompt (in any case) does not search. The
// typed text is trimmed and goes into the statement as a quoted literal.
QString CondicionBusqueda(const QString& nombre, const QString& numero);

// The pending quotes' age limit: the leading whole number of days of the
// validity setting before the server's date; empty when not above 0.
QString LimiteVigencia(const QString& vigencia, const QDateTime& servidor);

// Every "where", in any case, taken out of the caller's condition (when it has one).
QString SinWhere(const QString& filtro);

// Whether the type takes its condition without "where": purchase orders,
// "FP" and the transport list.
bool QuitaWhere(const QString& TC, bool esTransporte);

// The listing statement of the type and mode.
QString Sentencia(const Pedido& p);

}  // namespace ConsultaComprobantes
