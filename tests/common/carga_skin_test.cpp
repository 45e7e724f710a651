/*
 * Checks how CargaSkin picks a style sheet for a window from a number kept in an INI file, under a
 * section named after the Windows user and the database. The fixture points the program folder at
 * the source tree and the INI folder at a temporary one, and gives the window a skin control. Each
 * case writes the INI, runs the load and looks at gEstiloSkin, the control and the window's style
 * sheet.
 */
#include "common/carga_skin.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/ini/archivo_ini.h"
#include "platform/skins/skin_framework.h"
#include "support/temp_folder.h"

namespace {

// The program folder is the source tree (its Styles folder holds the skins);
// the INI lies in a folder of the test's own.
class CargaSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModGlobal::setCarpetaPrograma(QStringLiteral(FERMIAT_SOURCE_DIR));
        ArchivoIni::setCarpetas({ini.path()});
        // Only the name is needed, for the section of the INI; no connection is opened. It appears
        // there in capitals, as DEMO.
        gConexion().setBaseDatos(QStringLiteral("demo"));
        // The window is the control's parent and deletes it, so the fixture must not. CargaSkin is
        // handed only the window and reaches the control through it.
        skin = new SkinFramework(&ventana);
        skin->setObjectName(QStringLiteral("SkinFramework1"));
        skin->setApplyOptions(4);
    }
    // Both folders are process-wide, and the INI one is deleted with the fixture, so neither may
    // stay set for later tests.
    void TearDown() override {
        ModGlobal::setCarpetaPrograma(QString());
        ArchivoIni::setCarpetas({});
    }
    void escribeIni(const QString& valor) {
        QFile f(ini.file(QStringLiteral("ZM714QK.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[%1_DEMOStyles]\r\nStyles=%2\r\n")
                    .arg(DatosEquipo::UsuarioWindows().toUpper(), valor)
                    .toUtf8());
    }

    TempFolder ini;
    QWidget ventana;
    SkinFramework* skin = nullptr;
};

}  // namespace

TEST_F(CargaSkinTest, SkinChosenPerUserAndDatabase) {
    struct Case {
        const char* valor;  // nullptr: no INI file
        int numero;
        const char* hoja;
        const char* ajustes;
    };
    // With no INI the number is 4, the one case with a settings file as well. Numbers without a
    // sheet of their own, such as 9 and 0, get Office2007.
    const Case cases[] = {
        {nullptr, 4, "iTunes.qss", "Normalitunes.ini"},
        {"1", 1, "Vista.qss", ""},
        {"2", 2, "WinXP.Luna.qss", ""},
        {"3", 3, "WinXP.Royale.qss", ""},
        {"2.5", 2, "WinXP.Luna.qss", ""},  // halves round to even
        {"9", 9, "Office2007.qss", ""},
        {"azul", 0, "Office2007.qss", ""},  // not a number: 0
    };
    for (const auto& c : cases) {
        // Otherwise a case without a value would read the INI of the case before it.
        QFile::remove(ini.file(QStringLiteral("ZM714QK.INI")));
        if (c.valor) escribeIni(QString::fromLatin1(c.valor));
        ModGlobal::CargaSkin(ventana);
        EXPECT_EQ(gEstiloSkin, c.numero) << c.valor;
        EXPECT_EQ(QFileInfo(skin->StyleSheetFile()).fileName(), QString::fromLatin1(c.hoja)) << c.valor;
        EXPECT_EQ(skin->IniFileName(), QString::fromLatin1(c.ajustes));
        EXPECT_FALSE(ventana.styleSheet().isEmpty());
        // The control is shared by all the cases, so from the second on the options are already 5.
        // Setting the bit again keeps 5, where adding 1 would give 6.
        EXPECT_EQ(skin->ApplyOptions(), 5);  // bit 1 added to what was there
    }
}

// The folder is empty, so the default number 4 is still chosen and stored, but there is no sheet
// to apply and no error is thrown.
TEST_F(CargaSkinTest, MissingSkinFileLeavesTheWindowUnskinned) {
    TempFolder vacia;
    ModGlobal::setCarpetaPrograma(vacia.path());
    ModGlobal::CargaSkin(ventana);
    EXPECT_EQ(gEstiloSkin, 4);
    EXPECT_TRUE(ventana.styleSheet().isEmpty());
}

TEST_F(CargaSkinTest, FailuresReachTheCaller) {
    QWidget sinControl;
    EXPECT_THROW(ModGlobal::CargaSkin(sinControl), AppError);
    // Text that is no number gives 0, but a number above 32767 is an Overflow error that passes
    // through CargaSkin.
    escribeIni(QStringLiteral("40000"));  // beyond a 16-bit number
    try {
        ModGlobal::CargaSkin(ventana);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::Overflow);
    }
}
