/*
 * Checks how a report's selection text, sort list and formulas are read. A small JSON layout is
 * parsed, the selection runs against a real database with a few known rows, and the IDs that come
 * back are compared with the expected list. The layout is also the limit of what may be named:
 * views and fields it does not declare must raise an error even if the database has them. The
 * formula tests need no database, as they work only on text and on the layout's defaults.
 */
#include "report_fixture.h"

#include "platform/error.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_render.h"
#include "platform/report/report_selection.h"

namespace {

using Reportes::Diseno;

// A layout over the stock movements and the administration database's entries,
// declaring the fields the selections below name.
Diseno DisenoMovimientos() {
    // ID comes first because Ids reads column 0, and it is also the sort key, so results come in
    // insertion order. NroLote is left out on purpose of the declared fields: a refusal case below
    // names it although the table has that column.
    return Reportes::LeeDiseno(R"({
        "data": {"view": "V_MV_STOCK", "fields": ["ID", "TC", "IdComprobante", "IdComplemento", "IdArticulo",
                                                  "Descripcion", "Cantidad"],
                 "sort": [{"field": "V_MV_STOCK.ID"}]},
        "sections": {"detail": {"height": 5}}})",
                               QStringLiteral("movimientos.rpt"));
}

// The alias is the name selections and sorts use, {MV_ASIENTOS.X}, while the rows are read from
// the view with the @ADMIN_ prefix.
Diseno DisenoAsientos() {
    return Reportes::LeeDiseno(R"({
        "data": {"view": "@ADMIN_MV_ASIENTOS", "alias": "MV_ASIENTOS",
                 "fields": ["ID", "TC", "SUCURSAL", "NUMERO", "LETRA", "PERIODO", "MES_OPERATIVO", "NUMERO ASIENTO"],
                 "sort": [{"field": "MV_ASIENTOS.ID"}]},
        "sections": {"detail": {"height": 5}}})",
                               QStringLiteral("asientos.rpt"));
}

// Relies on ID being the first declared field of the layout.
QStringList Ids(const QVector<QVector<QVariant>>& filas) {
    QStringList ids;
    for (const auto& f : filas) ids << f[0].toString();
    return ids;
}

// The expected lists in the tests are IDs, numbered from 1 in the order of these inserts: 1 is A1
// with -2, 2 is B2 with -5, 3 is A1 with -1 and complement 1, and 4 is the AJP row with 10. Adding
// or reordering rows changes those lists.
class SeleccionTest : public InformesTest {
protected:
    SeleccionTest() {
        db_.exec(QStringLiteral(
            "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, Cantidad) VALUES "
            "('PE  ', '000100000123X', 0, 'A1', 'Llave O''Brien', -2), "
            "('PE  ', '000100000123X', 0, 'B2', 'Cinta', -5), "
            "('PE  ', '000100000124X', 1, 'A1', 'Llave O''Brien', -1), "
            "('AJP ', '000100000007X', 0, 'C3', 'Tornillo', 10)"));
        // The first two entries differ only in their entry number, 7 and 8, and the third repeats
        // 7 under another voucher, so neither the voucher nor the number alone identifies one
        // entry.
        db_.exec(QStringLiteral(
            "INSERT INTO @ADMIN_MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]) VALUES "
            "('PE', '0001', '00000123', 'X', '2026', '12', 7), ('PE', '0001', '00000123', 'X', '2026', '12', 8), "
            "('PE', '0001', '00000124', 'X', '2026', '11', 7)"));
    }
};

// Every form the printing routines write, and what each selects, compared as
// the database compares (case and trailing blanks ignored, a quoted number
// against a number column as a number).
TEST_F(SeleccionTest, SelectsTheRowsOfEveryFormTheCallersWrite) {
    // In the bare number case, complement 0 leaves rows 1, 2 and 4, and a quantity below -3 leaves
    // only row 2. In the case that tries to close the literal, each doubled apostrophe stands for
    // one inside the text, so the whole is a single value that no type equals and the list is
    // empty. A blank selection filters nothing.
    const struct {
        const char* caso;
        const char* seleccion;
        const char* ids;
    } casos[] = {
        {"stock voucher", " {V_MV_STOCK.TC} = 'PE' AND {V_MV_STOCK.IDCOMPROBANTE} = '000100000123X' ", "1,2"},
        {"type alone", " {V_MV_STOCK.TC} = 'AJP'", "4"},
        {"case and trailing blanks", "{v_mv_stock.tc} = 'pe  ' and {V_MV_STOCK.IdArticulo} = 'a1'", "1,3"},
        {"quoted number against a number column", "{V_MV_STOCK.IdComplemento} = '1'", "3"},
        {"bare number", "{V_MV_STOCK.IdComplemento} = 0 AND {V_MV_STOCK.Cantidad} < -3", "2"},
        {"parentheses and OR", "({V_MV_STOCK.TC} = 'AJP') or ({V_MV_STOCK.IdComprobante} = '000100000124X' )", "3,4"},
        {"extra print's article list",
         "({V_MV_STOCK.TC} = 'PE') AND ( {V_MV_STOCK.IDARTICULO}='A1'  OR  {V_MV_STOCK.IDARTICULO}='B2' )", "1,2,3"},
        {"NOT", "NOT {V_MV_STOCK.TC} = 'PE'", "4"},
        {"apostrophe doubled inside a text", "{V_MV_STOCK.Descripcion} = 'Llave O''Brien'", "1,3"},
        {"a text that tries to close the literal", "{V_MV_STOCK.TC} = 'PE'' OR ''1''=''1'", ""},
        {"blank selection", "   ", "1,2,3,4"},
    };
    const Diseno d = DisenoMovimientos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The empty last argument means no sort from the caller, so the layout's order by ID
        // applies and the joined lists are stable.
        const auto filas = Reportes::LeeFilas(db_.conexion(), d, QString::fromUtf8(c.seleccion), {});
        EXPECT_EQ(Ids(filas).join(QLatin1Char(',')).toStdString(), c.ids);
    }
}

