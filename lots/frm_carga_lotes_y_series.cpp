#include "lots/frm_carga_lotes_y_series.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "common/window_setup.h"
#include "lots/clave_lote_serie.h"
#include "platform/db/conexion_bd.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

namespace {

// The height of the notice of a depot without stock, below the grid: two
// lines of the dialog's text.
constexpr int kAltoAviso = 480;

// Numbers read from the grid as they were written there or typed: the
// region's separator or a point, 0 when none.
double lee(const QString& texto) { return Numeros::ValorCantidad(texto); }
QString escribe(double valor) { return Numeros::TextoPorDefecto(valor); }

}  // namespace

FrmCargaLotesySeries::FrmCargaLotesySeries(QWidget* parent)
    : DialogoGrillaLotes(
          {.nombre = QStringLiteral("FrmCargaLotesySeries"),
           .titulo = QStringLiteral("Numeros de Serie"),
           .botones = {{QStyle::SP_ArrowDown, "Llenar las demas celdas con el valor de las seleccionadas (F3)",
                        Qt::Key_F3},
                       {QStyle::SP_DialogResetButton, "Blanquear las Celdas a partir de la celda seleccionada (F4)",
                        Qt::Key_F4}},
           .textoAceptar = QStringLiteral("F2 &Aceptar"),
           .ayudaAceptar = {},
           .columnaCantidad = ColCantidad,
           .puntosLetra = 8},
          parent) {
    new Ui::KeyPreview(this, [this](int& k, int s) { Form_KeyDown(k, s); });
    lblSinStock = new QLabel(this);
    lblSinStock->setObjectName(QStringLiteral("lblSinStock"));
    lblSinStock->setGeometry(Ui::TwipsRect(0, 720 + 2895 - kAltoAviso, 6615, kAltoAviso));
    lblSinStock->setWordWrap(true);
    lblSinStock->setAlignment(Qt::AlignCenter);
    lblSinStock->hide();
    Form_Load();
}

FrmCargaLotesySeries::~FrmCargaLotesySeries() = default;

void FrmCargaLotesySeries::Form_Load() {
    DialogoGrillaLotes::Form_Load();
    Steps::runSkipping({[&] {
        FormatoSerieAsterisco = ModGlobal::Cfg(QStringLiteral("ART_FormatoSerieAsterisco"))
                                    .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    }});
}

QString FrmCargaLotesySeries::ClaveFila(int fila) const {
    return Lotes::ClaveLoteSerie(MSFlexGrid1->TextMatrix(fila, ColLote), MSFlexGrid1->TextMatrix(fila, ColSerie));
}

bool FrmCargaLotesySeries::esFilaSerie(int fila) const {
    return EsConsultaDeSerieLote && EsSerie && !MSFlexGrid1->TextMatrix(fila, ColSerie).trimmed().isEmpty();
}

// ---------------------------------------------------------------- loading

void FrmCargaLotesySeries::CargaDatos() {
    const QString deposito = QStringLiteral("(Deposito: ") + Deposito + u')';
    Steps::runSkipping({
        [&] { EsSerieYLote = EsSerie && EsLote; },
        [&] {
            if (EsTalle) {
                setWindowTitle(QStringLiteral("Talles, Colores, Sexo ") + deposito);
                // A size article is handled as tracked by serial number only.
                if (EsSerieYLote) EsSerieYLote = EsLote = false;
            } else if (EsSerieYLote) {
                setWindowTitle(QStringLiteral("Números de Lote y Serie ") + deposito);
            } else if (EsSerie) {
                setWindowTitle(QStringLiteral("Números de Serie ") + deposito);
            } else if (EsLote) {
                setWindowTitle(QStringLiteral("Números de Lote ") + deposito);
            }
        },
        [&] {
            QStringList palabras = ArticuloDescripcion.split(u' ');
            for (QString& p : palabras)
                if (!p.isEmpty()) p = p.left(1).toUpper() + p.mid(1).toLower();
            lblArticulo->setText(palabras.join(u' '));
        },
        [&] { InicializaGrid(); },
        [&] { VerificaAnteriores(); },
        [&] { VerificaExistenciasEnGrilla(); },
        [&] { AjustaAnchoColumnas(); },
        [&] { celdaInicial(); },
    });
}

void FrmCargaLotesySeries::celdaInicial() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Rows() <= g.FixedRows()) return;
    const int columna = EsConsultaDeSerieLote ? int(ColCantidad) : 1;
    if (columna >= g.Cols()) return;
    const QSignalBlocker sinEventos(g);
    g.setRow(g.FixedRows());
    g.setCol(columna);
}

