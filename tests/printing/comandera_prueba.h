#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

#include "common/carpeta_programa.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/visor/texto_ansi.h"

// Records of the order-printer file as whatever prepares it writes them:
// fields at their offsets, in the ANSI code page, filled to their widths.
struct DatosComandera {
    QByteArray clave{};  // empty: this workstation
    QByteArray nombre = "CAJA";
    QByteArray puerto = "COM1";
    QByteArray encabezado1Activo{};
    QByteArray encabezado1{};
    QByteArray encabezado2Activo{};
    QByteArray encabezado2{};
    QByteArray comprobanteActivo{};
    QByteArray clienteActivo{};
    QByteArray pieActivo{};
    QByteArray pie{};
    QByteArray dosLineasActivo{};
    char relleno = ' ';
};

// This workstation's key as the file holds it.
inline QByteArray claveDeEsteEquipo() {
    return TextoAnsi::Codifica(DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows());
}

inline QByteArray registroComandera(const DatosComandera& d) {
    QByteArray r(910, d.relleno);
    const auto pon = [&r](int desde, int ancho, const QByteArray& v) {
        r.replace(desde, qMin(ancho, int(v.size())), v.left(ancho));
    };
    pon(0, 254, d.clave.isEmpty() ? claveDeEsteEquipo() : d.clave);
    pon(254, 150, d.nombre);
    pon(404, 5, d.puerto);
    pon(411, 1, d.encabezado1Activo);
    pon(412, 150, d.encabezado1);
    pon(562, 1, d.encabezado2Activo);
    pon(563, 150, d.encabezado2);
    pon(713, 1, d.comprobanteActivo);
    pon(714, 1, d.clienteActivo);
    pon(715, 1, d.pieActivo);
    pon(716, 150, d.pie);
    pon(907, 1, d.dosLineasActivo);
    return r;
}

// Writes the order-printer file of the program folder: the records, then any
// extra bytes.
inline void escribeComanderas(const std::vector<DatosComandera>& registros, const QByteArray& cola = {}) {
    QFile f(ModGlobal::CarpetaPrograma() + QStringLiteral("/Comanderas.cfg"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    for (const auto& d : registros) f.write(registroComandera(d));
    f.write(cola);
}
