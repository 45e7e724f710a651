// The article list of the lookup: its eleven columns and the one query that
// fills it, by category, by search condition or as the last load again.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "article_lookup/frm_cons_articulos.h"
#include "article_lookup/lista_articulos.h"
#include "common/carpeta_programa.h"
#include "common/conversiones.h"
#include "common/dll_display.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/check_box.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

namespace {

// How often, in milliseconds, a running load shows its progress.
constexpr qint64 kIntervaloAvance = 200;

// The dark blue of the cells of an article that is in the basket.
constexpr long kAzulOscuro = 0x800000;

QString textoCampo(const Db::Recordset& rs, const QString& campo) {
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.Fields(campo)));
}

// The value of the last result column of that name: with a price list the
// query adds the list's prices after the article's own columns under the
// same names, and the list's are the ones that count.
QVariant ultimoCampo(const Db::Recordset& rs, const QString& campo) {
    for (int i = rs.FieldCount() - 1; i >= 0; --i)
        if (rs.FieldName(i).compare(campo, Qt::CaseInsensitive) == 0) return rs.Fields(i);
    return rs.Fields(campo);
}

// A picture path written with backslashes, as the settings keep it, on this machine.
QString rutaLocal(QString ruta) { return ruta.replace(u'\\', u'/'); }

}  // namespace

namespace ListaArticulos {

QVector<double> AnchosColumnas(double anchoTabs) {
    static const double fracciones[] = {0.10, 0.22, 0, 0.05, 0.07, 0.10, 0.10, 0.10, 0.10, 0.10, 0.04};
    // The width is taken as an amount of four decimals before the products.
    const double w = Moneda::DesdeDouble(anchoTabs).toDouble();
    QVector<double> anchos;
    for (double f : fracciones) anchos.append(w * f);
    return anchos;
}

namespace {

// The width the shown columns take, each `ancho(i)`.
template <class Ancho>
double sumaAnchos(const QVector<double>& fijos, Ancho ancho) {
    double s = 0;
    for (int i = 0; i < fijos.size(); ++i)
        if (fijos[i] > 0) s += ancho(i);
    return s;
}

// The highest level, between `bajo` and `alto`, at which the shown columns,
// each `ancho(i, nivel)` wide (growing with the level), take no more than
// `limite`.
template <class Ancho>
double nivelQueCabe(const QVector<double>& fijos, Ancho ancho, double limite, double bajo, double alto) {
    auto suma = [&](double nivel) { return sumaAnchos(fijos, [&](int i) { return ancho(i, nivel); }); };
    for (int paso = 0; paso < 60 && suma(bajo) < limite; ++paso) {
        const double medio = (bajo + alto) / 2;
        (suma(medio) <= limite ? bajo : alto) = medio;
    }
    return bajo;
}

}  // namespace

QVector<double> AnchosSinFilas(const QVector<double>& fijos, const QVector<double>& titulos, double disponible) {
    const int n = int(fijos.size());
    const double limite = std::min(sumaAnchos(fijos, [&](int i) { return fijos[i]; }), disponible);
    // Each column its fixed width, scaled by a level of at most 1, and never
    // narrower than its caption: at the level where the whole list fits,
    // what the captions wider than their widths take comes from the others.
    auto ancho = [&](int i, double nivel) { return std::max(titulos.value(i), nivel * fijos[i]); };
    const double nivel =
        sumaAnchos(fijos, [&](int i) { return ancho(i, 1); }) <= limite ? 1 : nivelQueCabe(fijos, ancho, limite, 0, 1);
    QVector<double> anchos(n, 0.0);
    for (int i = 0; i < n; ++i)
        if (fijos[i] > 0) anchos[i] = ancho(i, nivel);
    return anchos;
}

QVector<double> AnchosConContenido(const QVector<double>& fijos, const QVector<double>& titulos,
                                   const QVector<double>& minimos, const QVector<bool>& recortables,
                                   double disponible) {
    const int n = int(fijos.size());
    const double total = sumaAnchos(fijos, [&](int i) { return fijos[i]; });
    const double necesario = sumaAnchos(fijos, [&](int i) { return minimos.value(i); });
    const double limite = std::min(total, disponible);
    QVector<double> anchos(n, 0.0);
    if (necesario <= limite) {
        const double sobra = limite - necesario;
        for (int i = 0; i < n; ++i)
            if (fijos[i] > 0) anchos[i] = minimos.value(i) + (total > 0 ? sobra * fijos[i] / total : 0.0);
        return anchos;
    }
    // Not room for every cell: the columns that may be cut take the width
    // `nivel` times their fraction, between their caption and their cells,
    // at the level at which the whole list just fits.
    auto ancho = [&](int i, double nivel) {
        if (!recortables.value(i)) return minimos.value(i);
        const double titulo = titulos.value(i);
        return std::max(titulo, std::min(minimos.value(i), nivel * fijos[i]));
    };
    double alto = 1;
    for (int i = 0; i < n; ++i)
        if (fijos[i] > 0) alto = std::max(alto, minimos.value(i) / fijos[i]);
    const double nivel = nivelQueCabe(fijos, ancho, limite, 0, alto);
    for (int i = 0; i < n; ++i)
        if (fijos[i] > 0) anchos[i] = ancho(i, nivel);
    return anchos;
}

bool ColumnaRecortable(int columna) {
    // Description, brand, rubro, family and supplier (columns 2 and 5 to 8).
    return columna == 2 || (columna >= 5 && columna <= 8);
}

QString ColumnaPrecio(const QString& clase) {
    const QString c = clase.trimmed();
    const double n = Numeros::Val(c);
    if (n <= 0 || n >= 9) return QStringLiteral("Costo");
    return QStringLiteral("Precio") + c;
}

QString TextoPrecio(Moneda precio, Moneda recargo, bool conLista, bool conIva) {
    if (recargo != Moneda()) {
        const double producto = (precio * recargo).toDouble();
        precio = precio + Moneda::DesdeDouble(producto / 100.0);
    }
    QString texto = Utilidades::AlineaDerecha(ModGlobal::FmtMoneda(Numeros::TextoPorDefecto(precio), -1, false), 10);
    if (conLista && conIva) texto += QStringLiteral(" c/iva");
    return texto;
}

}  // namespace ListaArticulos

