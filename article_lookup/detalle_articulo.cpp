// The detail frame of the article lookup and the events of the article list.
// Choosing an article shows its thumbnail, its notes, three blocks of data
// and its stock by depot; it also prepares the quantity panel, so that a
// double-click or Enter puts that article into the basket. Nothing here
// reports an error: a step that fails leaves its part of the detail empty
// and the next one still runs, so one unreadable look-up never hides the
// rest of the article.
#include <QFrame>
#include <QImage>
#include <QPixmap>

#include "article_lookup/frm_cons_articulos.h"
#include "article_lookup/imagenes.h"
#include "platform/imagen/archivo_imagen.h"
#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

namespace {

const QString kRegla = QStringLiteral("----------------------------------------------------");
const QString kFinLinea = QStringLiteral("\r\n");

// An error that leaves the enclosing step: the test it stands for could not
// be evaluated.
bool sinEvaluar(const std::function<bool()>& prueba) {
    try {
        return prueba();
    } catch (const AppError&) {
        return true;
    }
}

}  // namespace

void FrmConsArticulos::creaDetalleArticulo() {
    auto etiqueta = [this](const char* nombre, int left) {
        auto* l = new QLabel(QStringLiteral("..."), FrmDetalle);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(Ui::TwipsRect(left, 3000, 3060, 840));
        return l;
    };
    LineaDatos = new QFrame(FrmDetalle);
    LineaDatos->setObjectName(QStringLiteral("LineaDatos"));
    LineaDatos->setFrameShape(QFrame::HLine);
    LineaDatos->setFrameShadow(QFrame::Sunken);
    LineaDatos->setGeometry(Ui::TwipsRect(120, 2910, 9300, 60));
    lblDatos = etiqueta("lblDatos", 120);
    lblMasDatos = etiqueta("lblMasDatos", 3240);
    lblMasdatos2 = etiqueta("lblMasdatos2", 6360);

    connect(ListView1, &Ui::ListView::Click, this, [this] { ListView1_Click(); });
    connect(ListView1, &Ui::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    connect(ListView1, &Ui::ListView::ItemClick, this, [this](const Ui::ListItem& item) {
        ListView1_ItemClick(item);
    });
    // The list's and the grid's Enter have no handling of their own: what
    // fails in the quantity panel is shown, and the window stays as it was.
    connect(ListView1, &Ui::ListView::KeyPress, this, [this](int& keyAscii) {
        sinCaida(QStringLiteral("ListView1_KeyPress"), [&] { ListView1_KeyPress(keyAscii); });
    });
    connect(MSFlexGrid1, &Ui::FlexGrid::DblClick, this, [this] { MSFlexGrid1_DblClick(); });
    connect(MSFlexGrid1, &Ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        sinCaida(QStringLiteral("MSFlexGrid1_KeyPress"), [&] { MSFlexGrid1_KeyPress(keyAscii); });
    });
}