void FrmCargaLotesySeries::InicializaGrid() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (EsConsultaDeSerieLote) {
        g.Clear();
        g.setRows(1);
        g.setCols(4);
        g.setFixedCols(2);
        g.setTextMatrix(0, ColLote, EsTalle ? QStringLiteral("TALLE-COLOR-SEXO") : QStringLiteral("LOTE"));
        g.setTextMatrix(0, ColSerie, QStringLiteral("SERIE"));
        g.setTextMatrix(0, ColStock, QStringLiteral("CANT. STOCK"));
        g.setTextMatrix(0, ColCantidad, QStringLiteral("CANT. "));
        g.setColAlignment(ColLote, Ui::flexAlignCenterTop);
        g.setColAlignment(ColSerie, Ui::flexAlignCenterTop);
        return;
    }
    g.setRows(int(Numeros::RedondeaPar(Cantidad + 1)));
    if (EsSerie) g.setTextMatrix(0, 1, QStringLiteral("Número de Serie"));
    g.setColWidth(0, 0);
}

void FrmCargaLotesySeries::VerificaAnteriores() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (!EsConsultaDeSerieLote) {
        QString lista = EsSerieYLote ? SeriesAnteriores : SeriesAnteriores + LotesAnteriores;
        if (Utilidades::QuitaCaracteres(lista, QStringLiteral("|")).trimmed().isEmpty()) return;
        lista = lista.trimmed();
        for (int i = 0; i < 2 && lista.startsWith(u'|'); ++i) lista.remove(0, 1);
        if (!lista.contains(u'|')) return;
        int fila = 1;
        qsizetype desde = 0;
        while (desde < lista.size() && fila < g.Rows()) {
            const qsizetype barra = lista.indexOf(u'|', desde);
            if (barra < 0) break;
            g.setTextMatrix(fila++, 1, lista.mid(desde, barra - desde));
            desde = barra + 1;
            if (QStringView(lista).mid(desde).trimmed().isEmpty()) break;
        }
        return;
    }

    // The stock rows, one per lot and serial number. A key's stock is the sum
    // of its balances in every position and in none: a lot on two shelves
    // whose issues went out without a position holds what is left of the
    // three together, and is offered only while that is above zero. A serial
    // number is one row whatever lot its balances carry.
    const QString sql =
        QStringLiteral("SELECT ") + (EsSerie ? QStringLiteral("MIN(NROLOTE) AS NROLOTE") : QStringLiteral("NROLOTE")) +
        QStringLiteral(", NROSERIE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ") +
        Db::ConexionBD::FormateaLiteral(Utilidades::FormateaCodigo(Articulo.trimmed(), 25), QStringLiteral("'")) +
        QStringLiteral(" AND IDDEPOSITO = ") + Db::ConexionBD::FormateaLiteral(Deposito, QStringLiteral("'")) +
        (EsSerie ? QStringLiteral(" GROUP BY NROSERIE HAVING ROUND(SUM(CANTIDAD), 6) > 0 ORDER BY MIN(NROLOTE), "
                                  "NROSERIE ")
                 : QStringLiteral(" GROUP BY NROLOTE, NROSERIE HAVING ROUND(SUM(CANTIDAD), 6) > 0 ORDER BY NROLOTE, "
                                  "NROSERIE "));
    struct FilaStock {
        QString lote, serie;
        double stock = 0;
        double tomado = 0;
    };
    QVector<FilaStock> filas;
    QHash<QString, int> filaDeClave;
    // A serial article's rows go by serial number alone, whatever the lot.
    const auto claveDe = [&](const QString& lote, const QString& serie) {
        return (EsSerie ? Lotes::ClaveLoteSerie(QString(), serie) : Lotes::ClaveLoteSerie(lote, serie)).toCaseFolded();
    };
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(sql, rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString lote = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("NroLote"))).trimmed();
        const QString serie = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("NroSerie"))).trimmed();
        const double stock = Utilidades::ValorCampoNumero(rs->Fields(QStringLiteral("Cantidad")));
        const QString clave = claveDe(lote, serie);
        if (const auto it = filaDeClave.constFind(clave); it != filaDeClave.constEnd()) {
            filas[it.value()].stock += stock;
            continue;
        }
        filaDeClave.insert(clave, int(filas.size()));
        filas.append({lote, serie, stock});
    }
    gConexion().CierraRecordset(rs);

    // What the stored voucher this one replaces took is stock it may take
    // again: a key above zero offers its stock and that; one the voucher
    // emptied, or that other movements have since taken below zero, offers
    // what the voucher took, as its save accepts a correction that takes
    // no more of it. Such a key takes its place in lot order.
    QVector<int> ordenTomado;
    for (const Stock::TomadoComprobante::LoteSerie& t : TomadoReemplazado) {
        if (t.cantidad <= 0 || (EsSerie ? t.serie : t.lote).isEmpty()) continue;
        const QString clave = claveDe(t.lote, t.serie);
        int indice = filaDeClave.value(clave, -1);
        if (indice < 0) {
            const auto antes = [&](const FilaStock& f) {
                const int porLote = t.lote.compare(f.lote, Qt::CaseInsensitive);
                return porLote < 0 || (porLote == 0 && t.serie.compare(f.serie, Qt::CaseInsensitive) < 0);
            };
            indice = int(std::find_if(filas.cbegin(), filas.cend(), antes) - filas.cbegin());
            filas.insert(indice, {t.lote, t.serie, 0});
            for (int& i : filaDeClave)
                if (i >= indice) ++i;
            for (int& i : ordenTomado)
                if (i >= indice) ++i;
            filaDeClave.insert(clave, indice);
        }
        filas[indice].stock += t.cantidad;
        if (filas[indice].tomado == 0) ordenTomado.append(indice);
        filas[indice].tomado += t.cantidad;
    }

    stockSerie_ = QVector<double>(1, 0.0);
    tomadoFila_ = QVector<double>(1, 0.0);
    filasTomadas_.clear();
    for (const FilaStock& f : filas) {
        const int fila = g.Rows();
        g.setRows(fila + 1);
        stockSerie_.append(f.stock);
        tomadoFila_.append(f.tomado);
        if (EsSerie) {
            g.setTextMatrix(fila, ColSerie, f.serie);
        } else {
            g.setTextMatrix(fila, ColLote, f.lote);
            g.setTextMatrix(fila, ColSerie, f.serie);
            g.setTextMatrix(fila, ColStock, escribe(f.stock));
        }
    }
    for (int i : ordenTomado) filasTomadas_.append(i + 1);
    const bool hubo = !filas.isEmpty();

    // An earlier choice whose stock has gone stays on the list, with its lot
    // and serial number where they belong.
    QStringList anteriores;
    CmnCptes().DescomponeSerieLote(Lotes, anteriores);
    QStringList claves;
    for (int fila = 1; fila < g.Rows(); ++fila) claves << ClaveFila(fila);
    for (const QString& clave : anteriores) {
        if (clave.isEmpty() || clave == QString(Lotes::SeparadorClave)) continue;
        if (ModGlobal::BuscaEnArreglo(claves, clave) >= 0) continue;
        const int fila = g.Rows();
        g.setRows(fila + 1);
        stockSerie_.append(0);
        tomadoFila_.append(0);
        const qsizetype corte = clave.indexOf(Lotes::SeparadorClave);
        g.setTextMatrix(fila, ColLote, corte < 0 ? clave : clave.left(corte));
        g.setTextMatrix(fila, ColSerie, corte < 0 ? QString() : clave.mid(corte + 1));
        g.setTextMatrix(fila, ColStock, QStringLiteral("0"));
        g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
        claves << ClaveFila(fila);
    }

    // The blank row: units issued without lot or serial number. A depot that
    // holds none of the article offers it all the same, and says so: the
    // storekeeper sees why no row is listed and what the blank row does
    // (its earlier quantity comes back; the lots listed for their earlier
    // choice have no stock to give it back).
    g.setRows(g.Rows() + 1);
    stockSerie_.append(0);
    tomadoFila_.append(0);
    if (!hubo) avisaSinStock();
    if (Lotes.isEmpty()) return;
    for (int fila = hubo ? 1 : g.Rows() - 1; fila < g.Rows(); ++fila) {
        const qint32 posicion = CmnCptes().Busca_Lotes_Series(Lotes, ClaveFila(fila));
        if (posicion == 0) continue;
        g.setTextMatrix(fila, ColCantidad, escribe(lee(CmnCptes().ExtraeSerieLote(Series, qint16(posicion)))));
    }
}

