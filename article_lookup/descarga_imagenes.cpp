// The picture download of the article lookup: every active article with a
// bar code gets its picture from the image server, shown in a preview box
// while the run goes, stored with its thumbnails and recorded in its row.
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QUrl>

#include "article_lookup/frm_cons_articulos.h"
#include "article_lookup/imagenes.h"
#include "common/carpeta_programa.h"
#include "common/conversiones.h"
#include "common/dll_display.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/http/http.h"
#include "platform/imagen/archivo_imagen.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/twips.h"

namespace {

// A picture's natural size in twips: the platform keeps it in hundredths of a
// millimetre at the screen's 96 dots per inch, which is 15 twips a pixel.
constexpr float kTwipsPorPixel = 15.0f;

QString textoCampo(const Db::Recordset& rs, const char* campo) {
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.Fields(QString::fromLatin1(campo)))).trimmed();
}

// The picture folder of the settings; a settings table without it gets the
// default folder first.
QString leeCarpetaImagenes() {
    QString carpeta = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (carpeta.isEmpty()) {
        ModGlobal::GrabaDfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"), QString(),
                            false, QStringLiteral("DATOS"), true);
        carpeta = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
    }
    return carpeta;
}

// The picture's address: the server's base address, "/UPC/", the bar code
// and ".png". The bar code is one path segment: every character that could
// change what the address names ("/", "?", "#", "%", blanks) is escaped.
QString direccionImagen(QString base, const QString& codigoBarra) {
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QStringLiteral("/UPC/") + QString::fromLatin1(QUrl::toPercentEncoding(codigoBarra)) +
           QStringLiteral(".png");
}

}  // namespace

void FrmConsArticulos::creaControlesImagenes() {
    imglogo = new QLabel(this);
    imglogo->setObjectName(QStringLiteral("imglogo"));
    imglogo->hide();
    PicLogo = new QLabel(this);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setGeometry(Ui::TwipsRect(6840, 1560, 2655, 2535));
    PicLogo->setAutoFillBackground(true);
    PicLogo->hide();
    connect(cmdDescargar, &QPushButton::clicked, this, [this] { cmdDescargar_Click(); });
}

void FrmConsArticulos::ReducePorcentual(float& A, float& B, float& E) { Stuff10::ReducePorcentual(A, B, E); }

void FrmConsArticulos::AjustaProporcion(float W, float H, float MW, float MH, float& AnchoAjustado,
                                        float& AltoAjustado) {
    Stuff10::AjustaProporcion(W, H, MW, MH, AnchoAjustado, AltoAjustado);
}

void FrmConsArticulos::Escalar_Imagen(const QPixmap& Img1, QLabel& Destino) {
    if (Img1.isNull()) return;
    // The box's area in twips, and the picture fitted into it.
    const QSize caja = Destino.contentsRect().size();
    const float MW = float(Ui::PixelsToTwips(caja.width()));
    const float MH = float(Ui::PixelsToTwips(caja.height()));
    float w = 0, h = 0;
    AjustaProporcion(float(Img1.width()) * kTwipsPorPixel, float(Img1.height()) * kTwipsPorPixel, MW, MH, w, h);
    const qreal escala = qreal(caja.width()) / qreal(MW > 0 ? MW : 1);
    QPixmap lienzo(caja);
    lienzo.fill(Destino.palette().color(Destino.backgroundRole()));
    QPainter pintor(&lienzo);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF destino(qreal(MW - w) / 2 * escala, qreal(MH - h) / 2 * escala, qreal(w) * escala,
                         qreal(h) * escala);
    pintor.drawPixmap(destino, Img1, QRectF(Img1.rect()));
    pintor.end();
    Destino.setPixmap(lienzo);
}