// ---------------------------------------------------------------- columns

void FrmConsArticulos::Encolumnar(qint16& Tipo) {
    Q_UNUSED(Tipo);  // every level has the same headers; it only chooses the cells filled
    const QString captions[] = {QStringLiteral("Código"),
                                QStringLiteral("Descripción"),
                                QString(),
                                QString(),
                                QStringLiteral("Marca"),
                                QStringLiteral("Rubro"),
                                QStringLiteral("Familia"),
                                QStringLiteral("Proveedor"),
                                QStringLiteral("Cantidad seleccionada "),
                                QStringLiteral("Fh Ultimo Costo"),
                                QStringLiteral("Stock")};
    std::vector<Steps::Step> pasos;
    pasos.push_back([&] { ListView1->ListItems().Clear(); });
    pasos.push_back([&] { ListView1->ColumnHeaders().Clear(); });
    for (int i = 0; i < 11; ++i) {
        pasos.push_back([&, i] {
            QString caption = captions[i];
            if (i == 3)
                caption = QStringLiteral("Precio ") +
                          txtFields(AyudaFormulario::IndiceCampo(QStringLiteral("CLASE"), txtFields)).Text();
            ListView1->ColumnHeaders().Add(caption);
        });
    }
    pasos.push_back([&] { AjustaColumnas(); });
    Steps::run(pasos, Utilidades::ReportaCon(QStringLiteral("Encolumnar")));
}

