// Stand-in for the picture store's path resolution until the store is
// built: a relative folder is taken below the program folder.
#include <QString>

#include "common/carpeta_programa.h"
#include "common/utilidades.h"

namespace Rt_ImgThumbs {

QString ResuelveRuta(const QString& Ruta) {
    if (Ruta.length() <= 2) return QString();
    const bool absoluta = Ruta.startsWith(QLatin1String("\\\\")) || Ruta.at(1) == u':' || Ruta.startsWith(u'/');
    return absoluta ? Ruta : Utilidades::AgregaBarra(ModGlobal::CarpetaPrograma()) + Ruta;
}

}  // namespace Rt_ImgThumbs
