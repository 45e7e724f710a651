/*
 * Shared ground for the voucher printing tests: a database, a program folder and a report engine
 * that records instead of printing. A test fills the database and the folder through the helpers,
 * prints through Pedido, and reads what was recorded in llamadas_ and tickets_. The engine, the
 * connection and the ticket printer are shared by the whole process, so SetUp installs the test's
 * versions and TearDown has to remove them.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/regional.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/report/motor_reportes.h"
#include "printing/impresion.h"
#include "printing/imprimir_comprobante.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

// Texts read as texts in the failures of these tests.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

// A ticket the voucher printing handed to the order printer.
struct Ticket {
    QString tc, id, comandera;
    bool cocina = false, barra = false;
};

// The arguments of one voucher print, with what the consumption report passes.
struct Pedido {
    // The defaults ask for voucher 0001-00000123 X of type PE. The members are handed to the print
    // by reference and some come back changed, such as Destino, FormulaSeleccion and EsContable,
    // so a second print with the same object doesn't start from these defaults.
    QString TC = QStringLiteral("PE");
    QString IdComprobante = QStringLiteral("000100000123X");
    QString IdComplemento = QStringLiteral("0");
    QString Reporte = QStringLiteral("PC");
    QStringList CamposOrden{QString(), QString()};
    QString FormulaSeleccion;
    QStringList FormulasAdicionales{QString()};
    // -1 gives no destination: the printer row decides, or else the engine keeps its own.
    qint16 Destino = -1;
    bool SinFiltroComprobante = false;
    QString Fecha;
    QString Formulario;
    bool EsContable = false;
    bool UnaCopia = false;

    void imprime() {
        ModGlobal::ImprimirComprobante(TC, IdComprobante, IdComplemento, Reporte, CamposOrden, FormulaSeleccion,
                                       FormulasAdicionales, Destino, SinFiltroComprobante, Fecha, Formulario, EsContable,
                                       UnaCopia);
    }
};

// A company database from the project's schema reached through the main
// connection, a program folder of the test's own for the report files, and
// the report engine recording its calls instead of printing.
class ImpresionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved in the order temp, tmp; TearDown restores them by those positions.
        for (const char* v : {"temp", "tmp"}) anteriores_ << qgetenv(v);
        qputenv("temp", "x");
        qputenv("tmp", QFile::encodeName(carpetaLog_.path()));
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->conectaPrincipal());
        ModGlobal::setCarpetaPrograma(programa_.path());
        gClaveEquipo = QStringLiteral("PC-CAJA|OPERADOR");
        gCadenaODBC = QStringLiteral("DSN=demo; UID=DEMO; PWD=x");
        MotorReportes& motor = gMotorReportes();
        motor.setCarpetaReportes(P());
        motor.setDestino(MotorReportes::DestinoPantalla);
        motor.setNombreImpresora(QString());
        motor.setDispositivoImpresora(QString());
        motor.setPuertoImpresora(QString());
        // The recorders capture this fixture, so they must not outlive it; TearDown replaces both
        // with empty ones.
        motor.setGrabador([this](const LlamadaMotor& l) { llamadas_.push_back(l); });
        ModGlobal::setImpresoraTickets([this](const QString& tc, const QString& id, const QString& comandera, bool cocina,
                                              bool barra) {
            tickets_.push_back({tc, id, comandera, cocina, barra});
            return true;
        });
        // PE is the default type of Pedido, so it is registered for every test; a test that needs
        // another type's system calls tipo() itself.
        tipo(QStringLiteral("PE"), QStringLiteral("STOCK"));
    }
    void TearDown() override {
        gMotorReportes().setGrabador({});
        ModGlobal::setImpresoraTickets({});
        ModGlobal::setCarpetaPrograma(QString());
        // The connection closes before the database behind it is dropped.
        gConexion().Desconecta();
        db_.reset();
        qputenv("temp", anteriores_.value(0));
        qputenv("tmp", anteriores_.value(1));
    }

    // The program's folder with its separator.
    QString P() const { return programa_.path() + QLatin1Char('/'); }
    // A report file in the program's folder (or in a folder of it).
    QString layout(const QString& nombre) {
        // P() ends with a slash, so lastIndexOf always finds one, and a name such as "sub/a.rpt"
        // gets its folder created first.
        const QString ruta = P() + nombre;
        QDir().mkpath(ruta.left(ruta.lastIndexOf(QLatin1Char('/'))));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
        // A token content is enough, as the recording engine doesn't print the layout.
        f.write("{}");
        return ruta;
    }
    void layouts(std::initializer_list<const char*> nombres) {
        for (const char* n : nombres) layout(QLatin1String(n));
    }

    void exec(const QString& sql) { db_->exec(sql); }
    void tipo(const QString& codigo, const QString& sistema) {
        exec(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('%1', 1, '%2')").arg(codigo, sistema));
    }
    // A null aux is stored as NULL, but an empty one as ''. The values are pasted into the SQL
    // text, so a quote inside them has to be doubled by the caller.
    void setting(const QString& clave, const QString& valor, const QString& aux = QString()) {
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES ('%1', '%2', %3)")
                 .arg(clave, valor, aux.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + aux + QLatin1Char('\'')));
    }
    // A printer row; an empty usuario is the row of every workstation.
    void impresora(const QString& tc, const QString& letra, const QString& impresora, const QString& copias,
                   const QString& destino, const QString& usuario = QString()) {
        // The copies go in without quotes and must be a number written as text. Filling all six
        // places in one arg() call keeps a "%1" inside a value from being replaced in turn.
        exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                            "DestinoDefault) VALUES ('%1', '%2', %3, '%4', %5, 0, '%6')")
                 .arg(tc, letra, usuario.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + usuario + QLatin1Char('\''),
                      impresora, copias, destino));
    }
    // Always writes four columns: {"pe1", "pe2"} becomes 'pe1', 'pe2', NULL, NULL. A null name in
    // the middle is also NULL, and names past the fourth are ignored.
    void reporte(const QString& nombre, const QStringList& archivos) {
        QStringList v;
        for (int i = 0; i < 4; ++i)
            v << (i < archivos.size() && !archivos.at(i).isNull() ? QLatin1Char('\'') + archivos.at(i) + QLatin1Char('\'')
                                                                  : QStringLiteral("NULL"));
        exec(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES ('%1', %2)")
                 .arg(nombre, v.join(QStringLiteral(", "))));
    }
    // This workstation as the per-workstation rows name it.
    static QString Equipo() { return DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows(); }

    // Copies of the recorded prints in call order, counted since the last time the test cleared
    // llamadas_.
    std::vector<LlamadaMotor> reportes() const {
        std::vector<LlamadaMotor> r;
        for (const LlamadaMotor& l : llamadas_)
            if (l.operacion == QLatin1String("ImprimeReporte")) r.push_back(l);
        return r;
    }
    // The value of each closing call, in order: {30} for a voucher, {10, 10} for two accounting
    // entries.
    QList<int> fines() const {
        QList<int> f;
        for (const LlamadaMotor& l : llamadas_)
            if (l.operacion == QLatin1String("FinImpresion")) f << l.valor;
        return f;
    }

    // A member, so the decimal comma is in force before SetUp runs.
    Regional::Fijacion region_{Regional::Ajustes::ComaDecimal()};
    TempFolder carpetaLog_;
    TempFolder programa_;
    QList<QByteArray> anteriores_;
    // A pointer, so that the database is created after tmp has been redirected and can be dropped
    // in TearDown while the fixture still exists.
    std::unique_ptr<TestDatabase> db_;
    std::vector<LlamadaMotor> llamadas_;
    std::vector<Ticket> tickets_;
};