void FrmConsArticulos::AjustaColumnas() {
    Ui::ListView::Headers columnas = ListView1->ColumnHeaders();
    const QVector<double> fijos = ListaArticulos::AnchosColumnas(Ui::PixelsToTwips(SSTab2->width()));
    // Each shown column at least as wide as its caption, and once rows are
    // loaded as its widest cell too; the rest of the list's width goes by
    // the fixed fractions, so a code, a price or a date is never cut while
    // the list has room for it. Captions and cells are measured as the
    // header and the list draw them, once per load.
    const int n = std::min<int>(int(fijos.size()), columnas.Count());
    QVector<double> titulos(fijos.size(), 0.0), minimos(fijos.size(), 0.0);
    QVector<bool> recortables(fijos.size(), false);
    Steps::runSkipping({[&] {
        for (int i = 0; i < n; ++i) {
            if (fijos[i] <= 0) continue;
            titulos[i] = columnas.CaptionWidth(i + 1);
            minimos[i] = std::max<double>(titulos[i], columnas.ContentWidth(i + 1));
            recortables[i] = ListaArticulos::ColumnaRecortable(i + 1);
        }
    }});
    // The width the rows leave beside the vertical scroll bar they need.
    const double visible = ListView1->ViewWidth();
    const QVector<double> anchos =
        ListView1->ListItems().Count() > 0
            ? ListaArticulos::AnchosConContenido(fijos, titulos, minimos, recortables, visible)
            : ListaArticulos::AnchosSinFilas(fijos, titulos, visible);
    for (int i = 0; i < n; ++i)
        Steps::runSkipping({[&] {
            const double piso = recortables[i] ? titulos[i] : minimos[i];
            columnas.setWidth(i + 1, anchos[i] > 0 ? std::max(int(anchos[i]), int(std::ceil(piso))) : 0);
        }});
}

// ---------------------------------------------------------------- basket marks and thumbnails

bool FrmConsArticulos::existeEnImage(const QString& Clave) const { return ImageArticulos->IndexOf(Clave) > 0; }

bool FrmConsArticulos::ExisteEnBorrador(const QString& IdArticulo) const {
    const QString buscado = IdArticulo.trimmed();
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r)
        if (MSFlexGrid2->TextMatrix(r, 0).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QHash<QString, QString> FrmConsArticulos::cantidadesEnBorrador() const {
    QHash<QString, QString> cantidades;
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        const QString codigo = MSFlexGrid2->TextMatrix(r, 0).trimmed();
        if (!codigo.isEmpty()) cantidades.insert(codigo.toCaseFolded(), MSFlexGrid2->TextMatrix(r, 7));
    }
    return cantidades;
}

// ---------------------------------------------------------------- the query

