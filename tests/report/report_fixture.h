/*
 * Gives the report tests a database with a printable consumption report, a report engine bound to
 * it, and helpers that turn a finished PDF into text or a page count. Building the fixture
 * redirects the spool and outbox through environment variables, adds whatever schema the layouts
 * need, and only then hands the connection and the layout folder to the engine. The rows
 * themselves come later, when a test calls CargaParte, and SeleccionParte gives the filter that
 * picks them. The PDF helpers run external command-line tools, which must be on the path.
 */
#pragma once

#include "platform/report/motor_reportes.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The folder of the report files the program ships.
inline QString CarpetaInformes() { return QStringLiteral(FERMIAT_SOURCE_DIR "/reports/"); }

// Sets an environment variable for one test.
class VariableEntorno {
public:
    // The name pointer is kept, not copied, so it must outlive the object; string literals do.
    // Whether the variable existed is recorded before it is overwritten, because qgetenv gives an
    // empty array both for an unset variable and for an empty one, and the destructor has to tell
    // them apart.
    VariableEntorno(const char* nombre, const QString& valor) : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)) {
        anterior_ = qgetenv(nombre);
        qputenv(nombre, valor.toUtf8());
    }
    ~VariableEntorno() {
        if (habia_)
            qputenv(nombre_, anterior_);
        else
            qunsetenv(nombre_);
    }

private:
    const char* nombre_;
    bool habia_;
    QByteArray anterior_;
};

// The text of a PDF as pdftotext reads it (layout kept).
inline QString TextoPdf(const QString& archivo) {
    QProcess p;
    // The final "-" makes pdftotext write to standard output instead of to a file beside the PDF.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not start, so a missing tool and a
    // run over 30 seconds both end here. The failure is non-fatal: the test goes on with an empty
    // string.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << archivo.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of a PDF (pdfinfo).
inline int PaginasPdf(const QString& archivo) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {archivo});
    // The result is not checked: if pdfinfo fails there is no "Pages:" line to find, and the
    // caller gets -1.
    p.waitForFinished(30000);
    for (const QString& linea : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (linea.startsWith(QLatin1String("Pages:"))) return linea.mid(6).trimmed().toInt();
    return -1;
}

// A company database with a saved consumption report ("PE" 0001-00000123 X)
// and the engine reading it, its spool and outbox in the test's folder.
class InformesTest : public ::testing::Test {
protected:
    InformesTest()
        : spool_("FERMIAT_SPOOL", salida_.file(QStringLiteral("spool"))),
          correo_("FERMIAT_OUTBOX", salida_.file(QStringLiteral("correo"))) {
        // The schema is completed before the engine receives the connection.
        AseguraTablas();
        motor_.setConexion(&db_.conexion());
        motor_.setCarpetaReportes(CarpetaInformes());
    }

    // The layouts read movement columns and look-up views that other parts
    // of the system create; a fixture database made before they exist gets
    // them here, and a complete schema is left as it is.
    void AseguraTablas() {
        // The first word of each entry is the column name, used alone in the probe below; the
        // whole entry is the definition for ALTER TABLE.
        const QStringList columnas{QStringLiteral("NroSerie varchar(25) COLLATE CI"), QStringLiteral("IdDeposito varchar(4) COLLATE CI"),
                                   QStringLiteral("IdTecnico varchar(4) COLLATE CI"), QStringLiteral("Secuencia int")};
        QString sql;
        // WHERE 1 = 0 returns no rows, so the probe says nothing about the data: it fails when the
        // column cannot be read, and that failure is what queues the ALTER TABLE.
        for (const QString& c : columnas)
            if (!db_.conexion().Ejecuta(QStringLiteral("SELECT ") + c.section(QLatin1Char(' '), 0, 0) +
                                        QStringLiteral(" FROM V_MV_STOCK WHERE 1 = 0")))
                sql += QStringLiteral("ALTER TABLE V_MV_STOCK ADD COLUMN ") + c + QStringLiteral(";\n");
        sql += QStringLiteral(
            "CREATE TABLE IF NOT EXISTS V_TA_Tecnicos (IdTecnico varchar(4) COLLATE CI PRIMARY KEY, Nombre varchar(50) COLLATE CI);\n"
            "CREATE TABLE IF NOT EXISTS V_TA_MotivoStock (IdMotivoStock varchar(4) COLLATE CI PRIMARY KEY, "
            "Descripcion varchar(50) COLLATE CI);\n");
        db_.script(sql);
        // This table goes in through the "admin" argument, apart from the company tables above.
        // The brackets are needed because those column names hold a blank or a hyphen.
        db_.script(QStringLiteral(
                       "CREATE TABLE IF NOT EXISTS MV_ASIENTOS (ID integer PRIMARY KEY AUTOINCREMENT, Cuenta varchar(30) COLLATE CI, "
                       "Secuencia int, Mes_Operativo varchar(2) COLLATE CI, [Numero Asiento] int, Fecha datetime, "
                       "FechaSubDiario datetime, Detalle varchar(100) COLLATE CI, TC varchar(4) COLLATE CI, "
                       "SUCURSAL varchar(4) COLLATE CI, NUMERO varchar(8) COLLATE CI, LETRA varchar(1) COLLATE CI, "
                       "PERIODO varchar(4) COLLATE CI, Tipo_Reg varchar(4) COLLATE CI, [DEBE-HABER] varchar(1) COLLATE CI, "
                       "FechaHora_Grabacion datetime, USUARIO_LOGEADO varchar(50) COLLATE CI, Importe money, "
                       "Moneda varchar(4) COLLATE CI);"),
                   QStringLiteral("admin"));
    }

