/*
 * Checks the search for this workstation's order printer in the program folder's file of fixed
 * 910-byte records. Each test writes the file with escribeComanderas, or leaves it absent, and
 * searches through busca, which returns the printer's name. A successful search also leaves the
 * record in the global gComandera, so field checks have to follow the search they belong to.
 */
#include "printing/comanderas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "comandera_prueba.h"
#include "support/temp_folder.h"

namespace {

class ComanderasTest : public ::testing::Test {
protected:
    // The folder must be set before any record is written, since the writer builds its path from
    // it. Clearing gComandera keeps a record found by one test out of the next.
    void SetUp() override {
        ModGlobal::setCarpetaPrograma(carpeta.path());
        ModGlobal::gComandera = {};
    }
    // Runs before carpeta is destroyed, so the program folder does not stay pointed at a temporary
    // one.
    void TearDown() override { ModGlobal::setCarpetaPrograma(QString()); }

    // The printer name the search finds for `nombre`, if any.
    std::optional<QString> busca(const QString& nombre) {
        bool existe = false;
        ModGlobal::ExisteComandera(existe, nombre);
        if (!existe) return std::nullopt;
        // The name is read only after a match, and Limpio removes the fill of its 150-byte field
        // so it can be compared with plain text.
        return ModGlobal::RegistroComandera::Limpio(ModGlobal::gComandera.NombreImpresora);
    }

    TempFolder carpeta;
};

}  // namespace

TEST_F(ComanderasTest, AMissingFileFindsNothingAndIsNotCreated) {
    EXPECT_EQ(busca(""), std::nullopt);
    EXPECT_FALSE(QFile::exists(ModGlobal::ArchivoComanderas()));
}

TEST_F(ComanderasTest, ReadsEveryFieldAtItsOffset) {
    DatosComandera d;
    d.nombre = "Cocina";
    // Five characters fill the port field completely, so it is compared below without Limpio.
    d.puerto = "com12";
    d.encabezado1Activo = "s";
    // The literal is split because a hex escape takes every hex digit after it, and the "a" of
    // "averal" would become part of \xf1.
    d.encabezado1 =
        "El Ca\xf1"
        "averal";  // the ANSI code page: n with tilde
    d.encabezado2Activo = "N";
    d.encabezado2 = "Calle 1";
    d.comprobanteActivo = "S";
    d.clienteActivo = "x";
    d.pieActivo = "S";
    d.pie = "Gracias";
    d.dosLineasActivo = "S";
    // Fills the unused bytes with NUL instead of blanks, so Limpio and Activo are tested on that
    // fill too.
    d.relleno = '\0';
    escribeComanderas({d});
    // The record says "Cocina" and the search "COCINA": case is ignored, but the stored spelling
    // comes back.
    ASSERT_EQ(busca("COCINA"), QString("Cocina"));
    const auto& r = ModGlobal::gComandera;
    using R = ModGlobal::RegistroComandera;
    EXPECT_EQ(r.Puerto, QString::fromLatin1("com12"));
    EXPECT_EQ(R::Limpio(r.Encabezado1), QString::fromUtf8("El Cañaveral"));
    EXPECT_EQ(R::Limpio(r.Encabezado2), "Calle 1");
    EXPECT_EQ(R::Limpio(r.Pie), "Gracias");
    // Fields keep their full width in the record, whatever their content or fill.
    EXPECT_EQ(r.ClaveEquipo.size(), 254);
    EXPECT_EQ(r.Reservado5.size(), 2);
    const std::pair<const QString*, bool> banderas[] = {
        {&r.ImprimeEncabezado1, true}, {&r.ImprimeEncabezado2, false}, {&r.ImprimeComprobante, true},
        {&r.ImprimeCliente, false},    {&r.ImprimePie, true},          {&r.DetalleEnDosLineas, true},
    };
    // Both "s" and "S" switch a flag on; "N" and "x" leave it off.
    for (const auto& [bandera, activa] : banderas) EXPECT_EQ(R::Activo(*bandera), activa) << bandera->toStdString();
}

TEST_F(ComanderasTest, WhichRecordIsFound) {
    // Changes the machine and keeps the user, so a search that compared only the user would
    // wrongly match.
    const QByteArray otroEquipo = "OTRO-EQUIPO|" + claveDeEsteEquipo().split('|').value(1);
    struct Caso {
        const char* nombre;
        std::vector<DatosComandera> registros;
        // Raw bytes after the records. A tail of 909 is one byte short of a record, and 910 + 90 =
        // 1,000 bytes still hold just one.
        QByteArray cola;
        const char* buscado;
        std::optional<QString> encontrado;
    };
    // An empty name asks for this workstation's first record with a printer name. The last case
    // must stay last: its record is the one the port check after the loop reads.
    const Caso casos[] = {
        {"an empty file", {}, {}, "", std::nullopt},
        {"a short record only", {}, QByteArray(909, ' '), "", std::nullopt},
        {"1,000 bytes hold one record", {DatosComandera{}}, QByteArray(90, 'x'), "", QString("CAJA")},
        {"another workstation", {DatosComandera{.clave = otroEquipo}}, {}, "", std::nullopt},
        {"a key in lower case", {DatosComandera{.clave = claveDeEsteEquipo().toLower()}}, {}, "", QString("CAJA")},
        {"a key with a leading blank", {DatosComandera{.clave = " " + claveDeEsteEquipo()}}, {}, "", std::nullopt},
        {"a blank printer name is passed over",
         {DatosComandera{.nombre = ""}, DatosComandera{.nombre = "BARRA"}},
         {},
         "",
         QString("BARRA")},
        {"the name asked for, passing over a blank one",
         {DatosComandera{.nombre = ""}, DatosComandera{.nombre = "BARRA"}},
         {},
         "barra",
         QString("BARRA")},
        {"a name with one more word", {DatosComandera{.nombre = "BARRA"}}, {}, "BARRA 2", std::nullopt},
        {"the name among others of another workstation",
         {DatosComandera{.clave = otroEquipo, .nombre = "BARRA"}, DatosComandera{.nombre = "CAJA"},
          DatosComandera{.nombre = "BARRA"}},
         {},
         "Barra",
         QString("BARRA")},
        {"the first match wins",
         {DatosComandera{.nombre = "CAJA", .puerto = "COM1"}, DatosComandera{.nombre = "CAJA", .puerto = "COM2"}},
         {},
         "CAJA",
         QString("CAJA")},
    };
    for (const Caso& c : casos) {
        // Truncates the file first, so no record of the previous case remains.
        escribeComanderas(c.registros, c.cola);
        EXPECT_EQ(busca(QString::fromLatin1(c.buscado)), c.encontrado) << c.nombre;
    }
    // Of two records for one printer the first is the one left.
    EXPECT_EQ(ModGlobal::gComandera.Puerto.left(4), "COM1");
}