void FrmConsArticulos::cargarArticulos(QString& Rubro, QString& Tipo, QString& Familia, QString& Proveedor,
                                       QString& Where, bool& Busqueda, bool& RepetirUltimaConsulta) {
    if (cargando_) return;
    cargando_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{cargando_};
    // Set while the rows go in (below); the list is drawn again as the load
    // ends, however it ends.
    struct SinDibujar {
        QWidget* w;
        const bool antes = w->updatesEnabled();
        ~SinDibujar() { w->setUpdatesEnabled(antes); }
    } sinDibujar{ListView1};

    const Steps::Reporter base = Utilidades::ReportaCon(QStringLiteral("CargarArticulos"));
    const Steps::Reporter reporta = [&base](const AppError& e) {
        gDisplay().CartelCerrar();
        return base(e);
    };

    QString carpeta, digito, Q, n;
    bool miniaturas = false, cancelado = false, terminar = false, conLista = false;
    qint16 nivel = 5;
    Db::RecordsetPtr rs, rsStock;
    auto esNulo = [](const QString& c) { return c.trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0; };
    auto agrega = [&Where](const QString& condicion) {
        if (!Where.isEmpty()) Where += QStringLiteral(" AND ");
        Where += condicion;
    };
    auto literal = [](const QString& v) { return Db::ConexionBD::FormateaLiteral(v, QStringLiteral("'")); };
    auto textoCaja = [this](const char* dataField) {
        return txtFields(AyudaFormulario::IndiceCampo(QString::fromLatin1(dataField), txtFields)).Text();
    };

    const bool preparado = Steps::run(
        {
            [&] {
                carpeta = ModGlobal::Cfg(QStringLiteral("RUTAIMAGENES")).trimmed();
                QString aux;
                ModGlobal::Cfg(QStringLiteral("ConsultaArticuloConImagen"), aux);
                digito = aux.trimmed().isEmpty() ? QStringLiteral("0") : aux.trimmed();
                miniaturas = chkImagenes->Value() != 0;
            },
            [&] { SSTab2->setTab(0); },
            [&] {
                nivel = 5;
                if (RepetirUltimaConsulta && UltimaConsulta.isEmpty()) terminar = true;
            },
            [&] {
                if (terminar) return;
                if (!Busqueda) Where.clear();
                if (!Rubro.trimmed().isEmpty()) {
                    agrega(esNulo(Rubro)
                               ? QStringLiteral(" IdRubro IS NULL")
                               : QStringLiteral("IdRubro = ") + literal(Utilidades::FormateaCodigo(Rubro, 4)));
                    nivel = 5;
                }
                if (!Tipo.trimmed().isEmpty()) {
                    agrega(esNulo(Tipo) ? QStringLiteral(" IdTipo IS NULL")
                                        : QStringLiteral("IdTipo = ") + literal(Utilidades::FormateaCodigo(Tipo, 4)));
                    nivel = 3;
                }
                if (!Familia.trimmed().isEmpty()) {
                    agrega(esNulo(Familia) ? QStringLiteral(" IdFamilia IS NULL")
                                           : QStringLiteral("IdFamilia LIKE ") + literal(Familia + u'%'));
                    nivel = 4;
                }
                if (!Proveedor.trimmed().isEmpty()) {
                    agrega(QStringLiteral("Proveedor = ") + literal(Proveedor));
                    nivel = 2;
                }
                if (Busqueda ||
                    (Tipo.trimmed().isEmpty() && Rubro.trimmed().isEmpty() && Proveedor.trimmed().isEmpty()))
                    nivel = 5;
            },
            [&] {
                if (!terminar) cierraCantidad();
            },
            [&] {
                if (!terminar) Encolumnar(nivel);
            },
            [&] {
                if (terminar) return;
                if (!Where.trimmed().isEmpty()) Where = QStringLiteral(" WHERE ") + Where;
            },
            [&] {
                if (terminar) return;
                bool c = false;
                gDisplay().CartelInicio(QStringLiteral("Cargando Articulos"), true);
                gDisplay().CartelMostrar(c, QVariant(QStringLiteral("Buscando..Espere por favor...")));
            },
            [&] {
                if (terminar) return;
                if (Where.trimmed().isEmpty())
                    Where = QStringLiteral(" where ");
                else
                    Where += QStringLiteral(" and ");
                if (EsCompras)
                    Where += QStringLiteral(" suspendidoc = 0 and suspendido = 0 ");
                else if (EsVentas)
                    Where += QStringLiteral(" suspendidov = 0 and suspendido = 0 ");
                else
                    Where += QStringLiteral(" suspendido = 0 ");
            },
            [&] {
                if (terminar) return;
                // The row limit is a setting: it goes into the text as a number or not at all.
                n = Db::ConexionBD::FormateaLiteral(gTopDefault, QStringLiteral("@"));
                const QString lista = textoCaja("LISTA");
                conLista = !lista.isEmpty();
                if (pListasCompras) {
                    // The code filter names its column after the article view; the
                    // supplier view answers to that name too.
                    Q = QStringLiteral("SELECT TOP ") + n +
                        QStringLiteral(" * FROM V_ConsDeRubroTipoProvArt AS VT_RubroTipoArtDesc ") + Where;
                } else if (conLista) {
                    const QString L = Utilidades::FormateaCodigo(lista.trimmed(), 4);
                    Q = QStringLiteral("SELECT TOP ") + n +
                        QStringLiteral(
                            " *, V_MA_Precios.IdLista AS IDLISTA, V_MA_Precios.ConIVA AS ConIVA, "
                            "V_MA_Precios.Precio1 AS Precio1, V_MA_Precios.Precio2 AS Precio2, "
                            "V_MA_Precios.Precio3 AS Precio3, V_MA_Precios.Precio4 AS Precio4, "
                            "V_MA_Precios.Precio5 AS Precio5, V_MA_Precios.PRECIO6 AS Precio6, "
                            "V_MA_Precios.PRECIO7 AS Precio7, V_MA_Precios.PRECIO8 AS Precio8 "
                            "FROM VT_RubroTipoArtDesc INNER JOIN V_MA_Precios ON "
                            "VT_RubroTipoArtDesc.IdArticulo = V_MA_Precios.IdArticulo ") +
                        Where + QStringLiteral(" AND (V_MA_Precios.IdLista = N") + literal(L) + u')';
                } else {
                    Q = QStringLiteral("SELECT TOP ") + n + QStringLiteral(" * FROM VT_RubroTipoArtDesc ") + Where;
                }
                if (RepetirUltimaConsulta) Q = UltimaConsulta;
            },
            [&] {
                if (!terminar) gConexion().AbreRecordset(Q, rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
            },
        },
        reporta);
    if (!preparado || terminar) return;

    bool hayFilas = rs && rs->IsOpen() && !rs->BOF() && !rs->Eof();
    const QHash<QString, QString> enBorrador = cantidadesEnBorrador();
    const Moneda recargo = RecargoCondicion;
    QString columnaPrecio;
    if (hayFilas) {
        const bool listo =
            Steps::run({
                           [&] {
                               columnaPrecio = ListaArticulos::ColumnaPrecio(textoCaja("CLASE"));
                               jPrecio = columnaPrecio;
                           },
                           [&] {
                               if (!miniaturas) return;
                               const QString raiz = Utilidades::AgregaBarra(ModGlobal::CarpetaPrograma()) +
                                                    rutaLocal(carpeta) + QStringLiteral("thumbs") + digito + u'/';
                               for (; !rs->Eof(); rs->MoveNext()) {
                                   const QString codigo = textoCampo(*rs, QStringLiteral("IdArticulo")).trimmed();
                                   const QString archivo = raiz + codigo + QStringLiteral(".bmp");
                                   const QString clave = QStringLiteral("ART_") + codigo;
                                   if (!ModGlobal::ExisteArchivo(archivo) || existeEnImage(clave)) continue;
                                   QImage imagen;
                                   if (!imagen.load(archivo)) throw AppError(481, QStringLiteral("Invalid picture"));
                                   ImageArticulos->Add(QIcon(QPixmap::fromImage(imagen)), clave);
                               }
                           },
                           [&] { ListView1->setSmallIcons(miniaturas ? ImageArticulos : ImageList1); },
                           // Back to the first row only after the thumbnails'
                           // walk: on a forward-only result that runs the
                           // statement again.
                           [&] {
                               if (miniaturas) rs->MoveFirst();
                           },
                       },
                       reporta);
        if (!listo) return;
    }

    // The emptied list has been drawn; the rows are drawn once, with the
    // columns fitted to them, when the load ends. Drawn at each progress
    // tick they would show a half-filled list for a moment, at the cost of
    // the whole list and its frame each time; the progress box still shows
    // the load going on and takes its cancel.
    ListView1->setUpdatesEnabled(false);
    QElapsedTimer reloj;
    while (hayFilas && !rs->Eof()) {
        QString codigo;
        Ui::ListItem item;
        bool enCesta = false;
        const bool sigue = Steps::run(
            {
                [&] {
                    codigo = textoCampo(*rs, QStringLiteral("IdArticulo")).trimmed();
                    enCesta = enBorrador.contains(codigo.toCaseFolded());
                },
                [&] {
                    item = ListView1->ListItems().Add(QString(), codigo);
                    if (miniaturas) {
                        if (existeEnImage(QStringLiteral("ART_") + codigo))
                            item.setSmallIcon(QStringLiteral("ART_") + codigo);
                        if (enCesta) item.setBold(0, true);
                    } else {
                        item.setSmallIcon(enCesta ? 3 : 4);
                        if (enCesta) item.setBold(0, true);
                    }
                },
                [&] {
                    item.setSubItems(1, textoCampo(*rs, QStringLiteral("Descripcion")).trimmed() +
                                            QStringLiteral(" (") +
                                            textoCampo(*rs, QStringLiteral("Presentacion")).trimmed() + u')');
                    item.setSubItems(2, QString());
                },
                [&] {
                    const QVariant valor = conLista ? ultimoCampo(*rs, columnaPrecio) : rs->Fields(columnaPrecio);
                    const Moneda precio = Utilidades::ValorNumerico(Utilidades::ValorCampo(valor, 0));
                    // A repeat of a load made without price list has no VAT mark to read.
                    const bool conIva = conLista && rs->HasField(QStringLiteral("coniva")) &&
                                        Utilidades::ValorCampo(rs->Fields(QStringLiteral("coniva")), false).toBool();
                    item.setSubItems(3, ListaArticulos::TextoPrecio(precio, recargo, conLista, conIva));
                },
                [&] {
                    auto par = [&](const char* cod, const char* desc) -> QString {
                        return textoCampo(*rs, QString::fromLatin1(cod)) + u'-' +
                               textoCampo(*rs, QString::fromLatin1(desc));
                    };
                    if (nivel >= 2) item.setSubItems(4, par("idTipo", "DescrTipo"));
                    if (nivel >= 3) item.setSubItems(5, par("idRubro", "DescrRubros"));
                    if (nivel >= 4) item.setSubItems(6, par("IdFamilia", "DescrFamilia"));
                    if (nivel >= 5)
                        item.setSubItems(7, pListasCompras ? par("Proveedor", "razon_social")
                                                           : par("CuentaProveedor", "NombreProveedor"));
                },
                [&] {
                    if (!enCesta) return;
                    // From the description to the last category filled: sub-item
                    // 3 at level 2 (the brand) to sub-item 7 at level 5 (the supplier).
                    for (int c = 1; c <= nivel + 2; ++c) {
                        item.setBold(c, true);
                        item.setForeColor(c, kAzulOscuro);
                    }
                    item.setSubItems(8, enBorrador.value(codigo.toCaseFolded()));
                },
                [&] {
                    item.setSubItems(
                        9, Numeros::TextoDeValor(Utilidades::ValorCampo(rs->Fields(QStringLiteral("fhultimocosto")))));
                },
                [&] {
                    const QString clave =
                        Utilidades::FormateaCodigo(rs->Fields(QStringLiteral("IdArticulo")).toString(), 25);
                    gConexion().AbreRecordset(QStringLiteral("SELECT sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE "
                                                             "IDARTICULO =") +
                                                  literal(clave) + QStringLiteral(" group by idarticulo"),
                                              rsStock, Db::adOpenForwardOnly, Db::adLockReadOnly);
                    if (!rsStock->BOF() && !rsStock->Eof())
                        item.setSubItems(10, Numeros::TextoPorDefecto(
                                                 Utilidades::ValorNumerico(rsStock->Fields(QStringLiteral("stock")))));
                },
                [&] {
                    rs->MoveNext();
                    // Each tick repaints and lets the window's events run (the
                    // cancel among them): after the first row, then a few
                    // times a second, never once per row.
                    if (reloj.isValid() && !reloj.hasExpired(kIntervaloAvance)) return;
                    reloj.start();
                    const QVariant linea =
                        rs->Eof() ? QVariant(QString()) : QVariant(textoCampo(*rs, QStringLiteral("IdArticulo")));
                    gDisplay().CartelMostrar(cancelado, linea);
                },
            },
            reporta);
        if (!sigue) return;
        if (cancelado) {
            UltimaConsulta.clear();
            break;
        }
    }

    Steps::run({
                   [&] { gDisplay().CartelCerrar(); },
                   [&] {
                       if (rsStock) gConexion().CierraRecordset(rsStock);
                       rsStock.reset();
                   },
                   [&] {
                       if (!cancelado) UltimaConsulta = Q;
                   },
               },
               reporta);
    // The columns make room for the cells just loaded.
    AjustaColumnas();
}
