/*
 * Pins down how ModGlobal::BuscaArticulo turns typed or scanned text into an article: which kinds
 * of code it tries and in what order, and how it reads quantity, lot and scale-label data out of
 * the text. SetUp fills a fresh database and opens the shared connection; a test describes a call
 * in a Llamada, busca runs it and returns what the function left in its reference parameters as a
 * Resultado. Settings and the current program are globals that tests change freely, so TearDown
 * resets them. Message boxes are answered from a script that has to be queued before the call.
 */
#include "common/busca_articulo.h"

#include <gtest/gtest.h>

#include "common/globals_configuracion.h"
#include "common/globals_inicio.h"
#include "common/programas_suite.h"
#include "common/utilidades.h"
#include "entorno.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

// Builds a key as the tables hold it: "4711" becomes 21 spaces and the four digits. Expected codes
// need the same padding, because a found article comes back under its stored key.
QString c25(const QString& codigo) { return Utilidades::FormateaCodigo(codigo, 25); }

// The outcome of one call.
struct Resultado {
    bool encontrado = false;
    QString codigo;
    QString unidadBase;
    QString descripcion;
    bool buscarCodigoBarra = false;
    double cantidad = 0;
    Moneda importe;
    QString lote;
    int aviso = 0;
    Db::RecordsetPtr rs;
    // The unit of the last column when a bar code added one (named IDUNIDAD).
    QString unidadDelCodigo() const {
        // Tells three results apart: "-" when there is no row, an empty string when the row has no
        // added unit, otherwise the unit. The column is read by position because the statement of
        // a secondary bar code yields two columns named IDUNIDAD, and a lookup by name could not
        // say which one it reads.
        if (!rs || rs->Eof()) return "-";
        const int ultima = rs->FieldCount() - 1;
        if (rs->FieldName(ultima).compare("IDUNIDAD", Qt::CaseInsensitive) != 0) return "";
        return rs->Fields(ultima).toString();
    }
};

struct Llamada {
    // Lets a test write a call as a braced list in the order code, bar code first, supplier
    // account, price list, voucher type. The remaining fields are set by name afterwards.
    Llamada(QString c, bool b = false, QString cu = {}, QString li = {}, QString t = {})
        : codigo(std::move(c)),
          buscarCodigoBarra(b),
          cuenta(std::move(cu)),
          lista(std::move(li)),
          tipoComprobante(std::move(t)) {}
    QString codigo;
    bool buscarCodigoBarra = false;
    QString cuenta;
    QString lista;
    QString tipoComprobante;
    int aviso = 0;
    double cantidad = 0;
    bool soloLectura = true;
};