// The accounting entries' selection names a field that holds a blank and a
// view of the administration database.
TEST_F(SeleccionTest, SelectsAnEntryByAFieldNameWithABlank) {
    // The month is compared as a bare 12 although the rows were inserted with the text '12', and
    // it must still match. All conditions but the last hold for entries 1 and 2; NUMERO ASIENTO =
    // 8 leaves entry 2.
    const Diseno d = DisenoAsientos();
    const QString seleccion = QStringLiteral(
        "{MV_ASIENTOS.PERIODO} = '2026' AND {MV_ASIENTOS.TC} = 'PE' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
        "{MV_ASIENTOS.NUMERO} = '00000123' AND {MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 12 AND "
        "{MV_ASIENTOS.NUMERO ASIENTO} = 8");
    EXPECT_EQ(Ids(Reportes::LeeFilas(db_.conexion(), d, seleccion, {})), QStringList{QStringLiteral("2")});
}

// Each case pairs a selection with a fragment of the message it must produce, so a refusal for a
// different reason also fails the test.
TEST_F(SeleccionTest, RefusesWhatDoesNotParseOrIsNotDeclared) {
    const struct {
        const char* caso;
        const char* seleccion;
        const char* motivo;
    } casos[] = {
        {"unclosed text", "{V_MV_STOCK.TC} = 'PE", "falta cerrar un texto"},
        {"undeclared view", "{V_MV_CPTE.TC} = 'PE'", "no lee la vista V_MV_CPTE"},
        {"undeclared field", "{V_MV_STOCK.NroLote} = 'x'", "no declara el campo V_MV_STOCK.NroLote"},
        {"a second statement", "{V_MV_STOCK.TC} = 'PE'; DELETE FROM V_MV_STOCK", "texto sobrante"},
        {"a comment", "{V_MV_STOCK.TC} = 'PE' --", "texto sobrante"},
        {"no operator", "{V_MV_STOCK.TC} 'PE'", "se espera ="},
        {"no field", "'a' = 'a'", "compara un campo"},
        {"bare SQL", "1=1", "compara un campo"},
        {"incomplete", "{V_MV_STOCK.TC} = 'PE' AND", "incompleta"},
        {"missing parenthesis", "({V_MV_STOCK.TC} = 'PE'", "falta \")\""},
        {"no view", "{TC} = 'PE'", "{VISTA.CAMPO}"},
        {"unclosed brace", "{V_MV_STOCK.TC = 'PE'", "falta \"}\""},
        {"a function", "{V_MV_STOCK.TC} = char(80)", "valor no reconocido"},
    };
    const Diseno d = DisenoMovimientos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            Reportes::LeeFilas(db_.conexion(), d, QString::fromUtf8(c.seleccion), {});
            // Reached only when the selection was accepted; the failure is non-fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), AppError::InvalidArgument);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.motivo))) << e.description().toStdString();
            // The message must also quote the offending selection, without its outer blanks.
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.seleccion).trimmed())) << e.description().toStdString();
        }
    }
    // The four rows must still be there: the case with a second statement carries a DELETE, which
    // must not have run.
    EXPECT_EQ(db_.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")).toInt(), 4);
}