void FrmConsArticulos::MuestraDatosArticulo(const QString& IdArticulo) {
    Db::RecordsetPtr rs;
    // A field of the article's row, Null as empty text; with no row to read
    // (the query failed) it raises, and the step that needs it is skipped.
    auto campo = [&rs](const char* nombre) {
        return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(Utilidades::Abierto(rs).Fields(nombre)));
    };
    bool sinFila = false;
    QString marca, proveedor, compartido = QStringLiteral("NO");

    Steps::runSkipping({
        [&] { TxtNotas->setPlainText(QString()); },
        [&] { lblDatos->setText(QString()); },
        [&] { lblMasDatos->setText(QString()); },
        [&] { lblMasdatos2->setText(QString()); },
        [&] { TxtOculto->setText(QString()); },
        [&] {
            gConexion().AbreRecordset(
                QStringLiteral("select * from v_ma_articulos where idarticulo = ") +
                    Db::ConexionBD::FormateaLiteral(Utilidades::FormateaCodigo(IdArticulo, 25), QStringLiteral("'")),
                rs);
        },
        [&] { sinFila = !sinEvaluar([&] { return !Utilidades::Abierto(rs).BOF(); }); },
    });

    if (sinFila) {
        // No such article: no picture and no notes; the quantity panel keeps
        // the article it had.
        Steps::runSkipping({
            [&] { PctImagen->clear(); },
            [&] { TxtNotas->setPlainText(QString()); },
        });
    } else {
        Steps::runSkipping({
            [&] { TxtOculto->setText(IdArticulo); },
            [&] {
                // The thumbnail of the picture store, never the full picture;
                // a missing file leaves the box empty, never with the last article's.
                PctImagen->clear();
                if (!sinEvaluar([&] { return !campo("RutaImagen").isEmpty(); })) return;
                PctImagen->setVisible(true);
                const QString ruta = Rt_ImgThumbs::ResuelveRuta(CarpetaImagenes) + QStringLiteral("thumbs3\\") +
                                     IdArticulo.trimmed() + QStringLiteral(".bmp");
                const QImage imagen = ArchivoImagen::Lee(Rt_ImgThumbs::RutaArchivo(ruta));
                if (!imagen.isNull()) PctImagen->setPixmap(QPixmap::fromImage(imagen));
            },
            [&] { LblDescripcion->setText(campo("Descripcion")); },
            [&] { TxtUnidad->setText(unidadSegunModo(Utilidades::Abierto(rs))); },
            [&] { articuloCantidad_ = IdArticulo.trimmed(); },
            [&] {
                QString notas;
                for (const char* linea : {"Descripcion", "Descripabrev", "", "notas", "", "Observaciones", ""}) {
                    QString valor = kRegla;
                    if (*linea) {
                        valor.clear();
                        Steps::runSkipping({[&] { valor = campo(linea); }});
                    }
                    notas += valor + kFinLinea;
                }
                TxtNotas->setPlainText(notas);
            },
            [&] {
                marca = Utilidades::ValorCampoTexto(gConexion().BuscaValor(
                    QStringLiteral("v_ta_tipoarticulo"), Utilidades::FormateaCodigo(campo("idTipo"), 4),
                    QStringLiteral("Descripcion"), QStringLiteral("idTipo")));
            },
            [&] {
                lblDatos->setText(QStringLiteral("Presentación: ") + campo("Presentacion") + kFinLinea +
                                  QStringLiteral("Marca...........: ") + marca + kFinLinea +
                                  QStringLiteral("Cod. Barra....: ") + campo("codigobarra").trimmed());
            },
            [&] {
                proveedor = Utilidades::ValorCampoTexto(gConexion().BuscaValor(
                    QStringLiteral("ma_cuentas"), campo("CuentaProveedor"), QStringLiteral("Descripcion"),
                    QStringLiteral("codigo")));
            },
            [&] {
                lblMasDatos->setText(QStringLiteral("Cod. Prov......: ") + campo("CuentaProveedor") + kFinLinea +
                                     QStringLiteral("Nombre Prov.: ") + proveedor.left(18) + kFinLinea +
                                     QStringLiteral("Art. Prov........: ") + campo("CodigoArtProveedor").trimmed());
            },
            [&] {
                const QVariant v = gConexion().BuscaValor(QStringLiteral("ma_cuentasAdic"), campo("CuentaProveedor"),
                                                          QStringLiteral("ProveedorCompartido"),
                                                          QStringLiteral("codigo"));
                if (Utilidades::ValorCampo(v, false).toBool()) compartido = QStringLiteral("SI");
            },
            [&] {
                lblMasdatos2->setText(QStringLiteral("Ud. Medida...: ") + campo("IdUnidad").trimmed() + kFinLinea +
                                      QStringLiteral("Compartido....: ") + compartido + kFinLinea +
                                      QStringLiteral("Ubicacion...: ") + campo("ubicacion_habitual").trimmed());
            },
        });
    }
    Steps::runSkipping({
        [&] {
            if (rs) gConexion().CierraRecordset(rs);
        },
        [&] { CargarDepositosGrid(Utilidades::FormateaCodigo(IdArticulo, 25)); },
    });
}

QString FrmConsArticulos::unidadSegunModo(const Db::Recordset& rs) const {
    const char* columna = EsCompras ? "UD_CPRA" : EsStock ? "UD_STOCK" : "IdUnidad";
    if (rs.Fields(QString::fromLatin1(columna)).isNull()) columna = "IdUnidad";
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.Fields(QString::fromLatin1(columna)))).trimmed();
}

// ---------------------------------------------------------------- list events

namespace {

QString textoSeleccionado(const Ui::ListView& lista) {
    const Ui::ListItem item = lista.SelectedItem();
    return item.isNull() ? QString() : item.Text();
}

}  // namespace

void FrmConsArticulos::ListView1_Click() { MuestraDatosArticulo(textoSeleccionado(*ListView1)); }

void FrmConsArticulos::ListView1_DblClick() {
    Steps::runSkipping({
        [&] { MuestraDatosArticulo(textoSeleccionado(*ListView1)); },
        [&] {
            bool similares = false;
            MuestraCantidad(similares);
        },
    });
}

void FrmConsArticulos::ListView1_ItemClick(const Ui::ListItem& Item) {
    const QString codigo = textoSeleccionado(*ListView1);
    MuestraDatosArticulo(codigo);
    CargaArticulosSimilares(codigo);
    // The caption is set whether or not there are similar articles: the
    // layout shows or hides it with the grid.
    const Ui::ListItem elegido = ListView1->SelectedItem().isNull() ? Item : ListView1->SelectedItem();
    LblSimilares->setText(QStringLiteral("Articulos Similares a ") + codigo + QStringLiteral(" | ") +
                          (elegido.isNull() ? QString() : elegido.SubItems(1)));
}

void FrmConsArticulos::ListView1_KeyPress(int& KeyAscii) {
    if (KeyAscii != Ui::vbKeyReturn) return;
    // The detail is already on screen: the panel opens without reading the article again.
    bool similares = false;
    MuestraCantidad(similares);
}
