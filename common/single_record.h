#pragma once

#include <QString>
#include <optional>

#include "platform/db/conexion_bd.h"

// Finding one row of a table by a key column or a free condition.
namespace ModGlobal {

// Key types of ObtieneRegistro (the platform's value types).
constexpr int TipoTexto = 8;
constexpr int TipoFecha = 7;
constexpr int TipoEntero = 3;
constexpr int TipoSimple = 4;
constexpr int TipoDoble = 5;

// True when the table has a row whose key column (trimmed on the server)
// equals Valor, or (with Where) a row the condition selects. With Rs the
// recordset stays open on the row: read-only with SoloLectura, updatable
// otherwise. Tipo says how Valor is written: 8 text, 7 a date literal,
// 3/4/5 the number read from its start; it must be given without Where.
// Errors are shown ("Aviso al Operador", Abort/Retry/Ignore).
bool ObtieneRegistro(const QString& Tabla, const QString& Valor, const QString& CampoClave,
                     Db::RecordsetPtr* Rs = nullptr, std::optional<int> Tipo = std::nullopt,
                     const QString& Where = QString(), bool SoloLectura = true);

// True when MA_CUENTAS holds the account, by its code or by its optional code
// (PorCodigoOpcional chooses which is tried first; it becomes True when only
// the optional code found it). Cuenta then holds the account's Codigo and Rs
// is open on its row (read-only with SoloLectura, updatable otherwise).
// Errors go to the caller.
bool BuscaCuentaContable(QString& Cuenta, Db::RecordsetPtr& Rs, bool SoloLectura, bool& PorCodigoOpcional);

}  // namespace ModGlobal
