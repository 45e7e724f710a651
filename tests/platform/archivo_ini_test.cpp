#include "platform/ini/archivo_ini.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/temp_folder.h"

namespace {

void escribe(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// Points the INI search at two fresh folders: the "program" one, then the
// "configuration" one.
class ArchivoIniTest : public ::testing::Test {
protected:
    void SetUp() override { ArchivoIni::setCarpetas({programa.path(), configuracion.path()}); }
    void TearDown() override { ArchivoIni::setCarpetas({}); }
    TempFolder programa;
    TempFolder configuracion;
};

const QString kIni = QStringLiteral("ZM714QK.INI");

}  // namespace

TEST_F(ArchivoIniTest, ReadsKeysWithoutRegardToCase) {
    escribe(programa.file(kIni),
            "; suite settings\r\n"
            "[PC01|JUAN]\r\n"
            "FlatToolbars = 0\r\n"
            "\r\n"
            "[pc01|juanBaseDeDatos]\r\n"
            "Servidor=srv01\\SQL2008\r\n"
            "Usuario=  \"enc od\"  \r\n"
            "Vacia=\r\n"
            "Igual=a=b\r\n"
            "[JUAN_DEMOStyles]\n"
            "styles=2\n");
    struct Case {
        const char* seccion;
        const char* clave;
        const char* esperado;
    };
    const Case cases[] = {
        {"PC01|JUAN", "FlatToolbars", "0"},
        {"pc01|juan", "FLATTOOLBARS", "0"},
        {"PC01|JUANBASEDEDATOS", "servidor", "srv01\\SQL2008"},
        {"PC01|JUANBaseDeDatos", "Usuario", "enc od"},  // quotes removed, blanks inside kept
        {"PC01|JUANBaseDeDatos", "Vacia", ""},          // a key present but empty is empty, not the default
        {"PC01|JUANBaseDeDatos", "Igual", "a=b"},       // only the first "=" separates
        {"JUAN_DEMOStyles", "Styles", "2"},             // LF line ends too
        {"PC01|JUAN", "Servidor", "dflt"},              // key of another section
        {"OTRA", "FlatToolbars", "dflt"},               // missing section
        {"PC01|JUANBaseDeDatos", "DbName", "dflt"},     // missing key
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchivoIni::LeeClave(kIni, c.seccion, c.clave, "dflt"), c.esperado) << c.seccion << " / " << c.clave;
}

TEST_F(ArchivoIniTest, MissingFileGivesTheDefault) {
    EXPECT_EQ(ArchivoIni::LeeClave(kIni, "S", "K", "4"), "4");
    EXPECT_EQ(ArchivoIni::LeeClave(kIni, "S", "K"), "");
}

TEST_F(ArchivoIniTest, ProgramFolderFirstThenConfigurationFolder) {
    escribe(configuracion.file(kIni), "[S]\nK=config\nSolo=config\n");
    EXPECT_EQ(ArchivoIni::LeeClave(kIni, "S", "K", "d"), "config");
    // Once the program folder has the file, it wins, and the other is not read at all.
    escribe(programa.file(QStringLiteral("zm714qk.ini")), "[S]\nK=programa\n");
    EXPECT_EQ(ArchivoIni::LeeClave(kIni, "S", "K", "d"), "programa");
    EXPECT_EQ(ArchivoIni::LeeClave(kIni, "S", "Solo", "d"), "d");
}

TEST_F(ArchivoIniTest, AnsiFilesAreReadAsLatin1) {
    escribe(programa.file(kIni), "[S]\nK=Atenci\xF3n\n");
    EXPECT_EQ(ArchivoIni::LeeClave(kIni, "S", "K"), QString::fromUtf8("Atención"));
    escribe(programa.file(kIni), "\xEF\xBB\xBF[S]\nK=Atenci\xC3\xB3n\n");
    EXPECT_EQ(ArchivoIni::LeeClave(kIni, "S", "K"), QString::fromUtf8("Atención"));
}
