#include "numeracion_db.h"
#include "platform/ui/dialogs.h"

// Entry numbers and sub-journals: which register type a voucher type is
// entered in, and the next free entry number of a month, period and type over
// the administration database's entries, its cost-centre entries and the
// company's own entry lines.

namespace {

const QString General = QString(QChar(255)) + QStringLiteral("RS");

class NumeroAsiento : public NumeracionDb {
public:
    // An entry of the administration database (table "" the entries,
    // "CCOSTO" the cost-centre entries).
    void asiento(int numero, int mes, const QString& tipo, int periodo = 2026, const QString& tabla = QString()) {
        exec(QStringLiteral("INSERT INTO @ADMIN_MV_ASIENTOS%1 ([NUMERO ASIENTO], MES_OPERATIVO, TIPO_REG, PERIODO) "
                            "VALUES (%2, %3, '%4', %5)")
                 .arg(tabla)
                 .arg(numero)
                 .arg(mes)
                 .arg(tipo)
                 .arg(periodo));
    }
};

TEST_F(NumeroAsiento, SubdiarioDelTipoDeComprobante) {
    exec(QStringLiteral("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('ST', 'Stock')"));
    exec(
        QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('PE  ', 'ST'), ('AJP ', 'ZZ'), "
                       "('O''X', 'ST')"));
    struct Caso {
        const char* tc;
        const char* subdiario;
    };
    const Caso casos[] = {
        {"PE", "ST"},     // listed, and the sub-journal exists
        {" pe ", "ST"},   // trimmed, without regard to case
        {"AJP", "    "},  // its sub-journal is missing from MA_SUBDIARIOS
        {"RM", "    "},   // not listed: the general journal
        {"O'X", "ST"},    // an apostrophe is a character of the code
    };
    for (const Caso& c : casos) EXPECT_EQ(ast::ObtieneTipoRegCont(QString::fromLatin1(c.tc)), c.subdiario) << c.tc;
}

// A failing look-up goes to the error reporter; leaving gives the empty text,
// which the entry then refuses.
TEST_F(NumeroAsiento, SubdiarioIlegibleDaTextoVacio) {
    db_->script(QStringLiteral("DROP TABLE MA_SUBDIARIOSCOMPROBANTES;"));
    dialogos_->answer(Ui::vbAbort);
    EXPECT_EQ(ast::ObtieneTipoRegCont(QStringLiteral("PE")), QString());
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].title.contains("ObtieneTipoRegCont$"))
        << dialogos_->boxes()[0].title.toStdString();
}

TEST_F(NumeroAsiento, SiguienteNumeroPorMesPeriodoYTipo) {
    struct Caso {
        const char* nombre;
        std::function<void(NumeroAsiento&)> datos;
        int mes;
        const char* tipo;
        qint32 esperado;
    };
    const Caso casos[] = {
        {"sin asientos", [](NumeroAsiento&) {}, 3, "V", 1},
        {"hasta el 41", [](NumeroAsiento& t) { t.asiento(40, 3, "V"), t.asiento(41, 3, "V"); }, 3, "V", 42},
        {"otros meses, tipos y periodos no cuentan",
         [](NumeroAsiento& t) {
             t.asiento(41, 3, "V");
             t.asiento(90, 4, "V");
             t.asiento(91, 3, "C");
             t.asiento(92, 3, "V", 2025);
         },
         3, "V", 42},
        {"el 42 ya es de centro de costo, cuyo mayor es 45",
         [](NumeroAsiento& t) {
             t.asiento(41, 3, "V");
             t.asiento(42, 3, "V", 2026, QStringLiteral("CCOSTO"));
             t.asiento(45, 3, "V", 2026, QStringLiteral("CCOSTO"));
         },
         3, "V", 46},
        {"un centro de costo que no toca al candidato no cuenta",
         [](NumeroAsiento& t) {
             t.asiento(41, 3, "V");
             t.asiento(45, 3, "V", 2026, QStringLiteral("CCOSTO"));
         },
         3, "V", 42},
        {"diario general: las dos marcas juntas",
         [](NumeroAsiento& t) {
             t.asiento(7, 3, General);
             t.asiento(9, 3, QString());
             t.asiento(50, 3, "V");
         },
         3, "", 10},
        {"cuatro blancos son el diario general", [](NumeroAsiento& t) { t.asiento(9, 3, General); }, 3, "    ", 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(QStringLiteral("DELETE FROM @ADMIN_MV_ASIENTOS"));
        exec(QStringLiteral("DELETE FROM @ADMIN_MV_ASIENTOSCCOSTO"));
        c.datos(*this);
        EXPECT_EQ(ast::ValidaTCRegistraciones(c.mes, QStringLiteral("2026"), QString::fromLatin1(c.tipo)), c.esperado);
    }
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// A register type from the database is a literal of the statement: an
// apostrophe in it neither breaks the query nor widens it.
TEST_F(NumeroAsiento, TipoConApostrofeEsUnLiteral) {
    asiento(41, 3, "V");
    asiento(7, 3, "V''");  // the fixture's own SQL text
    EXPECT_EQ(ast::ValidaTCRegistraciones(3, 2026, QStringLiteral("V'")), 8);
    EXPECT_EQ(ast::ValidaTCRegistraciones(3, 2026, QStringLiteral("x' OR '1'='1")), 1);
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// A new entry is numbered past the administration database's entries and past
// the company's own entry lines (saves not yet transferred to it).
TEST_F(NumeroAsiento, NumeroLibreMiraTambienLasLineasDeLaEmpresa) {
    const auto linea = [&](int numero, int mes, const QString& tipo) {
        exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, [Numero Asiento], Mes_Operativo, Tipo_Reg, PERIODO, TC) "
                            "VALUES ('1.1', %1, '%2', '%3', '2026', 'PE')")
                 .arg(numero)
                 .arg(mes)
                 .arg(tipo));
    };
    EXPECT_EQ(ast::NumeroAsientoLibre(12, QStringLiteral("2026"), QStringLiteral("    ")), 1);
    asiento(41, 12, General);
    EXPECT_EQ(ast::NumeroAsientoLibre(12, QStringLiteral("2026"), QStringLiteral("    ")), 42);
    linea(44, 12, QStringLiteral("    "));
    linea(80, 11, QStringLiteral("    "));
    linea(81, 12, QStringLiteral("ST"));
    EXPECT_EQ(ast::NumeroAsientoLibre(12, QStringLiteral("2026"), QStringLiteral("    ")), 45);
    EXPECT_EQ(ast::NumeroAsientoLibre(12, QStringLiteral("2026"), QStringLiteral("ST")), 82);
    asiento(60, 12, General);
    EXPECT_EQ(ast::NumeroAsientoLibre(12, QStringLiteral("2026"), QString()), 61);
}

// A number that cannot be read is an error of the caller, never entry 0.
TEST_F(NumeroAsiento, NumeroIlegibleNoEsCero) {
    // The entries' number column gone (a file without the entries' table is
    // refused when it is opened).
    db_->script(QStringLiteral("ALTER TABLE MV_ASIENTOS RENAME COLUMN [NUMERO ASIENTO] TO NUMERO_VIEJO;"),
                QStringLiteral("admin"));
    dialogos_->answer(Ui::vbAbort);
    EXPECT_THROW(ast::NumeroAsientoLibre(12, QStringLiteral("2026"), QString()), AppError);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].title.contains("ValidaTCRegistraciones"))
        << dialogos_->boxes()[0].title.toStdString();
}

}  // namespace
