/*
 * Picks the skin number kept for the current Windows user and database, turns it into a skin path
 * with an optional settings file, and applies both to a window through its skin control. The
 * number is stored in gEstiloSkin before the control is looked up, so it is set even when the
 * window lacks one. The skin is loaded first and applied afterwards.
 */
#include "common/carga_skin.h"

#include <QDir>
#include <QWidget>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/error.h"
#include "platform/ini/archivo_ini.h"
#include "platform/skins/skin_framework.h"
#include "platform/ui/busca_control.h"

namespace ModGlobal {

ArchivoSkin ArchivoDeSkin(int numero) {
    switch (numero) {
        case 1:
            return {QStringLiteral("Styles\\Vista.cjstyles"), QString()};
        case 2:
            return {QStringLiteral("Styles\\WinXP.Luna.cjstyles"), QString()};
        case 3:
            return {QStringLiteral("Styles\\WinXP.Royale.cjstyles"), QString()};
        case 4:
            return {QStringLiteral("Styles\\iTunes"), QStringLiteral("Normalitunes.ini")};
        default:
            return {QStringLiteral("Styles\\Office2007.cjstyles"), QString()};
    }
}

void CargaSkin(QWidget& ventana) {
    // 1. The skin number of this user and database.
    const QString seccion = DatosEquipo::UsuarioWindows().toUpper() + QStringLiteral("_") +
                            gConexion().BaseDatos().toUpper() + QStringLiteral("Styles");
    // User caja1 on database ventas reads section CAJA1_VENTASStyles; a missing key gives 4, the
    // iTunes skin with Normalitunes.ini.
    gEstiloSkin = Numeros::AEntero16(Numeros::Val(
        ArchivoIni::LeeClave(QLatin1String(ArchivoIni::ArchivoSuite), seccion, QStringLiteral("Styles"), QStringLiteral("4"))));

    // 2. Its files, below the program folder.
    const ArchivoSkin archivo = ArchivoDeSkin(gEstiloSkin);
    // The table writes Windows separators; they become "/" so that the path also resolves on other
    // systems.
    const QString ruta =
        QDir(CarpetaPrograma()).filePath(QString(archivo.skin).replace(QLatin1Char('\\'), QLatin1Char('/')));

    // 3. Load it and apply it to the window.
    auto* skin = Ui::BuscaControl<SkinFramework>(&ventana, QStringLiteral("SkinFramework1"));
    if (!skin) throw AppError(AppError::ObjectRequired, QStringLiteral("Se requiere un objeto: SkinFramework1"));
    skin->LoadSkin(ruta, archivo.ajustes);
    skin->ApplyWindow(&ventana);
    // Turns on the lowest option bit and leaves the others as they were.
    skin->setApplyOptions(skin->ApplyOptions() | 1);
}

}  // namespace ModGlobal