void FrmCargaLotesySeries::avisaSinStock() {
    const QString sinQue = EsSerieYLote ? QStringLiteral("sin lote ni número de serie")
                           : EsSerie    ? QStringLiteral("sin número de serie")
                                        : QStringLiteral("sin lote");
    lblSinStock->setText(QStringLiteral("El depósito %1 no tiene stock de este artículo. Lo que informe en la fila en "
                                        "blanco sale %2.")
                             .arg(Deposito.trimmed(), sinQue));
    // The grid makes room for the notice below it.
    MSFlexGrid1->Move(0, 720, 6615, 2895 - kAltoAviso);
    lblSinStock->show();
}

void FrmCargaLotesySeries::VerificaExistenciasEnGrilla() {
    if (!EsConsultaDeSerieLote) return;
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (!LotesExistentes.isEmpty()) {
        QStringList claves, cantidades;
        Steps::runSkipping({[&] { CmnCptes().DescomponeSerieLote(LotesExistentes, claves); },
                            [&] { CmnCptes().DescomponeSerieLote(SeriesExistentes, cantidades); }});
        QStringList partesLote, clavesFila;
        for (int fila = 1; fila < g.Rows(); ++fila) {
            partesLote << g.TextMatrix(fila, ColLote).trimmed() + Lotes::SeparadorClave;
            clavesFila << ClaveFila(fila);
        }
        for (qsizetype i = 0; i < claves.size(); ++i) {
            const QString& clave = claves[i];
            if (clave.isEmpty()) continue;
            // A serial number held by another line is taken off its own row;
            // a lot off the first row of that lot.
            qint16 indice = ModGlobal::BuscaEnArreglo(clavesFila, clave);
            if (indice < 0 && clave.endsWith(Lotes::SeparadorClave))
                indice = ModGlobal::BuscaEnArreglo(partesLote, clave);
            if (indice < 0) continue;
            const int fila = indice + 1;
            const double tenida = lee(i < cantidades.size() ? cantidades[i] : QString());
            if (esFilaSerie(fila)) {
                if (fila < stockSerie_.size()) stockSerie_[fila] -= tenida;
                g.setTextMatrix(fila, ColStock, escribe(fila < stockSerie_.size() ? stockSerie_[fila] : -tenida));
            } else {
                g.setTextMatrix(fila, ColStock, escribe(lee(g.TextMatrix(fila, ColStock)) - tenida));
            }
        }
    }
    if (Lotes.isEmpty()) {
        for (int fila = 1; fila < g.Rows(); ++fila) g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
        ProponeCantidades();
    }
}