// The caller's sort comes before the layout's own; an empty entry means none.
TEST_F(SeleccionTest, TheCallersSortListComesFirst) {
    const Diseno d = DisenoMovimientos();
    // Two empty entries add no sort key, leaving the layout's order by ID.
    EXPECT_EQ(Ids(Reportes::LeeFilas(db_.conexion(), d, QString(), {QString(), QString()})).join(QLatin1Char(',')),
              QStringLiteral("1,2,3,4"));
    // "+" sorts ascending: quantities -5, -2, -1, 10 belong to rows 2, 1, 3, 4.
    EXPECT_EQ(Ids(Reportes::LeeFilas(db_.conexion(), d, QString(), {QStringLiteral("+{V_MV_STOCK.Cantidad}")})).join(QLatin1Char(',')),
              QStringLiteral("2,1,3,4"));
    // "-" sorts descending, so C3 (row 4) and B2 (row 2) come first; rows 1 and 3 tie on A1 and
    // the second key puts -2 before -1.
    EXPECT_EQ(Ids(Reportes::LeeFilas(db_.conexion(), d, QString(),
                                     {QStringLiteral("-{V_MV_STOCK.IdArticulo}"), QStringLiteral("+{V_MV_STOCK.Cantidad}")}))
                  .join(QLatin1Char(',')),
              QStringLiteral("4,2,1,3"));
    // Sort entries follow the rules of selections: the field must be declared, and it must be
    // written in braces.
    EXPECT_THROW(Reportes::LeeFilas(db_.conexion(), d, QString(), {QStringLiteral("+{V_MV_STOCK.Nada}")}), AppError);
    EXPECT_THROW(Reportes::LeeFilas(db_.conexion(), d, QString(), {QStringLiteral("+V_MV_STOCK.ID")}), AppError);
}

// Unlike in a selection, an apostrophe inside the value is not doubled: O'Higgins arrives whole
// because the value runs up to the last one. Blanks around the name are dropped but those within
// it stay, as in "Condicion IVA", and a value without quotes is taken as it is. An empty value
// still counts as a formula and returns true; only blank text returns false.
TEST(Formulas, SplitsNameAndValueBetweenTheFirstAndLastApostrophe) {
    const struct {
        const char* formula;
        bool hay;
        const char* nombre;
        const char* valor;
    } casos[] = {
        {"Encabezado = 'ORIGINAL'", true, "Encabezado", "ORIGINAL"},
        {"NombreEmpresa = 'Servicios O'Higgins S.A.'", true, "NombreEmpresa", "Servicios O'Higgins S.A."},
        {"Telefono= 'Telefono:0351 422'", true, "Telefono", "Telefono:0351 422"},
        {"Condicion IVA= 'IVA:Responsable'", true, "Condicion IVA", "IVA:Responsable"},
        {"ENQUEMONEDA = '1'", true, "ENQUEMONEDA", "1"},
        {"Copias = 2", true, "Copias", "2"},
        {"Vacia = ''", true, "Vacia", ""},
        {"", false, "", ""},
        {"   ", false, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        QString nombre, valor;
        EXPECT_EQ(Reportes::PartesFormula(QString::fromUtf8(c.formula), nombre, valor), c.hay);
        if (!c.hay) continue;
        EXPECT_EQ(nombre.toStdString(), c.nombre);
        EXPECT_EQ(valor.toStdString(), c.valor);
    }
    QString n, v;
    // Text without "=" is an error, not a missing formula.
    EXPECT_THROW(Reportes::PartesFormula(QStringLiteral("Encabezado 'ORIGINAL'"), n, v), AppError);
}

// Default, then the engine's list, then the call's formulas; unknown names
// and empty entries change nothing.
TEST(Formulas, TheCallOverridesTheEnginesListWhichOverridesTheDefault) {
    const Diseno d = Reportes::LeeDiseno(R"({
        "data": {"view": "V_MV_STOCK", "fields": ["ID"]},
        "formulas": {"Encabezado": "ORIGINAL", "EMPRESA": "Sin nombre", "Localidad": "Córdoba"},
        "sections": {"detail": {"height": 5}}})",
                                         QStringLiteral("f.rpt"));
    // The first list is the engine's and the second the call's. Encabezado is set at all three
    // levels, EMPRESA in the default and the list, and Localidad only as a default, so each level
    // shows through once.
    const auto valores = Reportes::ValoresFormulas(
        d, {QStringLiteral("EMPRESA = 'De la lista'"), QStringLiteral("Encabezado = 'De la lista'"), QString()},
        {QString(), QString(), QStringLiteral("Desconocida = 'x'"), QStringLiteral("encabezado = 'DUPLICADO'"), QString()});
    // The map compares keys by case, so finding DUPLICADO under "Encabezado" shows that the call's
    // "encabezado" matched without case and kept the layout's spelling.
    QMap<QString, QString> m;
    for (const auto& v : valores) m.insert(v.first, v.second);
    EXPECT_EQ(m.value(QStringLiteral("Encabezado")), QStringLiteral("DUPLICADO"));
    EXPECT_EQ(m.value(QStringLiteral("EMPRESA")), QStringLiteral("De la lista"));
    EXPECT_EQ(m.value(QStringLiteral("Localidad")), QStringLiteral("Córdoba"));
    // Three entries means that Desconocida was not added and that no name came back under a second
    // spelling.
    EXPECT_EQ(m.size(), 3);
}

}  // namespace
