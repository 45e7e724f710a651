/*
 * Checks how ast::ConsultaComprobante moves a voucher book's last number forward. The tests plant
 * book rows with agrega, choose a book through ast::TalonarioActual and ast::TalonarioActualTC
 * where that matters, and make the call, mostly through avanza. In recordset mode the call itself
 * writes the row, so the counter is read back with ultimo. In text mode it only hands back SQL,
 * which is compared with what update and insert build, or run later to see its effect. The number
 * passed is the saved number plus one, and an advance leaves the counter at exactly that number.
 * The chosen-book globals outlive a call, so the table loops set them again for each case.
 */
#include <QDateTime>

#include "numeracion_db.h"
#include "support/rutas.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Expected advance statement, compared character by character, so spacing counts. The caller
// supplies the operator inside `talonario`, because the two forms differ: "=1" and " =7". The last
// condition keeps a late statement from moving the book back: with numero 11, a stored 10 passes
// (10 + 1 <= 11), while a stored 11 gives 12 <= 11 and no row changes. The NULL branch is needed
// because NULL + 1 <= 11 is not true in SQL, so an unused counter would otherwise stay put.
QString update(const char* letra, int numero, const char* tc, const char* talonario) {
    return QStringLiteral(
               " UPDATE V_TA_CPTE SET %1_ULTIMO_NRO = %2 WHERE CODIGO = '%3' AND TALONARIO%4 AND (%1_ULTIMO_NRO IS "
               "NULL OR CAST(%1_ULTIMO_NRO AS bigint) + 1 <= %2)")
        .arg(QLatin1String(letra))
        .arg(numero)
        .arg(QLatin1String(tc), QLatin1String(talonario));
}
// Expected reservation of the saved number, which is one below the number in the UPDATE: a call
// with 11 reserves '00000010'. The line breaks on both sides are part of the expected text, since
// the statement is appended to whatever precedes it.
QString insert(const char* tc, const char* numero, const char* letra = "X") {
    return CRLF +
           QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('%1','0001','%2','%3')")
               .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(letra)) +
           CRLF;
}

class AvanceTalonario : public EnCadaRutaDe<NumeracionDb> {
protected:
    // Finds the row by type code alone, so a test should keep one book per type in the table it
    // reads. The letter picks the counter column: "X" reads X_ULTIMO_NRO.
    QVariant ultimo(const char* tc = "PE", const char* letra = "X", const char* tabla = "V_TA_CPTE") {
        return valor(QStringLiteral("SELECT %1_ULTIMO_NRO FROM %2 WHERE CODIGO = '%3'")
                         .arg(QLatin1String(letra), QLatin1String(tabla), QLatin1String(tc)));
    }
    // `sql` is a by-value copy that goes in with the caller's text and is returned as the call
    // left it. Passing a marker such as "previo" therefore shows whether the text was kept,
    // extended, replaced or emptied. The system is fixed to STOCK, so a test needing another one
    // calls ConsultaComprobante directly.
    QString avanza(const QString& tc, const QString& numero, bool texto, QString sql = {}, bool forzar = false,
                   bool sinActualizar = false, QString letra = QStringLiteral("X"),
                   const QString& sucursal = QStringLiteral("0001")) {
        ast::ConsultaComprobante(tc, QStringLiteral("STOCK"), sucursal, numero, letra, texto, sql, forzar,
                                 sinActualizar);
        // The letter goes in and comes out through the same variable; keeping it lets a test see
        // an empty letter come back as "X".
        letraDevuelta = letra;
        return sql;
    }
    QString letraDevuelta;
};
// The tests are TEST_P, so none of their bodies would run without an instantiation for this
// fixture.
INSTANTIATE_EN_CADA_RUTA_Y_CLAVES(AvanceTalonario);

// ---- Recordset mode ---------------------------------------------------------