    // The company data of the printed header and a report of `lineas` lines.
    void CargaParte(int lineas = 3) {
        db_.exec(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NOMBRE', 'Servicios O''Higgins S.A.'), "
            "('CALLE', 'Av. Belgrano'), ('NUMERO', '1450'), ('CPOSTAL', '5000'), ('LOCALIDAD', 'Córdoba'), "
            "('TELEFONO', '0351 422-1100')"));
        db_.exec(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) VALUES ('   1', 'Depósito central')"));
        // Codes are padded on the left to four characters, exactly as the movement rows below
        // write them, so the look-ups find their descriptions.
        db_.exec(QStringLiteral("INSERT INTO V_TA_Tecnicos (IdTecnico, Nombre) VALUES ('  12', 'Juan Pérez')"));
        db_.exec(QStringLiteral("INSERT INTO V_TA_MotivoStock (IdMotivoStock, Descripcion) VALUES ('   3', 'Consumo en obra')"));
        // Columns are article, description, unit, lot and serial number; an empty lot or serial is
        // stored as NULL, not as an empty text.
        static const char* const articulos[][5] = {
            {"CABLE-2X1.5", "Cable bipolar 2 x 1,5 mm² (rollo de 100 m)", "M", "L-2026-07", ""},
            {"TERM-40A", "Interruptor termomagnético 2 x 40 A", "UN", "", "TM40-000981"},
            {"CAJA-EMB", "Caja de embutir rectangular de PVC", "UN", "", ""},
        };
        // The three articles repeat in turn; from the fourth line on the index is appended to the
        // code to keep codes distinct, so i = 4 gives TERM-40A4. Quantities are negative, as stock
        // going out, and grow by 2.5 a line: -2.5, -5, -7.5.
        for (int i = 0; i < lineas; ++i) {
            const auto& a = articulos[i % 3];
            db_.exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdArticulo, Descripcion, "
                                    "IdUnidad, Cantidad, NroLote, NroSerie, IdDeposito, IdTecnico, IdMotivoStock, CONTROLADOPOR) "
                                    "VALUES ('PE  ', '000100000123X', 0, '14/12/2026', '%1', '%2', '%3', %4, %5, %6, '   1', '  12', "
                                    "'   3', 'Obra Barrio Jardín: tablero del 2° piso')")
                         .arg(QLatin1String(a[0]) + (i >= 3 ? QString::number(i) : QString()), QString::fromUtf8(a[1]),
                              QLatin1String(a[2]), QString::number(-(i + 1) * 2.5),
                              *a[3] ? QStringLiteral("'") + QLatin1String(a[3]) + QLatin1Char('\'') : QStringLiteral("NULL"),
                              *a[4] ? QStringLiteral("'") + QLatin1String(a[4]) + QLatin1Char('\'') : QStringLiteral("NULL")));
        }
    }

    // The type is written 'PE' while the rows hold 'PE  ', so this relies on a comparison that
    // ignores trailing blanks.
    static QString SeleccionParte() {
        return QStringLiteral(" {V_MV_STOCK.TC} = 'PE' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000123X' ");
    }

    TestDatabase db_;
    // Must stay above the two variables, whose initial values are paths inside this folder;
    // members are built in declaration order.
    TempFolder salida_;
    VariableEntorno spool_;
    VariableEntorno correo_;
    // Declared last so that both environment variables are already set when the engine is built,
    // and so that it is destroyed before the database whose connection it was given.
    MotorReportes motor_;
};