// Articles keyed as the programs store them (whole-number codes right-aligned).
class BuscaArticuloTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error log is written to the temporary folder, so both variables point to a folder of
        // the test's own before anything can fail.
        entorno.fija("temp", carpeta.path().toUtf8());
        entorno.fija("tmp", carpeta.path().toUtf8());
        // Each row appended to this prefix must give 17 values in exactly this order; NULL marks a
        // code or unit the article lacks.
        const QString a =
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, idTipo, codigobarra, "
            "CODIGOBARRADUN, UD_TTE, CODIGOBARRA1, UMCB1, CODIGOBARRA2, UMCB2, CODIGOBARRA3, UMCB3, "
            "CODIGOBARRA4, UMCB4, CodigoArtProveedor, CuentaProveedor) VALUES ";
        // Article 4711 carries one code of each kind. The units of bar codes 2 and 4 are NULL on
        // purpose, so those two have to fall back on the base unit "UN", while the DUN code and
        // bar code 1 give "CJ" and bar code 3 gives "PQ".
        db.exec(a + "('" + c25("4711") + "', 'Filtro de aceite', 'UN', '   1', '" + c25("7790001000012") + "', '" +
                c25("17790001000019") + "', 'CJ', '" + c25("7790001000029") + "', 'CJ', '" + c25("7790001000036") +
                "', NULL, '" + c25("7790001000043") + "', 'PQ', '" + c25("7790001000050") +
                "', NULL, 'AB-56', '2000001')");
        db.exec(a + "('" + c25("12345") + "', 'Grasa a granel', 'KG', '   1', '" + c25("7790002000011") +
                "', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // The NULL idTipo matters in the business-unit test, and the base unit "UN" in the
        // kilogram rule of the scale labels.
        db.exec(a + "('" + c25("54321") +
                "', 'Tornillo suelto', 'UN', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // The supplier code "12.345" is stored as typed, without padding, and idTipo "   2" puts
        // the article outside the business unit "   1" that the tests select.
        db.exec(a +
                "('LAMP-LED', 'Lámpara LED', 'UN', '   2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, '12.345', '2000002')");
        // Its code is another article's main bar code.
        db.exec(a + "('" + c25("7790001000012") +
                "', 'Código largo', 'UN', '   1', NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // This bar code also has the shape of a scale label, which lets ScaleLabels show whether
        // the bar code or the label is tried first.
        db.exec(a + "('BALANZA-BC', 'Código de balanza', 'UN', '   1', '" + c25("2099999006507") +
                "', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        // FANTASMA has a price but no row in the article master, so a search can succeed in the
        // list and still fail in the end. The last row repeats DS-4711 under list 2 with type V,
        // which must not count as a purchase list.
        db.exec(
            "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, IDARTICULOPROVEEDOR, idunidad, TIPOLISTA) VALUES "
            "('   1', '" +
            c25("4711") +
            "', 'DS-4711', 'UN', 'C'), "
            "('   1', 'FANTASMA', 'DS-999', 'CJ', 'C'), "
            "('   2', '" +
            c25("4711") + "', 'DS-4711', 'UN', 'V')");
        gConexion().setServidor("local");
        gConexion().setBaseDatos(db.empresa());
        gConexion().setUsuario("DEMO");
        gConexion().Conecta(false);
        ASSERT_TRUE(gConexion().EstaConectada());
        gUnidadKG = "KG";
    }
    // These globals outlive the fixture; a template or program name left behind would change how
    // the next test's codes are read.
    void TearDown() override {
        gConexion().Desconecta();
        ModGlobal::setProgramaEnCurso("");
        gLoteAutomaticoIng = gLoteAutomaticoIngOP = gRazonSocialPorUneg = false;
        gPlantillaBalanza.clear();
        gDecimalesBalanza.clear();
        gUnidadKG.clear();
        gUnidadNegocio = "   1";
    }

    // The function rewrites its arguments in place, so the inputs are copied into the result
    // first. The Llamada stays unchanged and can be used for several calls, while the lot, amount
    // and recordset start empty each time.
    Resultado busca(const Llamada& l) {
        Resultado r;
        r.codigo = l.codigo;
        r.buscarCodigoBarra = l.buscarCodigoBarra;
        r.cantidad = l.cantidad;
        r.aviso = l.aviso;
        r.encontrado =
            ModGlobal::BuscaArticulo(r.codigo, r.rs, l.soloLectura, r.buscarCodigoBarra, r.descripcion, l.cuenta,
                                     r.unidadBase, l.lista, r.cantidad, r.importe, r.lote, l.tipoComprobante, r.aviso);
        return r;
    }

    // Members are destroyed in reverse order: the dialog script goes first and the database last.
    TestDatabase db;
    TempFolder carpeta;
    EntornoDePrueba entorno;
    ScriptedDialogsScope dialogs;
};

TEST_F(BuscaArticuloTest, EveryKindOfCode) {
    struct Caso {
        Llamada llamada;
        bool encontrado;
        // After a miss this is normally the text as typed. DS-999 differs: its price-list row has
        // already replaced the code with FANTASMA and the unit with "CJ" when the master search
        // comes up empty.
        QString codigo;
        QString unidadBase;
        QString unidadDelCodigo;  // "" no bar-code unit column, "-" no row
    } casos[] = {
        {{"4711"}, true, c25("4711"), "UN", ""},
        // The main bar code: after the article code, or first when asked.
        {{"7790002000011"}, true, c25("12345"), "KG", ""},
        {{"7790001000012"}, true, c25("7790001000012"), "UN", ""},
        {{"7790001000012", true}, true, c25("4711"), "UN", ""},
        // DUN and bar codes 1 to 4 expose their own unit, or the base unit.
        {{"17790001000019"}, true, c25("4711"), "UN", "CJ"},
        {{"7790001000029"}, true, c25("4711"), "UN", "CJ"},
        {{"7790001000036"}, true, c25("4711"), "UN", "UN"},
        {{"7790001000043"}, true, c25("4711"), "UN", "PQ"},
        {{"7790001000050"}, true, c25("4711"), "UN", "UN"},
        {{"7790001000043", true}, true, c25("4711"), "UN", "PQ"},
        // Supplier codes: in the master for that supplier only.
        {{"AB-56", false, "2000001"}, true, c25("4711"), "UN", ""},
        {{"AB-56", false, " 2000001 "}, true, c25("4711"), "UN", ""},
        {{"AB-56", false, "2000002"}, false, "AB-56", "", "-"},
        {{"AB-56"}, false, "AB-56", "", "-"},
        {{"12.345", false, "2000002"}, true, "LAMP-LED", "UN", ""},
        // Not found fitted to 25 characters, found as typed (only trimmed).
        {{" 12.345", false, "2000002"}, true, "LAMP-LED", "UN", ""},
        {{" 12.345", false, "2000001"}, false, " 12.345", "", "-"},
        // Through the supplier's purchase list.
        {{"DS-4711", false, "2000001", "1"}, true, c25("4711"), "UN", ""},
        {{"DS-4711", false, "2000001", "2"}, false, "DS-4711", "", "-"},
        {{"DS-999", false, "2000001", "1"}, false, "FANTASMA", "CJ", "-"},
        {{"DS-4711", false, "", "1"}, false, "DS-4711", "", "-"},
        // Not found, and codes that would break a statement.
        {{"ZZZ-1"}, false, "ZZZ-1", "", "-"},
        {{"O'BRIEN"}, false, "O'BRIEN", "", "-"},
        {{"' OR 1=1 --", false, "x' OR '1'='1", "1' OR '1'='1"}, false, "' OR 1=1 --", "", "-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString(c.llamada.codigo + "|" + c.llamada.cuenta + "|" + c.llamada.lista).toStdString());
        const Resultado r = busca(c.llamada);
        EXPECT_EQ(r.encontrado, c.encontrado);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.unidadBase, c.unidadBase);
        // A search that finds nothing still hands back a recordset, standing at its end, unlike a
        // blank code, which leaves it null.
        ASSERT_TRUE(r.rs);
        EXPECT_EQ(r.unidadDelCodigo(), c.unidadDelCodigo);
        if (c.encontrado) {
            EXPECT_EQ(r.rs->Fields("IDARTICULO").toString(), c.codigo);
            EXPECT_FALSE(r.descripcion.isEmpty());
            EXPECT_EQ(r.rs->Fields("UDBASE").toString(), c.unidadBase);
        } else {
            EXPECT_EQ(r.descripcion, "");
        }
    }
    // Covers the codes with quotes too: a broken statement would have brought up the error box,
    // whereas these must simply not be found.
    EXPECT_TRUE(dialogs->boxes().empty());
}

// One code that every kind of code holds, each in another article: the
// article found tells which query found it, and taking that article away
// shows the next query of the chain.
TEST_F(BuscaArticuloTest, QueriesRunInTheirOrder) {
    const QString codigo = "ORD-77";
    const char* columnas[] = {"IDARTICULO",   "codigobarra",  "CODIGOBARRADUN", "CODIGOBARRA1",
                              "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4",   "CodigoArtProveedor"};
    // Makes one article per column, named after it, for example POR-CODIGOBARRA1, with ORD-77 in
    // that column. They share the supplier account, so the supplier query can match as well.
    for (const char* columna : columnas) {
        const QString id = QString("POR-") + columna;
        db.exec(QString("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, CuentaProveedor) "
                        "VALUES ('%1', 'Orden', 'UN', '2000009')")
                    .arg(id));
        if (QString(columna) != "IDARTICULO")
            db.exec(QString("UPDATE V_MA_ARTICULOS SET %1 = '%2' WHERE IDARTICULO = '%3'").arg(columna, codigo, id));
    }
    // The key column is filled last, since the loop finds its rows by that key. From here the
    // article named ORD-77 stands for a match by article code.
    db.exec("UPDATE V_MA_ARTICULOS SET IDARTICULO = 'ORD-77' WHERE IDARTICULO = 'POR-IDARTICULO'");
    auto sinArticulo = [&](const QString& id) {
        db.exec("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + id + "'");
    };
    // The account is passed on each call; without it the supplier query at the end of the chain
    // could not find anything.
    auto encontrado = [&](bool barraPrimero) {
        const Resultado r = busca({codigo, barraPrimero, "2000009"});
        return r.encontrado ? r.codigo : QString("-");
    };

    // The main bar code first: then DUN, bar codes 1 to 4, the article code.
    EXPECT_EQ(encontrado(true), "POR-codigobarra");
    // Otherwise the article code first, then the main bar code.
    EXPECT_EQ(encontrado(false), "ORD-77");
    sinArticulo("ORD-77");
    EXPECT_EQ(encontrado(false), "POR-codigobarra");
    sinArticulo("POR-codigobarra");
    // ORD-77 was deleted above to uncover the main bar code. It is put back so that the loop
    // proves the secondary codes win over the article code when bar codes go first.
    db.exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('ORD-77', 'Orden', 'UN')");
    for (const char* siguiente :
         {"POR-CODIGOBARRADUN", "POR-CODIGOBARRA1", "POR-CODIGOBARRA2", "POR-CODIGOBARRA3", "POR-CODIGOBARRA4"}) {
        // Each article has to be found before it is deleted, so a swapped pair of queries fails at
        // the exact step where the order differs.
        EXPECT_EQ(encontrado(true), siguiente);
        sinArticulo(siguiente);
    }
    EXPECT_EQ(encontrado(true), "ORD-77");
    sinArticulo("ORD-77");
    // The supplier's code comes last.
    EXPECT_EQ(encontrado(true), "POR-CodigoArtProveedor");
    // Both orders end in the same query once the other articles are gone.
    EXPECT_EQ(encontrado(false), "POR-CodigoArtProveedor");
    sinArticulo("POR-CodigoArtProveedor");
    EXPECT_EQ(encontrado(false), "-");
}

TEST_F(BuscaArticuloTest, BlankCodeSearchesNothing) {
    Resultado r;
    r.codigo = "   ";
    // A marker value: the call must return before it touches the unit, the bar-code flag or the
    // recordset.
    r.unidadBase = "XX";
    bool buscar = true;
    int aviso = 0;
    EXPECT_FALSE(ModGlobal::BuscaArticulo(r.codigo, r.rs, true, buscar, r.descripcion, "", r.unidadBase, "", r.cantidad,
                                          r.importe, r.lote, "", aviso));
    EXPECT_EQ(r.unidadBase, "XX");
    EXPECT_TRUE(buscar);
    EXPECT_FALSE(r.rs);
}

TEST_F(BuscaArticuloTest, UpdatableWhenNotReadOnly) {
    // The article code, and a bar code whose statement adds a second IDUNIDAD.
    for (const char* codigo : {"4711", "7790001000043"}) {
        SCOPED_TRACE(codigo);
        Llamada l{codigo};
        // Asks for a recordset that can be edited. The second code is the harder one, as its
        // statement returns two columns with the same name and must still open without an error
        // box.
        l.soloLectura = false;
        const Resultado r = busca(l);
        EXPECT_TRUE(r.encontrado);
        EXPECT_EQ(r.codigo, c25("4711"));
        EXPECT_EQ(r.descripcion, "Filtro de aceite");
    }
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST_F(BuscaArticuloTest, QuantityPrefix) {
    struct Caso {
        QString codigo;
        // The flag is also an output: it stays true when the article is found and comes back false
        // after a miss, as "3*4" and "12" show.
        bool buscarAntes;
        double cantidad;
        QString codigoFinal;
        bool encontrado;
        bool buscarDespues;
    } casos[] = {
        {"3*4711", true, 3, c25("4711"), true, true}, {"12*4711", false, 12, c25("4711"), true, false},
        {"0*4711", false, 0, "0*4711", false, false}, {"3*4", true, 3, "4", false, false},
        {"12", true, 7, "12", false, false},          {"*4711", false, 0, "*4711", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        Llamada l{c.codigo, c.buscarAntes};
        // Starting from 7 separates a quantity that was written from one left alone. "3*4711"
        // gives 3 and searches 4711; "12" has no prefix and keeps 7; "0*4711" and "*4711" set 0
        // but leave the text whole, so nothing is found.
        l.cantidad = 7;
        const Resultado r = busca(l);
        EXPECT_EQ(r.cantidad, c.cantidad);
        EXPECT_EQ(r.codigo, c.codigoFinal);
        EXPECT_EQ(r.encontrado, c.encontrado);
        EXPECT_EQ(r.buscarCodigoBarra, c.buscarDespues);
    }

    // The article-master program searches the code as written.
    ModGlobal::setProgramaEnCurso(ModGlobal::ProgramasMaestroArticulos().first().toUpper());
    // The program name was set in capitals, so it must be recognised whatever its case. Here the
    // asterisk is part of the code and the incoming 7 survives.
    Llamada l{"3*4711"};
    l.cantidad = 7;
    const Resultado r = busca(l);
    EXPECT_FALSE(r.encontrado);
    EXPECT_EQ(r.codigo, "3*4711");
    EXPECT_EQ(r.cantidad, 7);
}

TEST_F(BuscaArticuloTest, LotPrefix) {
    // Off: searched unchanged.
    Resultado r = busca({"15A4711"});
    EXPECT_FALSE(r.encontrado);
    EXPECT_EQ(r.codigo, "15A4711");
    EXPECT_EQ(r.lote, "");

    // Either setting alone has to switch the lot prefix on, so both are cleared before one is set
    // through the pointer.
    for (bool* ajuste : {&gLoteAutomaticoIng, &gLoteAutomaticoIngOP}) {
        gLoteAutomaticoIng = gLoteAutomaticoIngOP = false;
        *ajuste = true;
        struct Caso {
            // Digits before an "A" of either case are the lot and digits after it the code:
            // "15A4711" gives lot 15 and article 4711. "A4711" gives an empty lot. Other
            // characters on either side, as in "X15A47" or "15A47B", leave code and lot untouched.
            // In "2*15A4711" the quantity is taken off first.
            QString codigo;
            QString lote;
            QString codigoFinal;
            bool encontrado;
            double cantidad;
        } casos[] = {
            {"15A4711", "15", c25("4711"), true, 0}, {"15a4711", "15", c25("4711"), true, 0},
            {"A4711", "", c25("4711"), true, 0},     {"X15A47", "sin", "X15A47", false, 0},
            {"15A47B", "sin", "15A47B", false, 0},   {"2*15A4711", "15", c25("4711"), true, 2},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo.toStdString());
            Resultado x;
            // "sin" shows whether the lot was written at all. The function is called directly
            // because busca would start with an empty lot.
            x.lote = "sin";
            x.codigo = c.codigo;
            x.encontrado = ModGlobal::BuscaArticulo(x.codigo, x.rs, true, x.buscarCodigoBarra, x.descripcion, "",
                                                    x.unidadBase, "", x.cantidad, x.importe, x.lote, "", x.aviso);
            EXPECT_EQ(x.lote, c.lote);
            EXPECT_EQ(x.codigo, c.codigoFinal);
            EXPECT_EQ(x.encontrado, c.encontrado);
            EXPECT_EQ(x.cantidad, c.cantidad);
        }
    }
}

TEST_F(BuscaArticuloTest, ScaleLabels) {
    // No template: a label only loses the "-" of a negative label.
    struct Caso {
        QString codigo;
        QString codigoFinal;
    } sinPlantilla[] = {
        {"2012345006507", "2012345006507"}, {"-2012345006507", "2012345006507"},  {"-012345006507", "012345006507"},
        {"012345006507", "012345006507"},   {"20123450065071", "20123450065071"},
    };
    for (const Caso& c : sinPlantilla) {
        SCOPED_TRACE(c.codigo.toStdString());
        const Resultado r = busca({c.codigo});
        EXPECT_EQ(r.codigo, c.codigoFinal);
        EXPECT_EQ(r.cantidad, 0);
        EXPECT_EQ(r.importe, Moneda());
    }
    // A template reads the article code and the weight.
    gPlantillaBalanza = "0CCCCCPPPPP";
    // The template is laid over the label from its second digit: in 2012345006507 the 0 matches,
    // CCCCC reads 12345, PPPPP reads 00650 and the final 7 is not used. The weight has three
    // decimals, so 00650 becomes 0.65.
    Resultado r = busca({"2012345006507"});
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.codigo, c25("12345"));
    EXPECT_DOUBLE_EQ(r.cantidad, 0.65);
    // The leading minus is removed before the label is read and then applied to the quantity.
    r = busca({"-2012345006507"});
    EXPECT_TRUE(r.encontrado);
    EXPECT_DOUBLE_EQ(r.cantidad, -0.65);

    // 2099999006507 is a main bar code: with the bar code first it is found
    // before the label step reads it; otherwise the label is read first.
    r = busca({"2099999006507", true});
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.codigo, "BALANZA-BC");
    EXPECT_EQ(r.cantidad, 0);
    // Read as a label, the text yields article 99999, which does not exist; the code that was read
    // out stays in the result, not the scanned text.
    r = busca({"2099999006507"});
    EXPECT_FALSE(r.encontrado);
    EXPECT_EQ(r.codigo, "99999");
    // A code the label step read is searched as a main bar code again.
    gPlantillaBalanza = "0CCCCCPPPPP";
    db.exec(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, codigobarra) VALUES ('BARRA-12345', "
        "'Por barra', 'UN', '" +
        c25("12345") + "')");
    // The whole label matches no bar code, so it is read and gives 12345. That value is tried as a
    // main bar code before it is tried as an article code, which is why BARRA-12345 wins over
    // article 12345.
    r = busca({"2012345006507", true});
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.codigo, "BARRA-12345");
    db.exec("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'BARRA-12345'");

    // Kilogram rule: an article not kept in kilograms counts one per label.
    gPlantillaBalanza = "0CCCCCQQQQQ";
    // QQQQQ reads 00003 as a plain 3, without decimals. It stands because the base unit of 12345
    // equals gUnidadKG.
    r = busca({"2012345000037"});
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.unidadBase, "KG");
    EXPECT_EQ(r.cantidad, 3);
    // The label again says 3, but 54321 is kept in "UN", so the quantity becomes 1. The next label
    // shows the same 1 when the article is not found.
    r = busca({"2054321000037"});
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.unidadBase, "UN");
    EXPECT_EQ(r.cantidad, 1);
    r = busca({"2099999000037"});
    EXPECT_FALSE(r.encontrado);
    EXPECT_EQ(r.cantidad, 1);

    // An amount label.
    gPlantillaBalanza = "0CCCCCTTTTT";
    gDecimalesBalanza = "2";
    // TTTTT reads 01250, and two decimals make it 12.50. The quantity is 1 even though this
    // article is kept in kilograms.
    r = busca({"2012345012508"});
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.importe, Moneda::DesdeDouble(12.5));
    EXPECT_EQ(r.cantidad, 1);
}