void FrmCargaLotesySeries::ProponeCantidades() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    double resto = Cantidad;
    // What the replaced voucher took comes first, in the order it took it
    // and up to what it took, as far as the row still offers it.
    for (int fila : filasTomadas_) {
        if (resto <= 0) break;
        if (fila >= g.Rows() || fila >= tomadoFila_.size()) continue;
        const double tomada = lee(g.TextMatrix(fila, ColCantidad));
        const double ofrece =
            esFilaSerie(fila) && fila < stockSerie_.size() ? stockSerie_[fila] : lee(g.TextMatrix(fila, ColStock));
        const double q = std::min({tomadoFila_[fila], ofrece - tomada, resto});
        if (q <= 0) continue;
        g.setTextMatrix(fila, ColCantidad, escribe(tomada + q));
        resto -= q;
    }
    // Then the rows in their order.
    for (int fila = 1; fila < g.Rows() && resto > 0; ++fila) {
        const double tomada = lee(g.TextMatrix(fila, ColCantidad));
        // A row whose stock the other lines have used up offers nothing; what
        // is proposed on it already stays.
        const double stock = std::max({0.0, lee(g.TextMatrix(fila, ColStock)), tomada});
        if (tomada + resto <= stock) {
            g.setTextMatrix(fila, ColCantidad, escribe(tomada + resto));
            resto = 0;
        } else {
            g.setTextMatrix(fila, ColCantidad, escribe(stock));
            resto = Cantidad - SumaFilas(-1);
        }
    }
}

void FrmCargaLotesySeries::CompletaCantidades() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    double resto = Cantidad;
    for (int fila = 1; fila < g.Rows(); ++fila) {
        double q = std::min(Utilidades::ValorMoneda(g.TextMatrix(fila, ColStock)), resto);
        if (q == 0 && resto > 0) q = resto;
        resto -= q;
        g.setTextMatrix(fila, ColCantidad, escribe(q));
        if (resto <= 0) break;
    }
}

void FrmCargaLotesySeries::AjustaAnchoColumnas() { ajustaAnchos(); }
