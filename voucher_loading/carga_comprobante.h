#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "common/moneda.h"
#include "platform/db/conexion_bd.h"

class ClsCmnCptes;
namespace Ui {
class FlexGrid;
}

// The working state of one call of ClsCmnCptes::AsignarDatosComprobante,
// shared by its stages (one file each): the header, frame and queries; the
// tasks; the article-line loop and other concepts; and the article-line step
// in five stages that fill one row of the article grid in turn.
namespace CargaComprobante {

// The suite's sibling programs whose loading rules differ, by executable
// name (compared without regard to case with ModGlobal::ProgramaEnCurso):
// the sales program that only makes delivery notes,
QString ProgramaSoloRemitos();
// the program that lists and delivers pending deliveries,
QString ProgramaEntregasPendientes();
// and the sales program that turns orders into invoices.
QString ProgramaPedidosAFacturas();
bool EsPrograma(const QString& nombre);

// Texts compare without regard to case; values reach statements as literals.
inline bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
inline bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
inline QString literal(const QString& texto) { return Db::ConexionBD::FormateaLiteral(texto, QStringLiteral("'")); }

// Leaves the loader: thrown when the operator answers neither 4 nor 5.
struct Abandono {};

struct Parametros {
    QString TC;
    QString SucNroLetra;
    QString IdComplemento;
    Ui::FlexGrid* grillaTareas = nullptr;
    Ui::FlexGrid* grillaArticulos = nullptr;
    Ui::FlexGrid* grillaOtros = nullptr;
    bool Compras = false;
    QString Proveedor;
    qint16* IdRepartoRM = nullptr;
    bool ConvertirMoneda = false;
    QString WhrTareas;
    QString CpteDestino;
    QString* LetraDestino = nullptr;
};

class Cargador {
public:
    Cargador(ClsCmnCptes& clase, const Parametros& p) : cls(clase), p(p) {}

    // Runs the whole load; returns the header recordset (null when the
    // operator left on an error).
    Db::RecordsetPtr ejecuta();

private:
    // One operation under the loader's error trap: 4 repeats it, 5 goes on
    // with the next, any other answer leaves the loader (Abandono).
    void t(const std::function<void()>& paso);

    void preparaConsultas();
    void corrigeImpuestos();
    void etapaTareas();
    void etapaLineas();
    void etapaOtrosConceptos();
    void filaOtroConcepto();
    // Runs `fila` for every record of a stage's recordset: the first record
    // takes the grid's last row, each further one a new row, and one empty
    // row follows the last. An empty recordset leaves the grid untouched.
    void recorreFilas(const Db::RecordsetPtr& rs, Ui::FlexGrid& grilla, const std::function<void()>& fila);
    // An amount of a task or other-concept record as the grids show it: times
    // the exchange rate when asked, with the configured decimals.
    QString montoFormateado(const Db::RecordsetPtr& rs, const char* nombre) const;

    // The article-line step, run on the grid's last row; each stage returns
    // false when the line is dropped.
    void pasoLinea();
    bool cantidadesAAplicar();
    bool articuloYPrecios();
    void atributosArticulo();
    void importesLotes();
    void medidasYCierre();

    // The application query: the quantity that vouchers made from this one
    // took of the line's article (0 without a row).
    double cantidadAplicadaDestinos();

    // Cells of the article grid's last row (read again for every cell).
    int filaArticulo() const;
    void celda(int col, const QString& valor);
    QString leeCelda(int col) const;

    // Field readers of a recordset's current row: the value through
    // ValorCampo, as trimmed text, as an amount, as a double; Null tests.
    static QVariant campo(const Db::RecordsetPtr& rs, const char* nombre);
    static QString texto(const Db::RecordsetPtr& rs, const char* nombre);
    static Moneda importe(const Db::RecordsetPtr& rs, const char* nombre);
    static double numero(const Db::RecordsetPtr& rs, const char* nombre);
    static bool esNulo(const Db::RecordsetPtr& rs, const char* nombre);
    static bool verdadero(const Db::RecordsetPtr& rs, const char* nombre);

    ClsCmnCptes& cls;
    Parametros p;

    // Flags and values set once per call.
    bool preciosFinales = false;
    bool descargaStockRemitos = false;
    bool entregaParcialRemito = true;
    bool sistemaCompras = false;
    bool signoOpuesto = false;
    qint16 limiteLineas = 9999;
    QString prefijo;
    QString condicion;

    Db::RecordsetPtr rsCabecera;
    Db::RecordsetPtr rsLineas;
    Db::RecordsetPtr rsTareas;
    Db::RecordsetPtr rsOtros;
    Db::RecordsetPtr rsArticulo;

    // The article-line loop.
    qint16 contadorLineas = 0;
    bool primeraFila = false;
    int modoUnidadNegocio = 0;
    QString articulosCargados;

    // What one article line carries from stage to stage.
    struct Linea {
        double aplicado = 0;
        double pendiente = 0;
        bool pideDeposito = false;
        bool articuloEncontrado = false;
        QString descripAbrev;
        QString procedencia;
    };
    Linea linea;
};

}  // namespace CargaComprobante