TEST_F(BuscaArticuloTest, BusinessUnitInSalesPrograms) {
    const QString mensaje = "Este articulo pertenece a una unidad de negocio distinta a la seleccionada";
    gRazonSocialPorUneg = true;
    gUnidadNegocio = "   1";

    // This program: never checked.
    Llamada l{"LAMP-LED"};
    l.tipoComprobante = "FC";
    EXPECT_TRUE(busca(l).encontrado);

    // The check starts to apply once a billing program is the current one: the article's idTipo "
    // 2" differs from gUnidadNegocio, so the next call shows the box and reports not found.
    ModGlobal::setProgramaEnCurso(ModGlobal::ProgramasFacturacion().first());
    dialogs->answer(Ui::vbOK);
    Resultado r = busca(l);
    EXPECT_FALSE(r.encontrado);
    EXPECT_EQ(r.codigo, "LAMP-LED");  // as the finding query left it
    EXPECT_EQ(r.descripcion, "Lámpara LED");
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].text, mensaje);
    EXPECT_EQ(dialogs->boxes()[0].style, Ui::vbOKOnly);

    // These voucher types skip the check, and the lower-case "ncfp" shows that case does not
    // matter.
    for (const char* exento : {"FP", "ncfp", "NP"}) {
        l.tipoComprobante = exento;
        EXPECT_TRUE(busca(l).encontrado) << exento;
    }
    l.tipoComprobante = "FC";
    // The notice value decides what a mismatch does: 0 shows the box and refuses, 1 lets the
    // article through and comes back as 2, and 5 passes unchanged. No answer is queued for the
    // last two because no box may appear.
    l.aviso = 1;
    r = busca(l);
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.aviso, 2);
    l.aviso = 5;
    r = busca(l);
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.aviso, 5);

    // The same unit, a Null unit, and the setting off pass.
    l.aviso = 0;
    EXPECT_TRUE(busca({"4711", false, "", "", "FC"}).encontrado);
    // Article 54321 has no idTipo, and a missing unit is not a mismatch.
    EXPECT_TRUE(busca({"54321", false, "", "", "FC"}).encontrado);
    gRazonSocialPorUneg = false;
    EXPECT_TRUE(busca(l).encontrado);
    EXPECT_EQ(dialogs->boxes().size(), 1u);
}

TEST_F(BuscaArticuloTest, QueryErrorsGoToTheErrorReporter) {
    db.exec("DROP TABLE V_MA_PRECIOS");
    // Ignore: the price list's failure is passed over and the master is searched.
    dialogs->answer(Ui::vbIgnore);
    // With an account and a list the purchase list is queried first and fails on the dropped
    // table. After Ignore, AB-56 is still found as the supplier's code in the master.
    Resultado r = busca({"AB-56", false, "2000001", "1"});
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.codigo, c25("4711"));
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    EXPECT_EQ(dialogs->boxes()[0].buttons, Ui::vbAbortRetryIgnore);

    // Abort: not found, parameters as they were.
    dialogs->answer(Ui::vbAbort);
    // The same call and the same failure, but Abort ends the search before the master is reached,
    // although AB-56 would be found there.
    r = busca({"AB-56", false, "2000001", "1"});
    EXPECT_FALSE(r.encontrado);
    EXPECT_EQ(r.codigo, "AB-56");
    EXPECT_EQ(dialogs->boxes().size(), 2u);
}

}  // namespace