TEST_P(AvanceTalonario, RegistroAvanzaYAnotaLaHora) {
    agrega(unLibro("PE", 1, "X", "X", 1, "57"));
    // The stamp has minute precision and the clock may pass to the next minute during the call, so
    // the time is taken before and after and either one is accepted.
    const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm"));
    avanza(QStringLiteral("PE"), QStringLiteral(" 58"), false);
    const QString despues = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm"));
    EXPECT_EQ(ultimo().toInt(), 58);
    const QString hora = valor(QStringLiteral("SELECT FechaHora_Modificacion FROM V_TA_CPTE")).toString();
    EXPECT_TRUE(hora == antes || hora == despues) << hora.toStdString();

    // The same save again writes nothing: the book already stands at 58.
    exec(QStringLiteral("UPDATE V_TA_CPTE SET FechaHora_Modificacion = 'previa'"));
    // The code padded to four characters must find the same book as "PE"; a type with no book
    // would raise a box and fail the empty-boxes check below.
    avanza(QStringLiteral("PE  "), QStringLiteral(" 58"), false);
    EXPECT_EQ(ultimo().toInt(), 58);
    // The counter alone can't tell a skipped write from one that stores 58 again; the surviving
    // marker can.
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaHora_Modificacion FROM V_TA_CPTE")).toString(),
              QStringLiteral("previa"));
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// What a save in recordset mode leaves in the book, case by case.
TEST_P(AvanceTalonario, RegistroCasos) {
    struct Caso {
        const char* nombre;
        const char* ultimoAntes;  // SQL text
        const char* numero;
        const char* sucursal;
        int talonarioAntes;  // TalonarioActual on entry, chosen for "PE" (0: none)
        QVariant ultimoDespues;
        const char* caja;  // the box shown, "" none
    };
    // Written for number 150; the row below passes 151, so the comparison swaps that number in.
    const QString fuera = QStringLiteral(
        "\rEl Número de comprobante (150) no respeta el parametro NRO HASTA del "
        "comprobante (100) , Nro de Control: 1\r\rVerifique los datos desde la "
        "TABLA DE COMPROBANTES y vuelta a Intentarlo");
    // Each row passes the new last number. With no book chosen, the range has to find it: 100 is
    // accepted by a book ending at 100. Another branch leaves the counter at 57 without a box,
    // whether or not a book is chosen, while 151 and 0 leave it at 57 with one.
    const Caso casos[] = {
        {"no retrocede", "60", "58", "0001", 0, 60, ""},
        {"contador NULL avanza", "NULL", "58", "0001", 0, 58, ""},
        {"otra sucursal, libro elegido", "57", "58", "0002", 1, 57, ""},
        {"otra sucursal, sin libro", "57", "58", "0002", 0, 57, ""},
        {"fuera del rango", "57", "151", "0001", 1, 57, "fuera"},
        {"cero", "57", "0", "0001", 1, 57, "cero"},
        {"ultimo del rango", "57", "100", "0001", 0, 100, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(QStringLiteral("DELETE FROM V_TA_CPTE"));
        Libro l = unLibro("PE", 1, "X", "X", 1, c.ultimoAntes, 100);
        agrega(l);
        ast::TalonarioActual = c.talonarioAntes;
        // The type goes with the book number, padded to four characters; a choice left by the
        // previous case would otherwise carry over into this one.
        ast::TalonarioActualTC = c.talonarioAntes ? QStringLiteral("PE  ") : QString();
        const QString caja = QString::fromLatin1(c.caja);
        // The answer has to be ready before the call, because the box comes up inside it.
        if (!caja.isEmpty()) dialogos_->answer(Ui::vbOK);
        avanza(QStringLiteral("PE"), QString::fromLatin1(c.numero), false, {}, false, false, QStringLiteral("X"),
               QString::fromLatin1(c.sucursal));
        EXPECT_EQ(ultimo(), c.ultimoDespues);
        if (caja.isEmpty()) {
            EXPECT_TRUE(dialogos_->boxes().empty());
        } else {
            ASSERT_EQ(dialogos_->boxes().size(), 1u);
            EXPECT_EQ(dialogos_->boxes()[0].title, QStringLiteral("Aviso al operador..."));
            EXPECT_EQ(dialogos_->boxes()[0].icon, Ui::vbCritical);
            // Only the out-of-range row has its text compared; for the zero row the count, title
            // and icon are enough.
            if (caja == u"fuera") {
                EXPECT_EQ(dialogos_->boxes()[0].text, QString(fuera).replace("150", "151"));
            }
        }
        // The next case counts boxes from zero.
        dialogos_->clear();
    }
}

// "A,B" is itself a piece of the list "A,B,C,E,R,X,M", so a plain substring search would let it
// through; it must be refused. Number 58 would be a due advance from 57, so the unchanged counter
// shows that the refusal comes before any write.
TEST_P(AvanceTalonario, RegistroRechazaLetraYTipoSinLibro) {
    agrega(unLibro("PE", 1, "X", "X", 1, "57"));
    dialogos_->answer(Ui::vbOK);
    avanza(QStringLiteral("PE"), QStringLiteral("58"), false, {}, false, false, QStringLiteral("A,B"));
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(dialogos_->boxes()[0].text,
              QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"));
    EXPECT_EQ(ultimo().toInt(), 57);

    // A type without any book.
    dialogos_->clear();
    dialogos_->answer(Ui::vbOK);
    avanza(QStringLiteral("ZZ"), QStringLiteral("58"), false);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(dialogos_->boxes()[0].text,
              QStringLiteral("Error en grabación del Comprobante, no se ha encontrado el comprobante configurado"));
    EXPECT_EQ(dialogos_->boxes()[0].title, QStringLiteral("ATENCION"));
    EXPECT_EQ(dialogos_->boxes()[0].style, Ui::vbCritical | Ui::vbOKOnly);
}

// A book chosen for another type is never written.
TEST_P(AvanceTalonario, NoEscribeElLibroDeOtroTipo) {
    agrega(unLibro("PE", 1, "X", "X", 1, "57", 100));
    agrega(unLibro("OT", 1, "X", "X", 1, "7"));
    QString sucursal, numero, letra = QStringLiteral("X");
    bool modifica = false;
    // Asking for a number of "OT" is what leaves that type's book as the chosen one, the state
    // this test needs; the assertion below confirms it.
    ast::Obtener_Nro_Comprobante(QStringLiteral("OT"), sucursal, numero, letra, modifica, false, {}, {}, false);
    ASSERT_EQ(ast::TalonarioActualTC, QStringLiteral("OT  "));
    // 500 lies in no range of "PE": nothing names a book of "PE".
    EXPECT_EQ(avanza(QStringLiteral("PE"), QStringLiteral("500"), true, QStringLiteral("previo")),
              QStringLiteral("previo"));
    // The same refusal in recordset mode, where a mistaken write would show in one of the two
    // counters.
    avanza(QStringLiteral("PE"), QStringLiteral("500"), false);
    EXPECT_EQ(ultimo().toInt(), 57);
    EXPECT_EQ(ultimo("OT").toInt(), 7);
}

// ---- Text mode ----------------------------------------------------------------

TEST_P(AvanceTalonario, TextoCasos) {
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* sistema;
        const char* ultimoAntes;
        bool forzar, sinActualizar;
        const char* letra;  // the caller's letter
        QString sql;        // what comes back (the caller passes "previo")
    };
    // Each call passes 11, so an UPDATE carries 11 and a reservation carries 10. An UPDATE
    // replaces the incoming "previo", while a reservation is appended to what is there, so
    // "previo" survives only where no UPDATE is built. With the book at 20 the advance is not due
    // (21 <= 11 fails), yet the accounting type still reserves its number.
    const Caso casos[] = {
        {"STOCK", "PE", "STOCK", "10", false, false, "X", update("X", 11, "PE  ", "=1")},
        {"letra vacia", "PE", "STOCK", "10", false, false, "", update("X", 11, "PE  ", "=1")},
        {"CONTABLE reserva el guardado", "AS", "CONTABLE", "10", false, false, "X",
         update("X", 11, "AS  ", "=1") + insert("AS  ", "00000010")},
        {"Contable sin actualizar", "AS", "Contable", "10", false, true, "X",
         QStringLiteral("previo") + insert("AS  ", "00000010")},
        {"forzar control", "PE", "STOCK", "10", true, false, "X",
         update("X", 11, "PE  ", "=1") + insert("PE  ", "00000010")},
        {"orden de compra", "OC", "COMPRAS", "10", false, false, "X",
         update("X", 11, "OC  ", "=1") + insert("OC  ", "00000010")},
        {"no debido", "PE", "STOCK", "20", false, false, "X", QStringLiteral("previo")},
        {"no debido, contable", "AS", "CONTABLE", "20", false, false, "X",
         QStringLiteral("previo") + insert("AS  ", "00000010")},
        {"fuera del rango no devuelve nada", "PE", "STOCK", "10", false, false, "X", QStringLiteral("previo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(QStringLiteral("DELETE FROM V_TA_CPTE"));
        // The log is checked per case below, so an entry left by an earlier case must not be
        // there.
        QFile::remove(carpetaLog_.file(QStringLiteral("QVERR.LOG")));
        // The case name is also data: one starting with "fuera" gets a book ending at 9, so the
        // saved number 10 lies outside it, and the log check below expects an entry for that
        // prefix alone. Renaming a case can change what it tests.
        Libro l =
            unLibro(c.tc, 1, "X", "X", 1, c.ultimoAntes, QString::fromLatin1(c.nombre).startsWith("fuera") ? 9 : 100);
        // The book's system varies by row while avanza passes STOCK throughout.
        l.sistema = QString::fromLatin1(c.sistema);
        agrega(l);
        // As the proposal of the voucher left it.
        ast::TalonarioActual = 1;
        ast::TalonarioActualTC = QString::fromLatin1(c.tc).leftJustified(4);
        EXPECT_EQ(avanza(QString::fromLatin1(c.tc), QStringLiteral(" 11"), true, QStringLiteral("previo"), c.forzar,
                         c.sinActualizar, QString::fromLatin1(c.letra)),
                  c.sql);
        EXPECT_EQ(letraDevuelta, QStringLiteral("X"));
        EXPECT_EQ(ultimo(c.tc).toString(), QString::fromLatin1(c.ultimoAntes));  // text mode writes nothing
        EXPECT_EQ(log().contains(QStringLiteral("ConsultaComprobante")),
                  QString::fromLatin1(c.nombre).startsWith("fuera"));
    }
    // Unlike recordset mode, an out-of-range number in text mode goes to the log and raises no
    // box.
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// The statements run late: an advance stored meanwhile is not undone.
TEST_P(AvanceTalonario, TextoEjecutadoTardeNoRetrocede) {
    agrega(unLibro("PE", 1, "X", "X", 1, "10"));
    // Built while the book stands at 10, so it would set 11; it is held back until the next call
    // has stored 21.
    const QString sql = avanza(QStringLiteral("PE"), QStringLiteral("11"), true);
    avanza(QStringLiteral("PE"), QStringLiteral("21"), false);
    ASSERT_EQ(ultimo().toInt(), 21);
    // The guard in the statement is tested against the row as it is now: 21 + 1 <= 11 fails and no
    // row changes.
    exec(sql);
    EXPECT_EQ(ultimo().toInt(), 21);
    // Run in order, it advances.
    const QString siguiente = avanza(QStringLiteral("PE"), QStringLiteral("22"), true);
    // Here the book still stands at 21, so 21 + 1 <= 22 holds and the statement takes effect.
    exec(siguiente);
    EXPECT_EQ(ultimo().toInt(), 22);
}

// Books missing from V_TA_CPTE: the TA_Comprobantes row, or an external type.
TEST_P(AvanceTalonario, LibroDeTAComprobantesYExternos) {
    agrega(unLibro("PE", 7, "X", "X", 1, "57"), QStringLiteral("TA_Comprobantes"));
    ast::TalonarioActual = 7;
    ast::TalonarioActualTC = QStringLiteral("PE  ");
    EXPECT_EQ(avanza(QStringLiteral("PE"), QStringLiteral("58"), true), update("X", 58, "PE  ", " =7"));
    avanza(QStringLiteral("PE"), QStringLiteral("58"), false);
    EXPECT_EQ(ultimo("PE", "X", "TA_Comprobantes").toInt(), 58);
    // Fourteen characters is the length of a "dd/MM/yy HH:mm" stamp, so this shows that one was
    // written without depending on the clock.
    EXPECT_EQ(valor(QStringLiteral("SELECT FechaHora_Modificacion FROM TA_Comprobantes")).toString().size(), 14);
    // Nor does that book move back.
    avanza(QStringLiteral("PE"), QStringLiteral("40"), false);
    EXPECT_EQ(ultimo("PE", "X", "TA_Comprobantes").toInt(), 58);

    // Another system's book is not the one: no book anywhere.
    dialogos_->answer(Ui::vbOK);
    // Called directly because avanza would pass STOCK, the system under which the book was found
    // above.
    QString letra = QStringLiteral("X"), sql;
    ast::ConsultaComprobante(QStringLiteral("PE"), QStringLiteral("VENTAS"), QStringLiteral("0001"),
                             QStringLiteral("59"), letra, false, sql, false, false);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(dialogos_->boxes()[0].title, QStringLiteral("ATENCION"));

    // An external type whose book in force is not among its rows: no statement.
    agrega(unLibro("RM", 1, "X", "X", 1, "5", 100, {"EXTERNO = 'SI'"}));
    ast::TalonarioActual = 9;
    ast::TalonarioActualTC = QStringLiteral("RM  ");
    // The incoming text is emptied here, not kept as in the out-of-range case of an ordinary type.
    EXPECT_EQ(avanza(QStringLiteral("RM"), QStringLiteral("500"), true, QStringLiteral("previo")), QString());
    // Its own book advances past its range, as external numbers do.
    ast::TalonarioActual = 1;
    // The book's range ends at 100, and 500 is still stored.
    avanza(QStringLiteral("RM"), QStringLiteral("500"), false);
    EXPECT_EQ(ultimo("RM").toInt(), 500);
}

}  // namespace

namespace {

// What the advance tells a caller that saves inside its own transaction, and
// the book's last number, which leaves the book used up rather than refused.
TEST_P(AvanceTalonario, ResultadoParaQuienGrabaEnSuTransaccion) {
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* numero;  // the saved number plus one
        const char* letra;
        ast::ResultadoAvance resultado;
        int ultimoDespues;
        const char* caja;  // the start of the box shown, "" none
    };
    // The range is checked against the saved number, not the one passed: 101 means 100 was saved,
    // the book's last, so it is accepted and the counter ends one past the range. 151 means 150
    // and is rejected. An advance already made counts as Hecho, so saving again is no error for
    // the caller.
    const Caso casos[] = {
        {"avanza", "PE", "58", "X", ast::ResultadoAvance::Hecho, 58, ""},
        {"ya avanzado", "PE", "40", "X", ast::ResultadoAvance::Hecho, 57, ""},
        {"ultimo numero del libro", "PE", "101", "X", ast::ResultadoAvance::Hecho, 101, ""},
        {"fuera del rango", "PE", "151", "X", ast::ResultadoAvance::Rechazado, 57, "\rEl Número de comprobante (151)"},
        {"letra", "PE", "58", "Z", ast::ResultadoAvance::Rechazado, 57, " La letra Informada no es Valida"},
        {"sin libro", "ZZ", "58", "X", ast::ResultadoAvance::SinTalonario, 57, "Error en grabación del Comprobante"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        exec(QStringLiteral("DELETE FROM V_TA_CPTE"));
        agrega(unLibro("PE", 1, "X", "X", 1, "57", 100));
        ast::TalonarioActual = 1;
        ast::TalonarioActualTC = QStringLiteral("PE  ");
        dialogos_->clear();
        if (*c.caja) dialogos_->answer(Ui::vbOK);
        QString letra = QString::fromLatin1(c.letra), sql;
        EXPECT_EQ(ast::ConsultaComprobante(QString::fromLatin1(c.tc), QStringLiteral("STOCK"), QStringLiteral("0001"),
                                           QString::fromLatin1(c.numero), letra, false, sql, false, false),
                  c.resultado);
        // Reads the "PE" book even in the "ZZ" row, which shows that a type without a book leaves
        // the chosen book of another type at 57.
        EXPECT_EQ(ultimo().toInt(), c.ultimoDespues);
        if (*c.caja) {
            ASSERT_EQ(dialogos_->boxes().size(), 1u);
            // Compared by its start only. The expected text is read as UTF-8 because it holds
            // accented letters, which fromLatin1 would turn into other characters.
            EXPECT_TRUE(dialogos_->boxes()[0].text.startsWith(QString::fromUtf8(c.caja)))
                << dialogos_->boxes()[0].text.toStdString();
        } else {
            EXPECT_TRUE(dialogos_->boxes().empty()) << dialogos_->texts().join(u'\n').toStdString();
        }
    }
}

}  // namespace