void FrmConsArticulos::cmdDescargar_Click() {
    // Window events run once per article: a second click meanwhile must not
    // start a second run over the same rows.
    static bool enCurso = false;
    if (enCurso) return;
    enCurso = true;
    struct Fin {
        QPointer<QPushButton> boton;
        ~Fin() {
            enCurso = false;
            if (boton) boton->setEnabled(true);
        }
    } fin{cmdDescargar};
    cmdDescargar->setEnabled(false);
    QPointer<FrmConsArticulos> ventana(this);

    QString F;
    Steps::runSkipping({[&] { F = leeCarpetaImagenes(); }});
    const QString servidor = ModGlobal::Cfg(QStringLiteral("ServidorImagenes")).trimmed();
    if (servidor.isEmpty()) {
        Ui::MsgBox(QStringLiteral("No está configurada la dirección del servidor de imágenes.\r\n"
                                  "Indíquela en la clave ServidorImagenes de la configuración "
                                  "(por ejemplo http://servidor:8080)."),
                   Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Descargar Imagenes"));
        return;
    }
    const QString P = Utilidades::AgregaBarra(ModGlobal::CarpetaPrograma());
    const QString Fb = Utilidades::AgregaBarra(F);

    Db::RecordsetPtr rs;
    bool hayFilas = false;
    Steps::runSkipping({
        [&] { PicLogo->show(); },
        [&] {
            gConexion().AbreRecordset(
                QStringLiteral(
                    "SELECT * FROM V_MA_ARTICULOS WHERE CODIGOBARRA<>'' AND SUSPENDIDO=0 AND SUSPENDIDOV=0"),
                rs, Db::adOpenDynamic, Db::adLockOptimistic);
            hayFilas = rs && rs->IsOpen() && !rs->BOF() && !rs->Eof();
        },
    });

    if (hayFilas) {
        Steps::runSkipping({[&] { gDisplay().CartelInicio(QStringLiteral("Cargando"), false); }});
        const long total = rs->RecordCount();
        long posicion = 0;
        while (!rs->Eof()) {
            ++posicion;
            QString B, C;
            Steps::runSkipping({
                [&] { B = textoCampo(*rs, "codigobarra"); },
                [&] { C = textoCampo(*rs, "IdArticulo"); },
                [&] {
                    bool cancelado = false;
                    gDisplay().CartelMostrar(cancelado, QVariant(QStringLiteral("Descargando")),
                                             QVariant(QString::number(posicion) + QStringLiteral(" de ") +
                                                      QString::number(total)),
                                             QVariant(B));
                },
            });
            if (!ventana) {
                // The window went away while events ran: the run ends with it.
                Steps::runSkipping({[&] { gDisplay().CartelCerrar(); }});
                return;
            }
            descargaFila(*rs, P, F, Fb, servidor, B, C);
            try {
                rs->MoveNext();
            } catch (const AppError&) {
                break;
            }
        }
        Steps::runSkipping({[&] { gDisplay().CartelCerrar(); }});
    }
    Steps::runSkipping({
        [&] {
            if (rs) gConexion().CierraRecordset(rs);
        },
        [&] { PicLogo->hide(); },
    });
}

void FrmConsArticulos::descargaFila(Db::Recordset& rs, const QString& P, const QString& F, const QString& Fb,
                                    const QString& servidor, const QString& B, const QString& C) {
    // A code that cannot name a file of the picture folder is not fetched:
    // its files would land outside the folder.
    if (!Rt_ImgThumbs::CodigoValido(C)) return;
    const QString temporal = Rt_ImgThumbs::RutaArchivo(P + Fb + QStringLiteral("TMP_") + C + QStringLiteral(".jpg"));
    const QString archivo = P + Fb + C + QStringLiteral(".jpg");

    Http::DescargaArchivo(direccionImagen(servidor, B), temporal);
    if (!ModGlobal::ExisteArchivo(temporal)) return;

    // An answer that is no picture leaves the article as it was: neither the
    // preview's previous picture nor an old file is ever stored in its name.
    const QImage imagen = ArchivoImagen::Lee(temporal);
    QFile::remove(temporal);
    if (imagen.isNull()) {
        imglogo->clear();
        return;
    }
    const QPixmap picture = QPixmap::fromImage(imagen);
    imglogo->setPixmap(picture);
    Steps::runSkipping({[&] { Escalar_Imagen(picture, *PicLogo); }});

    // The picture file holds the decoded bitmap; when it cannot be written the
    // article keeps what it had.
    if (!ArchivoImagen::GuardaBmp(imagen, Rt_ImgThumbs::RutaArchivo(archivo))) return;
    QString nombre;
    if (!Rt_ImgThumbs::GuardaImagenArticulo(F, archivo, C, 0, nombre)) return;
    try {
        rs.SetField(QStringLiteral("Imagen"), QVariant());
        rs.SetField(QStringLiteral("desdetrigger"), QVariant::fromValue<qint16>(1));
        rs.SetField(QStringLiteral("RutaImagen"), nombre);
        rs.Update();
    } catch (const AppError&) {
        Steps::runSkipping({[&] { rs.CancelUpdate(); }});
    }
}
