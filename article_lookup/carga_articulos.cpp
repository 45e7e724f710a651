// The article list of the lookup: its eleven columns and the one query that
// fills it, by category, by search condition or as the last load again.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSet>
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

// A column of the result, found once by its name: the first of that name,
// as the recordset finds a name, or with `ultima` the last.
class Columna {
public:
    // Without a result (a load without rows) the column stands nowhere.
    Columna(const Db::Recordset* rs, const QString& nombre, bool ultima = false) : nombre_(nombre) {
        for (int i = 0; rs && i < rs->FieldCount(); ++i)
            if (rs->FieldName(i).compare(nombre, Qt::CaseInsensitive) == 0) {
                posicion_ = i;
                if (!ultima) break;
            }
    }
    bool existe() const { return posicion_ >= 0; }
    // Its value in the current row; a column the result lacks raises the
    // recordset's own error for the name.
    QVariant de(const Db::Recordset& rs) const { return posicion_ >= 0 ? rs.Fields(posicion_) : rs.Fields(nombre_); }

private:
    QString nombre_;
    int posicion_ = -1;
};

// The columns the list reads from each row.
struct Columnas {
    Columnas(const Db::Recordset* rs, const QString& columnaPrecio, bool listasCompras)
        : idArticulo(rs, QStringLiteral("IdArticulo")),
          descripcion(rs, QStringLiteral("Descripcion")),
          presentacion(rs, QStringLiteral("Presentacion")),
          precio(rs, columnaPrecio),
          // With a price list the query adds the list's prices after the
          // article's own columns under the same names, and the list's are
          // the ones that count.
          precioUltimo(rs, columnaPrecio, true),
          conIva(rs, QStringLiteral("coniva")),
          idTipo(rs, QStringLiteral("idTipo")),
          descrTipo(rs, QStringLiteral("DescrTipo")),
          idRubro(rs, QStringLiteral("idRubro")),
          descrRubros(rs, QStringLiteral("DescrRubros")),
          idFamilia(rs, QStringLiteral("IdFamilia")),
          descrFamilia(rs, QStringLiteral("DescrFamilia")),
          proveedor(rs, listasCompras ? QStringLiteral("Proveedor") : QStringLiteral("CuentaProveedor")),
          nombreProveedor(rs, listasCompras ? QStringLiteral("razon_social") : QStringLiteral("NombreProveedor")),
          fhUltimoCosto(rs, QStringLiteral("fhultimocosto")) {}
    Columna idArticulo, descripcion, presentacion, precio, precioUltimo, conIva, idTipo, descrTipo, idRubro,
        descrRubros, idFamilia, descrFamilia, proveedor, nombreProveedor, fhUltimoCosto;
};

// A field's value as the list shows it (a Null as empty text).
QString texto(const Db::Recordset& rs, const Columna& c) {
    const QVariant valor = c.de(rs);
    // A text is itself (most fields are), without the general conversion's copies.
    if (valor.typeId() == QMetaType::QString) return *static_cast<const QString*>(valor.constData());
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(valor));
}

// A picture path written with backslashes, as the settings keep it, on this machine.
QString rutaLocal(QString ruta) { return ruta.replace(u'\\', u'/'); }

// How many articles one stock statement asks for: the default row limit in
// one statement, and never more values than a server takes in one request.
constexpr int kArticulosPorConsultaStock = 1000;

// An article code as the stock table's collation compares it: without case
// and without trailing blanks.
QString claveComparada(const QString& codigo) {
    qsizetype n = codigo.size();
    while (n > 0 && codigo.at(n - 1) == u' ') --n;
    return codigo.left(n).toCaseFolded();
}

// The total stock over all depots of each listed article (its code fitted to
// the code's width, as the stock rows key it), in one statement for the
// whole list: the text the list shows, by claveComparada of the code; an
// article without stock rows has none.
QHash<QString, QString> stockDeArticulos(const QStringList& claves) {
    QHash<QString, QString> stock;
    for (qsizetype desde = 0; desde < claves.size(); desde += kArticulosPorConsultaStock) {
        QString sql =
            QStringLiteral("SELECT IDARTICULO, sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO IN (");
        const qsizetype hasta = std::min<qsizetype>(claves.size(), desde + kArticulosPorConsultaStock);
        for (qsizetype i = desde; i < hasta; ++i) {
            if (i > desde) sql += u',';
            sql += Db::ConexionBD::FormateaLiteral(claves.at(i), QStringLiteral("'"));
        }
        sql += QStringLiteral(") group by idarticulo");
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(sql, rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
        for (; !rs->Eof(); rs->MoveNext())
            stock.insert(claveComparada(rs->Fields(0).toString()),
                         Numeros::TextoPorDefecto(Utilidades::ValorNumerico(rs->Fields(1))));
        gConexion().CierraRecordset(rs);
    }
    return stock;
}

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
    QString texto = Utilidades::AlineaDerecha(ModGlobal::FmtMoneda(precio, -1, false), 10);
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

    // Since the progress window last showed a line.
    QElapsedTimer reloj;
    QString carpeta, digito, Q, n;
    bool miniaturas = false, cancelado = false, terminar = false, conLista = false;
    qint16 nivel = 5;
    Db::RecordsetPtr rs;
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
                reloj.start();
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
        const bool listo = Steps::run({
                                          [&] {
                                              columnaPrecio = ListaArticulos::ColumnaPrecio(textoCaja("CLASE"));
                                              jPrecio = columnaPrecio;
                                          },
                                          [&] {
                                              if (!miniaturas) return;
                                              const QString raiz =
                                                  Utilidades::AgregaBarra(ModGlobal::CarpetaPrograma()) +
                                                  rutaLocal(carpeta) + QStringLiteral("thumbs") + digito + u'/';
                                              const Columna idArticulo(rs.get(), QStringLiteral("IdArticulo"));
                                              for (; !rs->Eof(); rs->MoveNext()) {
                                                  const QString codigo = texto(*rs, idArticulo).trimmed();
                                                  const QString archivo = raiz + codigo + QStringLiteral(".bmp");
                                                  const QString clave = QStringLiteral("ART_") + codigo;
                                                  if (!ModGlobal::ExisteArchivo(archivo) || existeEnImage(clave))
                                                      continue;
                                                  QImage imagen;
                                                  if (!imagen.load(archivo))
                                                      throw AppError(481, QStringLiteral("Invalid picture"));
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
    // the load going on and takes its cancel. So the rows are made whole as
    // they are read and join the list together once read: the list hears
    // of them once, and each row carries its total stock, read for the whole
    // list by one statement instead of one a row. A cancel or an error keeps
    // the rows read so far, with their stock.
    struct Fila {
        Ui::ListRow celdas;
        // The code as the stock rows key it, that code as they compare it,
        // and whether the article is in the basket.
        QString claveStock, comparada;
        bool enCesta = false;
    };
    QList<Fila> filas;
    filas.reserve(int(std::clamp(Numeros::Val(gTopDefault), 0.0, 10000.0)));
    auto ponFilas = [&] {
        const bool seguir = Steps::run({[&] {
                                           QStringList claves;
                                           QSet<QString> pedidas;
                                           for (const Fila& f : std::as_const(filas))
                                               if (!pedidas.contains(f.comparada)) {
                                                   pedidas.insert(f.comparada);
                                                   claves.append(f.claveStock);
                                               }
                                           const QHash<QString, QString> stock = stockDeArticulos(claves);
                                           for (Fila& f : filas) {
                                               const auto it = stock.constFind(f.comparada);
                                               if (it != stock.cend()) f.celdas.texts[10] = *it;
                                           }
                                       }},
                                       reporta);
        QList<Ui::ListRow> celdas;
        celdas.reserve(filas.size());
        for (Fila& f : filas) celdas.append(std::move(f.celdas));
        const QList<Ui::ListItem> items = ListView1->ListItems().Add(celdas);
        // An article in the basket shows bold, from the description to the
        // last category filled in dark blue: sub-item 3 at level 2 (the
        // brand) to sub-item 7 at level 5 (the supplier).
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!filas[i].enCesta) continue;
            Ui::ListItem item = items[i];
            item.setBold(0, true);
            for (int c = 1; c <= nivel + 2; ++c) {
                item.setBold(c, true);
                item.setForeColor(c, kAzulOscuro);
            }
        }
        return seguir;
    };

    ListView1->setUpdatesEnabled(false);
    // The columns read from each row, found once: by name each row would
    // look each name up again.
    const Columnas col(hayFilas ? rs.get() : nullptr, columnaPrecio, pListasCompras);
    // In thumbnail mode an article shows its own picture when one is loaded.
    auto miniatura = [&](const QString& codigo) {
        const QString clave = QStringLiteral("ART_") + codigo;
        return existeEnImage(clave) ? ImageArticulos->IndexOf(clave) : 0;
    };
    // The row being read; its steps are made once for the whole load.
    Fila fila;
    QStringList& celdas = fila.celdas.texts;
    QString codigo;
    bool leido = false;
    const std::vector<Steps::Step> pasosFila = {
        [&] {
            codigo = texto(*rs, col.idArticulo).trimmed();
            fila.enCesta = !enBorrador.isEmpty() && enBorrador.contains(codigo.toCaseFolded());
            celdas[0] = codigo;
            fila.celdas.smallIcon = miniaturas ? miniatura(codigo) : (fila.enCesta ? 3 : 4);
            leido = true;
        },
        [&] {
            celdas[1] = texto(*rs, col.descripcion).trimmed() + QStringLiteral(" (") +
                        texto(*rs, col.presentacion).trimmed() + u')';
        },
        [&] {
            const QVariant valor = (conLista ? col.precioUltimo : col.precio).de(*rs);
            const Moneda precio = Utilidades::ValorNumerico(Utilidades::ValorCampo(valor, 0));
            // A repeat of a load made without price list has no VAT mark to read.
            const bool conIva =
                conLista && col.conIva.existe() && Utilidades::ValorCampo(col.conIva.de(*rs), false).toBool();
            celdas[3] = ListaArticulos::TextoPrecio(precio, recargo, conLista, conIva);
        },
        [&] {
            auto par = [&](const Columna& cod, const Columna& desc) -> QString {
                return texto(*rs, cod) + u'-' + texto(*rs, desc);
            };
            if (nivel >= 2) celdas[4] = par(col.idTipo, col.descrTipo);
            if (nivel >= 3) celdas[5] = par(col.idRubro, col.descrRubros);
            if (nivel >= 4) celdas[6] = par(col.idFamilia, col.descrFamilia);
            if (nivel >= 5) celdas[7] = par(col.proveedor, col.nombreProveedor);
        },
        [&] {
            if (fila.enCesta) celdas[8] = enBorrador.value(codigo.toCaseFolded());
        },
        [&] { celdas[9] = Numeros::TextoDeValor(Utilidades::ValorCampo(col.fhUltimoCosto.de(*rs))); },
        [&] {
            fila.claveStock = Utilidades::FormateaCodigo(col.idArticulo.de(*rs).toString(), 25);
            fila.comparada = claveComparada(fila.claveStock);
            filas.append(std::move(fila));
            leido = false;
        },
        [&] {
            rs->MoveNext();
            // A cancel pressed while the progress window showed its
            // first line stops the load after its first row. Each
            // tick shows the next code and lets the window's events
            // run (a cancel among them) a few times a second, never
            // once per row: a load shorter than that shows the
            // window's first line until it ends.
            if (!reloj.hasExpired(kIntervaloAvance)) {
                cancelado = gDisplay().Cancelado();
                return;
            }
            reloj.start();
            const QVariant linea = rs->Eof() ? QVariant(QString()) : QVariant(texto(*rs, col.idArticulo));
            gDisplay().CartelMostrar(cancelado, linea);
        },
    };
    while (hayFilas && !rs->Eof()) {
        fila = Fila{};
        celdas = QStringList(11);
        codigo.clear();
        leido = false;
        const bool sigue = Steps::run(pasosFila, reporta);
        if (!sigue) {
            // Left on an error: the row being read stays in the list with
            // the cells filled before the error.
            if (leido) filas.append(std::move(fila));
            ponFilas();
            return;
        }
        if (cancelado) {
            UltimaConsulta.clear();
            break;
        }
    }
    if (!ponFilas()) return;

    Steps::run({
                   [&] { gDisplay().CartelCerrar(); },
                   [&] {
                       if (!cancelado) UltimaConsulta = Q;
                   },
               },
               reporta);
    // The columns make room for the cells just loaded.
    AjustaColumnas();
}
